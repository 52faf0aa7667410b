// #LOAD (script files into objects), #OUT and #XOUT (the tile export).
#include <string>

#include "board/primitives.h"
#include "script/board_commands_internal.h"
#include "script/export.h"
#include "script/reader.h"
#include "world/element_defs.h"

namespace yrk::board_cmds {

// Loads or appends a script file to the object a direction points at, and hands tile exports to
// the export code. Arguments come off the script cursor in order.
void Load(InterpreterState& st) {
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  ReadDirection(st.stat_index, Cursor(st), dx, dy);
  ScriptReadWord(st.stat_index, Cursor(st));
  const Stat& self = Self(st);
  const int x = self.X + dx;
  const int y = self.Y + dy;
  // A faithful copy reads the cell even off the board.
  if (!OnGrid(x, y) || TheWorld.Board.Tiles[x][y].Element != OBJECT) return;
  const int target = StatAt(x, y);
  // With APPEND FOO the name is the second word, FOO; otherwise the word already read is the name.
  const bool append = ScriptRun.CurrentWord == "APPEND";
  if (append) ScriptReadWord(st.stat_index, Cursor(st));
  const std::string name = ScriptRun.CurrentWord.Str();
  // A target of -1 means no stat on the cell, and 0 is the player's.
  if (name.empty() || target <= 0) {
    ScriptFault(st.stat_index, Cursor(st), "LOAD needs a filename");
    return;
  }
  bool found = false;
  if (append) {
    found = AppendObjectScript(name, target);
  } else {
    found = LoadObjectScript(name, target);
    // A position in the old text means nothing in a new one, so execution restarts at 0.
    TheWorld.Board.Stats[static_cast<std::size_t>(target)].ScriptPos = 0;
  }
  if (found) {
    st.continue_chain = true;
  } else {
    ScriptFault(st.stat_index, Cursor(st), "File not found " + name + ".OBJ");
  }
}

void Out(InterpreterState& st) {
  // Separate statements fix the reading order, which call arguments would not.
  const int x = ReadValue(st);
  const int y = ReadValue(st);
  const int dx = ReadValue(st);
  const int dy = ReadValue(st);
  ExportTile(x, y, dx, dy);
}

void XOut(InterpreterState&) { WriteExport(ExportFilePath()); }

}  // namespace yrk::board_cmds
