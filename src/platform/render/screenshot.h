#pragma once
// Pixel rendering of the text screen with the PC font, shared by the window
// front-end and --screenshot in every front-end, so both draw the same pixels.
#include <string>

#include "platform/platform.h"
#include "platform/render/frame_pixels.h"
#include "platform/render/pc_font.h"

namespace yrk {

// Writes a PNG of frame as the window front-end draws it (blink phase "on").
// Returns false and sets *error when the font or the file cannot be used.
bool WriteScreenshotPng(const ScreenFrame& frame, const std::string& path, std::string* error);

// The same with a chosen font (the window's --font).
bool WriteScreenshotPng(const ScreenFrame& frame, const PcFont& font, const std::string& path,
                        std::string* error);

// Writes any pixel image as an 8-bit RGB PNG.
bool WritePixelImagePng(const PixelImage& image, const std::string& path, std::string* error);

// Reads an 8-bit RGB or RGBA PNG back into pixels (alpha dropped); used to
// compare pictures.
bool ReadPixelImagePng(const std::string& path, PixelImage* image, std::string* error);

}  // namespace yrk
