// Movement lines and the "#" command chain.
#include <string>

#include "board/primitives.h"
#include "board/pushing.h"
#include "script/board_commands.h"
#include "script/interpreter.h"
#include "script/interpreter_functions.h"
#include "script/interpreter_internal.h"
#include "script/interpreter_labels.h"
#include "script/kinds.h"
#include "script/reader.h"
#include "world/board_vocabulary.h"
#include "world/model.h"

namespace yrk::interp {

unsigned world_loads = 0;

namespace {

// A label word: jump there if the object has it, else fault unless it
// addresses others (target:label).
void SendOrFault(InterpreterState& st, std::string_view word) {
  // The object's own label (its lock does not stop it), or a message to others.
  const bool own = LabelColon(word) == std::string_view::npos;
  if (own ? SendOwnLabel(st.stat_index, word, true) : SendLabel(st.stat_index, word, false)) {
    st.line_done = false;
  } else if (own) {
    ScriptFault(st.stat_index, Cursor(st), "Bad command " + std::string(word));
  }
}

void Dispatch(InterpreterState& st, const ScriptWord& command) {
  const std::string_view word = command.View();
  bool board_command = false;
  if (CommandProc proc = FindCommand(command, board_command)) {
    proc(st);
    return;
  }
  if (!board_command) {
    SendOrFault(st, word);
    return;
  }
  const std::int16_t board_before = TheWorld.Info.CurrentBoard;
  if (!RunBoardCommand(word, st.stat_index, st)) {
    SendOrFault(st, word);
    return;
  }
  // Board and world changes (also a #DUPLICATE that made the player touch a
  // passage) are counted, so the callers can tell the live board went.
  if (word == "BOARD" || word == "QUICKLOAD" || TheWorld.Info.CurrentBoard != board_before) {
    ++ScriptRun.ScriptBoardSwitches;
  }
  if (word == "QUICKLOAD") {
    st.world_replaced = true;
    ++world_loads;
  }
}

}  // namespace

namespace {
Stat self_scratch;  // the record of a stat index out of range
}  // namespace

Stat& Self(const InterpreterState& st) {
  Stat& scratch = self_scratch;
  if (st.stat_index < 0 || st.stat_index >= kMaxStats) return scratch = Stat{};
  return TheWorld.Board.Stats[static_cast<std::size_t>(st.stat_index)];
}

std::int16_t& Cursor(InterpreterState& st) { return *st.cursor; }

void RunMovement(InterpreterState& st, bool wait_until_moved) {
  if (wait_until_moved) st.repeat = true;
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  if (!ReadAndParseDirection(st.stat_index, Cursor(st), dx, dy)) {
    ScriptFault(st.stat_index, Cursor(st), "Bad direction " + ScriptRun.CurrentWord.Str());
    return;
  }
  // The text ended with the direction: the reader then leaves the cursor on
  // its last character.
  const bool text_ended = ScriptRun.CurrentChar == 0;
  if (dx != 0 || dy != 0) {
    const Stat& self = Self(st);
    const int x = self.X + dx;
    const int y = self.Y + dy;
    // A step off the playfield stays blocked (the object waits on "/").
    if (OnPlayfield(x, y)) {
      // Looked at again only when a push may have cleared the cell.
      bool walkable = CellWalkable(x, y);
      if (!walkable) {
        PushCell(x, y, dx, dy);
        walkable = CellWalkable(x, y);
      }
      if (walkable) {
        MoveStat(st.stat_index, x, y);
        st.repeat = false;
      }
    }
  } else {
    st.repeat = false;
  }
  ScriptReadChar(st.stat_index, Cursor(st));
  if (ScriptRun.CurrentChar != '\r' && ScriptRun.CurrentChar != 0 && Cursor(st) > 0) --Cursor(st);
  // A faithful copy left the cursor there, so the next turn read the
  // direction's last letter as a text line and showed it ("E" after a final
  // "/E"). A step that is done at the end of the text leaves the cursor at
  // the end; a "/" still waiting comes back to its instruction as before.
  if (text_ended && !st.repeat) Cursor(st) = Self(st).ScriptLen;
  st.stop = true;
}

bool RunCommandChain(InterpreterState& st) {
  const unsigned loads_before = world_loads;
  for (;;) {
    st.continue_chain = false;
    ScriptReadWord(st.stat_index, Cursor(st));
    if (ScriptRun.CurrentWord == "THEN") ScriptReadWord(st.stat_index, Cursor(st));
    if (ScriptRun.CurrentWord.Empty()) {
      // At the end of the text the reader leaves the cursor on the last
      // character, so starting the next instruction at once would read the
      // same "#" for ever: the script has ended instead.
      if (ScriptRun.CurrentChar == 0) st.finished = true;
      return !st.finished;
    }
    if (InFunction(st)) {
      if (!CountFunctionCommand(st)) return false;
    } else {
      ++st.command_count;
    }
    ++ScriptRun.ScriptCommandWordsRun;
    // A copy in place (the command reads on into CurrentWord), never on the heap.
    const ScriptWord word = ScriptRun.CurrentWord;
    Dispatch(st, word);
    // Also a world loaded by a function the command ran (#IF RUN name).
    if (world_loads != loads_before) st.world_replaced = true;
    if (!st.continue_chain || st.world_replaced) break;
  }
  // After a world load the running stat may not exist: nothing more is read.
  if (st.line_done && !st.world_replaced) ScriptSkipLine(st.stat_index, Cursor(st));
  return false;
}

}  // namespace yrk::interp
