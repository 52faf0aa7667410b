// The pictures of --screenshot as a module (FreeType and libpng): its one
// factory, a table of the two functions the program needs.
#include <type_traits>

#include "platform/modules/module_abi.h"
#include "platform/render/screenshot.h"

namespace {

bool LoadFont(const std::string& font_setting, yrk::PcFont* font, std::string* error) {
  return yrk::LoadPcFont(yrk::PcFontPath(font_setting), font, error);
}

bool WriteScreenshot(const yrk::ScreenFrame& frame, const yrk::PcFont& font, const std::string& path,
                     std::string* error) {
  return yrk::WriteScreenshotPng(frame, font, path, error);
}

constexpr yrk::PictureFunctions kFunctions{LoadFont, WriteScreenshot};

}  // namespace

extern "C" const yrk::PictureFunctions* yrk_picture_functions(const yrk::ModuleStamp& program, std::string* error) {
  return yrk::SameBuild(program, error) ? &kFunctions : nullptr;
}
static_assert(std::is_same_v<decltype(&yrk_picture_functions), yrk::PicturesFactory>);
