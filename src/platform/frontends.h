#pragma once
// Construction of the three front-ends behind the platform seam.
#include <memory>
#include <string>

#include "platform/platform.h"

namespace yrk {

struct FrontendOptions {
  std::string Font;          // window: font name or path; empty = the default 8x14 PC font
  int Scale = 0;             // window: integer scale; 0 = fit the desktop
  bool Fullscreen = false;   // window
  bool Mute = false;         // start with the audio device silent
  std::string SaveDir;       // where F12 screenshots go (next to the saves)
};

// Returns null with *error set when the front-end cannot start (no display,
// no terminal); the caller then reports it or falls back.
std::unique_ptr<Platform> MakeWindowPlatform(const FrontendOptions& options, std::string* error);
std::unique_ptr<Platform> MakeTerminalPlatform(const FrontendOptions& options, std::string* error);

}  // namespace yrk
