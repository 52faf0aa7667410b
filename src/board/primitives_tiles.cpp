// Putting an element on a cell, with or without the colour rule.
#include "board/draw.h"
#include "board/primitives.h"
#include "video/video.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/model.h"

namespace yrk {

std::uint8_t PutTileColour(Tile old_tile, Tile tile) {
  const int requested = tile.Colour;
  const int table = DefOf(tile.Element).colour;
  const int old = old_tile.Colour;

  int background = 0;
  if ((requested & 0xF0) != 0) {
    background = requested >> 4;
  } else if ((table & 0xF0) != 0) {
    background = table >> 4;
  } else if (tile.Element == PASSAGE || tile.Element == DOOR) {
    // Doors and passages show their colour as a background.
    background = (requested & 0x0F) != 0 ? requested & 0x07 : (old >> 4) & 0x07;
  } else {
    background = old >> 4;
  }

  int foreground = 0;
  if (requested != 0) {
    foreground = requested & 0x0F;
  } else if (table != 0) {
    foreground = table & 0x0F;
  } else {
    foreground = old & 0x0F;
  }

  if (foreground == 0 && background == 0) foreground = 15;
  return MakeColour(foreground, background);
}

namespace {

void PutTileColoured(int x, int y, ElementId element, std::uint8_t colour) {
  Board& board = TheWorld.Board;
  Tile& cell = board.Tiles[x][y];
  if (cell.Element == element) {
    cell.Colour = colour;
  } else {
    DamageAt(x, y);
    const ElementDef& def = ElementDefs[element];
    if (def.cycle >= 0) {
      AddStat(x, y, element, colour, def.cycle, DefaultStatTemplate());
    } else {
      board.Tiles[x][y] = Tile{element, colour};
    }
  }
  DrawTile(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

// Cells off the 62 x 27 grid and element numbers past the table are ignored:
// a faithful copy writes outside the board for the first and reads outside
// the table for the second.
bool CanPut(int x, int y, Tile tile) {
  if (!OnGrid(x, y) || tile.Element >= kElementCount) return false;
  return TheWorld.Board.Tiles[x][y].Element != PLAYER;
}

}  // namespace

void PutTile(int x, int y, Tile tile) {
  if (!CanPut(x, y, tile)) return;
  PutTileColoured(x, y, tile.Element, PutTileColour(TheWorld.Board.Tiles[x][y], tile));
}

void PutTileExact(int x, int y, Tile tile) {
  if (!CanPut(x, y, tile)) return;
  PutTileColoured(x, y, tile.Element, tile.Colour);
}

}  // namespace yrk
