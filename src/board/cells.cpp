/*
 * Stores and redraws single board cells, and queues game texts as sound patterns.
 */
#include "board/cells.h"

#include "board/draw.h"
#include "sound/sound.h"

namespace yrk::cells {

void QueueGameSound(GameTextId id, int priority) {
  SoundPlayPattern(static_cast<std::int16_t>(priority), NotationToPattern(GameText(id)));
}

void SetCell(int x, int y, Tile tile) {
  // CellAt indexes the array unchecked, so off-grid coordinates must stop here.
  if (!OnGrid(x, y)) return;
  CellAt(x, y) = tile;
  RedrawCell(x, y);
}

void RedrawCell(int x, int y) {
  if (OnPlayfield(x, y)) DrawTile(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

}  // namespace yrk::cells
