#include "platform/render/screenshot.h"

namespace yrk {

// Stand-in until the font rasteriser lands.
bool WriteScreenshotPng(const ScreenFrame&, const std::string&, std::string* error) {
  if (error != nullptr) *error = "screenshots are not available in this build";
  return false;
}

}  // namespace yrk
