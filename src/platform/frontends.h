#pragma once
// Construction of the three front-ends behind the platform seam.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/key_script.h"
#include "platform/platform.h"

namespace yrk {

class SpeakerRecorder;

struct FrontendOptions {
  std::string Font;          // window: font name or path; empty = the default 8x14 PC font
  int Scale = 0;             // window: integer scale; 0 = fit the desktop
  bool SquarePixels = false; // window: square pixels instead of a 4:3 screen's proportions
  bool Fullscreen = false;   // window
  bool DesktopKeyRepeat = false;  // window: the desktop's key repeat, not the one the engine sets
  bool Mute = false;         // start with the audio device silent
  int Volume = 50;           // 0..100: the speaker's loudness (50 = the synthesiser's own level)
  bool SpeakerFilter = false;  // round the square wave's edges as a small speaker cone does
  std::string SaveDir;       // where F12 screenshots go (next to the saves)
  // Every front-end: keys typed from a script (--keys), and, when set, a
  // recorder that receives every Speaker event (--record-audio).
  KeyScript Keys;
  SpeakerRecorder* Recorder = nullptr;
  // Headless: the run stops LingerUs after the key script is used up, or at
  // MaxTimeUs of virtual time, whichever comes first.
  std::uint64_t LingerUs = 500000;
  std::uint64_t MaxTimeUs = 600000000;
  // Headless: the time of day at virtual time 0, in hundredths since midnight.
  std::uint32_t ClockStartHsec = 12U * 360000U;
  // Headless: keep a copy of every presented frame for LastFrame() (tests
  // look at it); the program takes its screens from the engine instead and
  // saves the copy, the largest fixed cost of a tick.
  bool KeepLastFrame = true;
  // Headless: called when virtual time reaches checkpoint `index` of Keys
  // (one past the stop is never reached), and once at the stop itself,
  // before the engine sees CloseRequested(): the screen then is the screen
  // as it stands when the run stops.
  std::function<void(std::size_t index)> OnCheckpoint;
  std::function<void()> OnStop;
  // Headless: called if the engine keeps running long after the stop
  // (a loop that never looks at CloseRequested); it must not return.
  std::function<void()> OnOverrun;
};

// Returns null with *error set when the front-end cannot start (no display,
// no terminal); the caller then reports it or falls back.
std::unique_ptr<Platform> MakeWindowPlatform(const FrontendOptions& options, std::string* error);
std::unique_ptr<Platform> MakeTerminalPlatform(const FrontendOptions& options, std::string* error);
// Always starts: virtual time, scripted keys, no devices.
std::unique_ptr<Platform> MakeHeadlessPlatform(const FrontendOptions& options);

}  // namespace yrk
