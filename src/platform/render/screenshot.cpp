/*
 * Saves a text screen or ready-made pixels as a PNG, and reads a PNG back, through libpng's
 * simplified API. The writers form a chain: the one without a font fetches the default font, the
 * next renders the frame, and the last packs the pixels and writes the file. A failure at any step
 * comes back as false, with its message passed up through error.
 */
#include "platform/render/screenshot.h"

#include <png.h>

#include <cstring>

namespace yrk {

bool WriteScreenshotPng(const ScreenFrame& frame, const std::string& path, std::string* error) {
  const PcFont* font = DefaultPcFont(error);
  if (font == nullptr) return false;
  return WriteScreenshotPng(frame, *font, path, error);
}

bool WriteScreenshotPng(const ScreenFrame& frame, const PcFont& font, const std::string& path,
                        std::string* error) {
  PixelImage image;
  RenderFrame(frame, font, /*blink_visible=*/true, &image);
  return WritePixelImagePng(image, path, error);
}

bool WritePixelImagePng(const PixelImage& image, const std::string& path, std::string* error) {
  std::vector<std::uint8_t> rgb(image.Pixels.size() * 3);
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    // Shifts split each 0x00RRGGBB value, so the result does not depend on the machine's byte
    // order: 0x00AA5500 becomes AA, 55, 00.
    rgb[i * 3] = static_cast<std::uint8_t>(image.Pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<std::uint8_t>(image.Pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<std::uint8_t>(image.Pixels[i]);
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.Width);
  png.height = static_cast<png_uint_32>(image.Height);
  png.format = PNG_FORMAT_RGB;
  // The second zero is the row stride, which tells libpng that the rows are packed without
  // padding, as rgb is.
  if (png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    if (error != nullptr) *error = "cannot write " + path + ": " + png.message;
    return false;
  }
  return true;
}

bool ReadPixelImagePng(const std::string& path, PixelImage* image, std::string* error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    if (error != nullptr) *error = "cannot read " + path + ": " + png.message;
    return false;
  }
  // Must stand between the two read calls: the first fills in the file's own format, and this
  // replaces it, so that PNG_IMAGE_SIZE and the decoder both work with 3 bytes a pixel.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
    if (error != nullptr) *error = "cannot decode " + path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  // The caller's image is changed only from here on, after the decoding has succeeded.
  image->Width = static_cast<int>(png.width);
  image->Height = static_cast<int>(png.height);
  image->Pixels.resize(static_cast<std::size_t>(image->Width) * static_cast<std::size_t>(image->Height));
  for (std::size_t i = 0; i < image->Pixels.size(); ++i) {
    image->Pixels[i] = (std::uint32_t{rgb[i * 3]} << 16) | (std::uint32_t{rgb[i * 3 + 1]} << 8) |
                       rgb[i * 3 + 2];
  }
  return true;
}

}  // namespace yrk
