#pragma once
// What the program and its modules agree on: the factory each module exports
// under a C name, and a stamp of the build that both sides compare, so that
// a module of another build is refused instead of misread.
#include <cstring>
#include <string>

#include "platform/frontends.h"
#include "platform/platform.h"
#include "platform/render/pc_font.h"

namespace yrk {

struct ModuleStamp {
  const char* Build = YRK_VERSION " " __VERSION__;
  std::size_t OptionsSize = sizeof(FrontendOptions);
  std::size_t FontSize = sizeof(PcFont);
  std::size_t FrameSize = sizeof(ScreenFrame);
};

// True when the program's stamp is this module's; else *error says so.
inline bool SameBuild(const ModuleStamp& program, std::string* error) {
  const ModuleStamp own;
  if (std::strcmp(program.Build, own.Build) == 0 && program.OptionsSize == own.OptionsSize &&
      program.FontSize == own.FontSize && program.FrameSize == own.FrameSize)
    return true;
  *error = std::string("the module was built for another yrk (") + own.Build + ", this is " + program.Build + ")";
  return false;
}

// The window and terminal modules: a started front-end, or null with *error
// set. The caller owns the result.
using PlatformFactory = Platform* (*)(const ModuleStamp& program, const FrontendOptions& options,
                                      std::string* error);
inline constexpr char kWindowModule[] = "yrk-window.so";
inline constexpr char kWindowFactory[] = "yrk_window_platform";
inline constexpr char kTerminalModule[] = "yrk-terminal.so";
inline constexpr char kTerminalFactory[] = "yrk_terminal_platform";

// The pictures module (--screenshot): the font rasteriser and the PNG writer.
struct PictureFunctions {
  // The font of the window's --font setting (a name or a path; empty = the default).
  bool (*LoadFont)(const std::string& font_setting, PcFont* font, std::string* error);
  bool (*WriteScreenshot)(const ScreenFrame& frame, const PcFont& font, const std::string& path,
                          std::string* error);
};
using PicturesFactory = const PictureFunctions* (*)(const ModuleStamp& program, std::string* error);
inline constexpr char kPicturesModule[] = "yrk-pictures.so";
inline constexpr char kPicturesFactory[] = "yrk_picture_functions";

}  // namespace yrk
