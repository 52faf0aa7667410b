#pragma once
// The PC ROM fonts (TrueType conversions from fonts-pc), rasterised once in
// monochrome into a cell-sized bitmap for each of the 256 code page 437 codes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace yrk {

struct PcFont {
  int CellWidth = 0;   // pixels
  int CellHeight = 0;  // pixels
  // 256 glyphs of CellWidth x CellHeight, one byte a pixel (1 = ink), rows
  // from the top.
  std::array<std::vector<std::uint8_t>, 256> Glyphs;
  bool Ink(int code, int x, int y) const {
    return Glyphs[static_cast<std::size_t>(code & 0xFF)]
                 [static_cast<std::size_t>(y * CellWidth + x)] != 0;
  }
};

// The file for a font name ("ega", "vga8", "vga9"; empty = "ega") or the name
// itself when it is a path (contains a '/' or ends in ".ttf").
std::string PcFontPath(const std::string& name_or_path);

// Rasterises the font file; false with *error when it cannot be read or has
// no usable cell size.
bool LoadPcFont(const std::string& path, PcFont* font, std::string* error);

// The default font (8 x 14), loaded on first use and kept for the run; null
// with *error set when it is missing.
const PcFont* DefaultPcFont(std::string* error);

}  // namespace yrk
