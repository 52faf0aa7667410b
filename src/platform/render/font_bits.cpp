/*
 * Packs a PcFont's one-byte pixels into single bits behind a six-byte header, and unpacks them
 * again. Both directions take their row size from the same helper, so they agree on the padding at
 * the end of each row. Decoding checks the header and the exact length before it touches the font,
 * so rejected input leaves the caller's font as it was.
 */
#include "platform/render/font_bits.h"

#include <cstring>

namespace yrk {
namespace {

constexpr char kMagic[4] = {'Y', 'R', 'K', 'F'};
constexpr std::size_t kHeaderBytes = 6;

// Rounds up to whole bytes: 8 pixels take 1 byte, 9 take 2, with the 7 spare bits written as zero.
std::size_t RowBytes(int width) { return static_cast<std::size_t>((width + 7) / 8); }

std::size_t BodyBytes(int width, int height) {
  return 256 * static_cast<std::size_t>(height) * RowBytes(width);
}

}  // namespace

std::vector<std::uint8_t> EncodeFontBits(const PcFont& font) {
  std::vector<std::uint8_t> bytes(kMagic, kMagic + sizeof kMagic);
  bytes.push_back(static_cast<std::uint8_t>(font.CellWidth));
  bytes.push_back(static_cast<std::uint8_t>(font.CellHeight));
  const std::size_t row_bytes = RowBytes(font.CellWidth);
  for (int code = 0; code < 256; ++code) {
    for (int y = 0; y < font.CellHeight; ++y) {
      std::vector<std::uint8_t> row(row_bytes, 0);
      for (int x = 0; x < font.CellWidth; ++x) {
        if (font.Ink(code, x, y))
          row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
      bytes.insert(bytes.end(), row.begin(), row.end());
    }
  }
  return bytes;
}

bool DecodeFontBits(const std::vector<std::uint8_t>& bytes, PcFont* font, std::string* error) {
  auto fail = [error](const char* why) {
    if (error != nullptr) *error = why;
    return false;
  };
  // The size test comes first, so the comparison and the reads of bytes 4 and 5 stay inside the
  // buffer.
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail("not a font bit file");
  const int width = bytes[4], height = bytes[5];
  if (width < 4 || width > 32 || height < 4 || height > 64)
    return fail("the font bit file has no usable cell size");
  // An 8 x 14 font needs exactly 6 + 256 * 14 * 1 = 3590 bytes; this equality lets the loops below
  // index without further checks.
  if (bytes.size() != kHeaderBytes + BodyBytes(width, height))
    return fail("the font bit file is cut short or too long");
  font->CellWidth = width;
  font->CellHeight = height;
  const std::size_t row_bytes = RowBytes(width);
  std::size_t pos = kHeaderBytes;
  for (auto& glyph : font->Glyphs) {
    glyph.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y, pos += row_bytes) {
      for (int x = 0; x < width; ++x) {
        const std::uint8_t bit = bytes[pos + static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8));
        glyph[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
            bit != 0 ? 1 : 0;
      }
    }
  }
  return true;
}

}  // namespace yrk
