#include "elements/object.h"

#include <string_view>

#include "board/primitives.h"
#include "script/inspector.h"
#include "script/interpreter.h"
#include "script/interpreter_functions.h"
#include "script/kinds.h"
#include "world/board_vocabulary.h"
#include "world/game_texts.h"
#include "world/model.h"

namespace yrk {

void TickObject(int stat_id) {
  Board& board = TheWorld.Board;
  if (stat_id < 1 || stat_id > board.StatCount) return;
  const std::int16_t board_before = TheWorld.Info.CurrentBoard;
  const std::uint32_t switches_before = ScriptRun.ScriptBoardSwitches;
  Stat& self = board.Stats[static_cast<std::size_t>(stat_id)];
  bool kept = true;
  if (self.ScriptPos >= 0) {
    // Read in place: every object's tick names itself, and the id is valid.
    const std::string_view name = GameTexts[static_cast<std::size_t>(GameTextId::DefaultObjectName)].View();
    kept = RunScript(stat_id, self.ScriptPos, name);
  }
  // A faithful copy compares only the board number; a #BOARD to the same board
  // or a world load also replaces the live stats, and the index may be gone.
  if (!kept || TheWorld.Info.CurrentBoard != board_before ||
      ScriptRun.ScriptBoardSwitches != switches_before || stat_id > board.StatCount) {
    return;
  }
  // No step: a move onto its own cell would do nothing, and nothing thuds.
  if (self.StepX == 0 && self.StepY == 0) return;
  const int x = self.X + self.StepX;
  const int y = self.Y + self.StepY;
  if (OnPlayfield(x, y) && CellWalkable(x, y)) {
    MoveStat(stat_id, x, y);
  } else {
    SendLabel(-stat_id, "THUD", false);
  }
}

void DrawObject(int x, int y, std::uint8_t& glyph) {
  const int stat = StatAt(x, y);
  // An OBJECT tile without a stat keeps the element table's glyph.
  if (stat >= 0) glyph = TheWorld.Board.Stats[static_cast<std::size_t>(stat)].P1;
}

void TouchObject(int x, int y, int, std::int16_t&, std::int16_t&) {
  const int stat = StatAt(x, y);
  if (stat < 1) return;
  if (Elements.ObjectInspectArmed) {
    Elements.ObjectInspectArmed = false;
    ObjectInspector(stat, TheWorld.Board.Stats[static_cast<std::size_t>(stat)].ScriptPos, "");
    return;
  }
  SendLabel(-stat, "TOUCH", false);
}

}  // namespace yrk
