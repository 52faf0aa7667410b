#pragma once
// The playfield held row-major (x fastest, as the stored runs lay it out)
// copied into a board's columns: Tiles is [x][y], so a row's cells lie a
// column apart, and the copy moves them eight by eight through registers
// instead of one store a cell.
#include <cstdint>
#include <cstring>

#include "world/model.h"

namespace yrk {

// A tile's two bytes as they lie in memory.
using CellBytes = std::uint16_t;
inline CellBytes CellOf(Tile tile) {
  const std::uint8_t bytes[2] = {tile.Element, tile.Colour};
  CellBytes cell;
  std::memcpy(&cell, bytes, sizeof cell);
  return cell;
}
inline Tile TileOf(CellBytes cell) {
  std::uint8_t bytes[2];
  std::memcpy(bytes, &cell, sizeof bytes);
  return Tile{bytes[0], bytes[1]};
}

// The 60 x 25 cells at cells, y * 60 + x for the cell at (x + 1, y + 1), into
// board's playfield; the ring is untouched.
void CopyIntoColumns(const CellBytes* cells, Board& board);

}  // namespace yrk
