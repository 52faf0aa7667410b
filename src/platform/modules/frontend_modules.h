#pragma once
// The window and terminal front-ends and the pictures of --screenshot, each
// from its module (platform/modules/module_abi.h).
#include <memory>
#include <string>

#include "platform/frontends.h"
#include "platform/platform.h"
#include "platform/render/pc_font.h"

namespace yrk {

// Why a front-end did not start.
enum class FrontendFailure {
  kNone,
  kUnavailable,  // its module is missing or cannot be loaded
  kCannotStart,  // it is there but cannot start (no display, no terminal)
};

// A started front-end, or null with *failure and *error set.
std::unique_ptr<Platform> OpenWindowPlatform(const FrontendOptions& options, FrontendFailure* failure,
                                             std::string* error);
std::unique_ptr<Platform> OpenTerminalPlatform(const FrontendOptions& options, FrontendFailure* failure,
                                               std::string* error);

// The pictures of --screenshot: false with *error set ("pictures are not
// available: " and why) when their module cannot be used.
bool PicturesAvailable(std::string* error);
// Its font and PNG writer; false with *error set.
bool LoadScreenshotFont(const std::string& font_setting, PcFont* font, std::string* error);
bool WriteScreenshot(const ScreenFrame& frame, const PcFont& font, const std::string& path, std::string* error);

}  // namespace yrk
