// The dispatch from a command word to its board command.
#include "script/board_commands.h"

#include "script/board_commands_internal.h"
#include "script/reader.h"

namespace yrk {
namespace board_cmds {
namespace {

// Looks a command word up in a fixed table and runs the matching handler, which reads its own
// arguments through the interpreter state. The helpers give handlers the running object's stat and
// its next numeric argument.
struct CommandEntry {
  std::string_view word;
  BoardCommandProc proc;
};

constexpr CommandEntry kCommands[] = {
    {"PUT", Put},         {"CHANGE", Change},         {"COLOR", Color},
    {"SHOVE", Shove},     {"DUPLICATE", Duplicate},   {"STEP", Step},
    {"PSET", Pset},       {"SHOOT", Shoot},           {"THROWSTAR", ThrowStar},
    {"EDGE", Edge},       {"BOARD", BoardCmd},        {"PALETTE", Palette},
    {"PLAYER", PlayerLook}, {"QUICKSAVE", QuickSave}, {"QUICKLOAD", QuickLoad},
    {"LOAD", Load},       {"OUT", Out},               {"XOUT", XOut},
};

}  // namespace

Stat& Self(const InterpreterState& st) {
  static Stat scratch;
  // An index outside 0 to kMaxStats - 1 yields one shared scratch stat, cleared on each such call,
  // so writes to it never reach the board.
  if (st.stat_index < 0 || st.stat_index >= kMaxStats) return scratch = Stat{};
  return TheWorld.Board.Stats[static_cast<std::size_t>(st.stat_index)];
}

int ReadValue(InterpreterState& st) {
  ScriptReadValue(st.stat_index, Cursor(st));
  return ScriptRun.CurrentValue;
}

}  // namespace board_cmds

bool RunBoardCommand(std::string_view word, int stat_index, InterpreterState& st) {
  if (st.cursor == nullptr || stat_index < 0 || stat_index >= kMaxStats) return false;
  for (const board_cmds::CommandEntry& entry : board_cmds::kCommands) {
    if (entry.word == word) {
      // Must precede the call: handlers take no index and find their object through st.
      st.stat_index = stat_index;
      entry.proc(st);
      return true;
    }
  }
  return false;
}

}  // namespace yrk
