// #PUT, #CHANGE and #COLOR: placing, replacing and recolouring tiles.
#include <string>

#include "board/draw.h"
#include "board/primitives.h"
#include "board/pushing.h"
#include "script/board_commands_internal.h"
#include "script/kinds.h"
#include "script/reader.h"
#include "video/video.h"
#include "world/element_defs.h"

namespace yrk::board_cmds {
namespace {

// A kind that names black explicitly is placed with its exact colour.
void PlaceKind(int x, int y, const TileKind& kind) {
  const Tile tile{kind.Element, kind.Colour};
  if (kind.ForeIsBlack || kind.BackIsBlack) {
    PutTileExact(x, y, tile);
  } else {
    PutTile(x, y, tile);
  }
}

void Redraw(int x, int y) {
  if (OnPlayfield(x, y)) DrawTile(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

}  // namespace

void Put(InterpreterState& st) {
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  ReadDirection(st.stat_index, Cursor(st), dx, dy);
  TileKind kind;
  if (!ReadTileKind(st.stat_index, Cursor(st), kind)) {
    ScriptFault(st.stat_index, Cursor(st), "Bad #PUT");
    return;
  }
  Stat& self = Self(st);
  const int x = self.X + dx;
  const int y = self.Y + dy;
  if (!OnPlayfield(x, y)) return;
  if (dx == 0 && dy == 0) {
    // Shows once the object moves away.
    self.UnderTile = Tile{kind.Element, kind.Colour};
    return;
  }
  if (!CellWalkable(x, y)) PushCell(x, y, dx, dy);
  PlaceKind(x, y, kind);
}

void Change(InterpreterState& st) {
  TileKind from;
  if (!ReadTileKind(st.stat_index, Cursor(st), from)) {
    ScriptFault(st.stat_index, Cursor(st), "Bad #CHANGE to " + ScriptRun.CurrentWord.Str());
    return;
  }
  const std::string from_word = ScriptRun.CurrentWord.Str();
  TileKind to;
  if (!ReadTileKind(st.stat_index, Cursor(st), to)) {
    ScriptFault(st.stat_index, Cursor(st),
                "Bad #CHANGE from " + from_word + " to " + ScriptRun.CurrentWord.Str());
    return;
  }
  if (to.Colour == 0 && !to.ForeIsBlack) to.Colour = DefOf(to.Element).colour;
  // An element that never carries a stat is emptied first (keeping the
  // colour), so PutTile replaces it; DARKNESS matches every element.
  const bool empty_first = DefOf(from.Element).cycle < 0;
  int x = 0;
  int y = 1;
  while (FindNextTile(x, y, from)) {
    if (empty_first) TheWorld.Board.Tiles[x][y].Element = EMPTY;
    PlaceKind(x, y, to);
  }
}

void Color(InterpreterState& st) {
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  ReadDirection(st.stat_index, Cursor(st), dx, dy);
  const int fg = ReadValue(st);
  int bg = ReadValue(st);
  if (bg < 1 || bg > 15) bg = 0;
  const int attribute = 16 * bg + fg;
  if (attribute < 0 || attribute > 255) {
    ScriptFault(st.stat_index, Cursor(st), "Unknown color.");
    return;
  }
  const Stat& self = Self(st);
  const int x = self.X + dx;
  const int y = self.Y + dy;
  // A faithful copy writes any cell a BY or AT step reaches, also off the board.
  if (!OnGrid(x, y)) return;
  TheWorld.Board.Tiles[x][y].Colour = MakeColour(fg, bg);
  Redraw(x, y);
}

}  // namespace yrk::board_cmds
