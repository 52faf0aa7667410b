#pragma once
// Pixel rendering of the text screen with the PC font, shared by the window
// front-end and --screenshot in every front-end, so both draw the same pixels.
#include <string>

#include "platform/platform.h"

namespace yrk {

// Writes a PNG of frame as the window front-end draws it (blink phase "on").
// Returns false and sets *error when the font or the file cannot be used.
bool WriteScreenshotPng(const ScreenFrame& frame, const std::string& path, std::string* error);

}  // namespace yrk
