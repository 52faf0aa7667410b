#pragma once
// The PC font's glyph pixels as a small packed file, so a build that has no
// font rasteriser (the WebAssembly page) draws exactly the same glyphs: a
// native tool rasterises the font once and writes this file.
//
// Layout: the 4 bytes "YRKF", the cell width and height (one byte each),
// then for each of the 256 codes CellHeight rows of (CellWidth + 7) / 8
// bytes, the leftmost pixel in the high bit.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/pc_font.h"

namespace yrk {

std::vector<std::uint8_t> EncodeFontBits(const PcFont& font);

// False with *error when the bytes are not a whole font bit file of a usable
// cell size (4..32 wide, 4..64 high, as the font loader accepts).
bool DecodeFontBits(const std::vector<std::uint8_t>& bytes, PcFont* font, std::string* error);

}  // namespace yrk
