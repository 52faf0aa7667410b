#pragma once
// The words every module uses to address a board: which cells exist, what a
// cell holds, and the element-table row of an element. Cells come from stored
// steps, script values and damaged files, so each of these is bounded.
#include "world/element_defs.h"
#include "world/model.h"

namespace yrk {

// The playfield: x 1..60, y 1..25.
constexpr bool OnPlayfield(int x, int y) { return x >= 1 && x <= kBoardWidth && y >= 1 && y <= kBoardHeight; }

// The playfield and its ring of edge cells: x 0..61, y 0..26.
constexpr bool OnGrid(int x, int y) {
  return x >= 0 && x <= kBoardWidth + 1 && y >= 0 && y <= kBoardHeight + 1;
}

// The tile of a cell; outside the grid, the ring's tile (EDGE, colour 0), so
// a reader past the ring sees the board's edge and nothing beyond it.
inline Tile TileAt(const Board& board, int x, int y) {
  if (!OnGrid(x, y)) return Tile{EDGE, 0};
  return board.Tiles[x][y];
}

// The table row of an element. An element number past the table (a damaged
// board, a planted value) gets an inert row: not walkable, never pushed or
// destroyed, not placed on, no tick, no touch, no score, drawn as a '?' in the
// cell's colour.
inline const ElementDef& DefOf(int element) {
  static const ElementDef kInert = [] {
    ElementDef def;
    def.glyph = '?';
    return def;
  }();
  return element >= 0 && element < kElementCount ? ElementDefs[element] : kInert;
}

}  // namespace yrk
