// Board references, #EDGE and #BOARD.
#include <string>
#include <string_view>

#include "board/draw.h"
#include "board/primitives.h"
#include "script/board_commands_internal.h"
#include "script/interpreter.h"
#include "script/reader.h"
#include "script/script_hooks.h"
#include "world/board_pack.h"
#include "world/world_params.h"

namespace yrk {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsUpperOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// ":" + label at the start of the name, upper-cased, not followed by an
// upper-case letter or a digit as stored (a lower-case letter may follow).
bool NameHasLabel(std::string_view name, std::string_view label) {
  if (name.size() < label.size() + 1 || name[0] != ':') return false;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (Upper(name[i + 1]) != label[i]) return false;
  }
  const std::size_t after = label.size() + 1;
  return after >= name.size() || !IsUpperOrDigit(name[after]);
}

bool IsBoardNumber(int board) { return board >= 0 && board <= TheWorld.BoardCount; }

void FaultNoLabel(InterpreterState& st) {
  ScriptFault(st.stat_index, *st.cursor, "No board label :" + ScriptRun.CurrentWord.Str());
}

}  // namespace

int BoardByLabel(int stat_index, std::int16_t& cursor) {
  const std::int16_t before = cursor;
  ScriptReadWord(stat_index, cursor);
  const std::string label = ScriptRun.CurrentWord.Str();
  // A faithful copy also takes an empty word as a label, so a missing board
  // reference matches any board named ":" followed by a blank.
  if (!label.empty()) {
    for (int board = 0; board <= TheWorld.BoardCount && board < kMaxBoards; ++board) {
      if (NameHasLabel(TheWorld.BoardNames[static_cast<std::size_t>(board)].View(), label)) {
        return board;
      }
    }
  }
  cursor = before;
  ScriptReadValue(stat_index, cursor);
  return ScriptRun.CurrentValue;
}

namespace board_cmds {

void Edge(InterpreterState& st) {
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  ReadDirection(st.stat_index, Cursor(st), dx, dy);
  if (dx * dx + dy * dy != 1) {
    ScriptFault(st.stat_index, Cursor(st), "Bad board direction");
    return;
  }
  const int board = BoardByLabel(st.stat_index, Cursor(st));
  if (!IsBoardNumber(board)) {
    FaultNoLabel(st);
    return;
  }
  int exit = 3;  // east
  if (dy == -1) {
    exit = 0;
  } else if (dy == 1) {
    exit = 1;
  } else if (dx == -1) {
    exit = 2;
  }
  TheWorld.Board.Info.Exits[static_cast<std::size_t>(exit)] = static_cast<std::uint8_t>(board);
}

void BoardCmd(InterpreterState& st) {
  const int board = BoardByLabel(st.stat_index, Cursor(st));
  if (!IsBoardNumber(board)) {
    FaultNoLabel(st);
    return;
  }
  const int x = ReadValue(st);
  const int y = ReadValue(st);
  SwitchBoard(static_cast<std::int16_t>(board));
  DrawAllTiles();
  BoardEnter();
  const Stat& player = TheWorld.Board.Stats[0];
  // MoveStat is given playfield cells only (a faithful copy passes any
  // positive values on).
  if (OnPlayfield(x, y) && (player.X != x || player.Y != y)) MoveStat(0, x, y);

  // The call goes on with the stat of the same index on the new board.
  if (st.stat_index > TheWorld.Board.StatCount) {
    st.stop = true;
  } else {
    Stat& same = TheWorld.Board.Stats[static_cast<std::size_t>(st.stat_index)];
    if (same.Script != nullptr) {
      st.cursor = &same.ScriptPos;
      if (same.ScriptPos != -1) st.line_done = false;
    }
  }
  SendLabel(0, "ALL:" + IniNames.BuiltinNames[kNameEnter].Str(), false);
}

}  // namespace board_cmds
}  // namespace yrk
