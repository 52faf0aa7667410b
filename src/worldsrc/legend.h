#pragma once
// The board picture's legend: one character per distinct tile, chosen so the
// picture reads like the board (walls as walls, the player as the player,
// an object as its glyph, a text cell as its letter).
#include <map>
#include <vector>

#include "worldsrc/stored_world.h"

namespace yrk::worldsrc {

struct LegendEntry {
  char32_t Char;
  yrk::Tile Look;
};

struct Legend {
  std::vector<LegendEntry> Entries;              // in order of first appearance
  std::map<std::uint16_t, char32_t> CharOfTile;  // key: element << 8 | colour
};

Legend ChooseLegend(const StoredBoard& board);

constexpr std::uint16_t TileKey(Tile t) { return static_cast<std::uint16_t>(t.Element << 8 | t.Colour); }

// Characters a picture may not use: the frame, the quote that ends the
// picture's string, and the control codes.
bool UsableInPicture(char32_t c);

}  // namespace yrk::worldsrc
