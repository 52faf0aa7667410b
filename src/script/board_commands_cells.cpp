// #SHOVE, #DUPLICATE, #STEP and #PSET: other cells' contents and stats;
// #SHOOT and #THROWSTAR.
#include <string>

#include "board/draw.h"
#include "board/primitives.h"
#include "board/pushing.h"
#include "script/board_commands_internal.h"
#include "script/counters.h"
#include "script/reader.h"
#include "script/script_hooks.h"
#include "sound/sound.h"
#include "world/element_defs.h"
#include "world/game_texts.h"

namespace yrk::board_cmds {
namespace {

void Redraw(int x, int y) {
  if (OnPlayfield(x, y)) DrawTile(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

// The cell a direction names from the object, and the step read after it
// (a direction, or FIND / TOWARD / AT seen from that cell).
void ReadCellAndStep(InterpreterState& st, int& cell_x, int& cell_y, std::int16_t& dx,
                     std::int16_t& dy) {
  std::int16_t ax = 0;
  std::int16_t ay = 0;
  ReadDirection(st.stat_index, Cursor(st), ax, ay);
  const std::string peeked = ScriptPeekWord(st.stat_index, Cursor(st));
  const Stat& self = Self(st);
  cell_x = self.X + ax;
  cell_y = self.Y + ay;
  ReadTargetStep(st.stat_index, Cursor(st), dx, dy, cell_x, cell_y, peeked);
}

// Moves the content of (x, y) onto (to_x, to_y) whatever stands there: a
// stat walks unless another stat holds the cell; a tile is copied over.
void ForceMove(int x, int y, int to_x, int to_y) {
  const int mover = StatAt(x, y);
  if (mover >= 0) {
    if (StatAt(to_x, to_y) < 0) MoveStat(mover, to_x, to_y);
  } else {
    Board& board = TheWorld.Board;
    board.Tiles[to_x][to_y] = board.Tiles[x][y];
    board.Tiles[x][y].Element = EMPTY;  // the colour stays
  }
  Redraw(x, y);
  Redraw(to_x, to_y);
}

}  // namespace

void Shove(InterpreterState& st) {
  int x = 0;
  int y = 0;
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  ReadCellAndStep(st, x, y, dx, dy);
  const int to_x = x + dx;
  const int to_y = y + dy;
  // A faithful copy also shoves ring cells (or cells beyond the board a BY or
  // AT step reaches), leaving a hole in the board's edge.
  if (!OnPlayfield(x, y) || !OnPlayfield(to_x, to_y)) return;
  Board& board = TheWorld.Board;
  const ElementId element = board.Tiles[x][y].Element;
  if ((dx == 0 && dy == 0) || element == EMPTY) return;
  PushCell(x, y, dx, dy);
  if (board.Tiles[x][y].Element != element || board.Tiles[to_x][to_y].Element == PLAYER) return;
  PushCell(to_x, to_y, dx, dy);
  ForceMove(x, y, to_x, to_y);
}

void Duplicate(InterpreterState& st) {
  std::int16_t sx = 0;
  std::int16_t sy = 0;
  std::int16_t tx = 0;
  std::int16_t ty = 0;
  ReadDirection(st.stat_index, Cursor(st), sx, sy);
  ReadDirection(st.stat_index, Cursor(st), tx, ty);
  const Stat& self = Self(st);
  const int x = self.X + tx;
  const int y = self.Y + ty;
  if (DuplicateCell(sx, sy, tx, ty, st.stat_index)) Redraw(x, y);
}

void Step(InterpreterState& st) {
  int x = 0;
  int y = 0;
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  ReadCellAndStep(st, x, y, dx, dy);
  // Cells off the board (a faithful copy looks there too) hold no stat.
  if (!OnGrid(x, y)) return;
  const int target = StatAt(x, y);
  if (target < 0) return;
  Stat& stat = TheWorld.Board.Stats[static_cast<std::size_t>(target)];
  stat.StepX = dx;
  stat.StepY = dy;
}

void Pset(InterpreterState& st) {
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  ReadDirection(st.stat_index, Cursor(st), dx, dy);
  const Stat& self = Self(st);
  const int x = self.X + dx;
  const int y = self.Y + dy;
  // Cells off the board (a faithful copy looks there too) hold no stat.
  const int target = OnGrid(x, y) ? StatAt(x, y) : -1;
  if (target < 0) return;
  ScriptReadWord(st.stat_index, Cursor(st));
  const std::string field = ScriptRun.CurrentWord.Str();
  const int value = ReadValue(st);  // a missing value is written as NoValue
  const auto low_byte = static_cast<std::uint8_t>(value & 0xFF);
  Stat& stat = TheWorld.Board.Stats[static_cast<std::size_t>(target)];
  if (field == "P1") {
    stat.P1 = low_byte;
  } else if (field == "P2") {
    stat.P2 = low_byte;
  } else if (field == "P3") {
    stat.P3 = low_byte;
  } else if (field == "CYCLE") {
    stat.Cycle = static_cast<std::int16_t>(value);
  } else if (field == "ARRAY") {
    stat.ScriptFlags = static_cast<std::uint8_t>((stat.ScriptFlags & 0x80) + value);
  } else if (const ByteCounterRef byte = FindByteCounter(target, field)) {
    // Written directly: none of the side effects of #SET.
    byte.Write(value);
  } else if (std::int16_t* word = FindWordCounter(target, field)) {
    *word = static_cast<std::int16_t>(value);
  }
}

void Shoot(InterpreterState& st) {
  st.stop = true;
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  ReadDirection(st.stat_index, Cursor(st), dx, dy);
  const Stat& self = Self(st);
  if (ShootProjectile(BULLET, self.X, self.Y, dx, dy, ElementDefs[BULLET].param3)) {
    SoundPlayPattern(2, NotationToPattern(GameText(GameTextId::ObjectShootSnd)));
  }
}

void ThrowStar(InterpreterState& st) {
  st.stop = true;
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  ReadDirection(st.stat_index, Cursor(st), dx, dy);
  const Stat& self = Self(st);
  ShootProjectile(STAR, self.X, self.Y, dx, dy, 1);
}

}  // namespace yrk::board_cmds
