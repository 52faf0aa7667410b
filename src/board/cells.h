#pragma once
// Small cell and sound helpers shared by the pushing, mechanism and creature
// behaviours, on the live board. Reads outside the board's grid (a stored step
// can be any 16-bit value) see an EDGE tile, so no behaviour indexes past the
// grid. A namespace of their own keeps these short names apart from other
// files' helpers.
#include <cstdint>

#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"

namespace yrk::cells {

using yrk::DefOf;
using yrk::OnGrid;
using yrk::OnPlayfield;
using yrk::TileAt;

// The live board's tile of a cell, or an EDGE tile outside the grid.
inline Tile TileAt(int x, int y) { return TileAt(TheWorld.Board, x, y); }
inline ElementId ElementAt(int x, int y) { return TileAt(x, y).Element; }
inline const ElementDef& DefAt(int x, int y) { return DefOf(ElementAt(x, y)); }
inline bool WalkableAt(int x, int y) { return DefAt(x, y).walkable; }

// Only for cells known to be on the grid.
inline Tile& CellAt(int x, int y) { return TheWorld.Board.Tiles[x][y]; }

inline Stat& StatRef(int index) { return TheWorld.Board.Stats[static_cast<std::size_t>(index)]; }
// True when index names a stat of the live board.
inline bool IsStatIndex(int index) {
  return index >= 0 && index <= TheWorld.Board.StatCount && index < kMaxStats;
}

// Queues the game text's notation at a priority.
void QueueGameSound(GameTextId id, int priority);

// Sets a cell (on the grid) and redraws it when it lies on the playfield.
void SetCell(int x, int y, Tile tile);
void RedrawCell(int x, int y);

}  // namespace yrk::cells
