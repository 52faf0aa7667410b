#pragma once
// Tile kinds: an element name, optionally preceded by a foreground or by a
// foreground and a background, with which scripts name and find tiles.
#include <cstdint>
#include <string_view>

#include "world/board_vocabulary.h"
#include "world/model.h"

namespace yrk {

// Element 2 (DARKNESS) matches every element.
constexpr ElementId kAnyElement = 2;

struct TileKind {
  ElementId Element = 0;
  std::uint8_t Colour = 0;  // 0 when the kind names no colour
  bool ForeIsBlack = false;
  bool BackIsBlack = false;
};

// The element whose name is `word` (the last such row), or -1.
int ElementNamed(std::string_view word);
// Whether the element at a board cell can be walked on; cells outside the
// board (ring included) are taken as they are, cells beyond it as blocked.
// Inline: every step an object takes asks.
inline bool CellWalkable(int x, int y) {
  return OnGrid(x, y) && DefOf(TheWorld.Board.Tiles[x][y].Element).walkable;
}

// Reads a kind at cursor: GEM, RED GEM, YELLOW BLUE OBJECT, 31 SOLID.
bool ReadTileKind(int stat_index, std::int16_t& cursor, TileKind& kind);
bool TileMatchesKind(Tile tile, const TileKind& kind);
// The next playfield cell after (x, y), row by row, that matches; false past
// (60, 25). Starting from (0, 1) scans the whole playfield.
bool FindNextTile(int& x, int& y, const TileKind& kind);

}  // namespace yrk
