#include "script/interpreter.h"

#include <optional>
#include <string>
#include <vector>

#include "board/primitives.h"
#include "script/interpreter_functions.h"
#include "script/interpreter_internal.h"
#include "script/interpreter_window.h"
#include "script/reader.h"
#include "script/script_hooks.h"
#include "world/model.h"

namespace yrk {
namespace {

constexpr std::size_t kTitleLen = 50;
constexpr int kFlashDuration = 200;
int script_call_depth = 0;

void AppendLine(std::vector<std::string>& lines, std::string text) {
  if (lines.size() >= kScriptTextMaxLines) return;
  if (text.size() > kScriptTextLineLen) text.resize(kScriptTextLineLen);
  lines.push_back(std::move(text));
}

bool KeepsRunning(const InterpreterState& st) {
  if (st.finished || st.stop || st.repeat || st.replace || st.world_replaced) return false;
  if (interp::InFunction(st)) return !interp::FunctionLimitReached();
  return st.command_count <= WorldSettings[kMaxOopLines];
}

// One instruction; true when the next one starts without the loop test.
bool RunInstruction(InterpreterState& st, std::vector<std::string>& lines) {
  const int stat = st.stat_index;
  std::int16_t& cursor = *st.cursor;
  st.line_done = true;
  st.last_pos = cursor;
  ScriptReadChar(stat, cursor);
  while (ScriptRun.CurrentChar == ':') {
    ScriptSkipLine(stat, cursor);
    ScriptReadChar(stat, cursor);
  }
  // Steps and commands first: nearly every instruction is one.
  const std::uint8_t first_char = ScriptRun.CurrentChar;
  if (first_char == '/' || first_char == '?') {
    interp::RunMovement(st, first_char == '/');
    return false;
  }
  if (first_char == '#') return interp::RunCommandChain(st);
  switch (first_char) {
    case '\'':
    case '@':
      ScriptSkipLine(stat, cursor);
      break;
    case '\r':
      if (!lines.empty()) AppendLine(lines, "");
      break;
    case 0:
      st.finished = true;
      break;
    default: {
      const char first = static_cast<char>(ScriptRun.CurrentChar);
      AppendLine(lines, first + ScriptReadText(stat, cursor));
      break;
    }
  }
  return false;
}

// The "@" line of the script, or the current title.
void ReadTitle(int stat, std::string& title) {
  std::int16_t at = 0;
  ScriptReadChar(stat, at);
  if (ScriptRun.CurrentChar == '@') {
    title = ScriptReadText(stat, at);
    if (title.size() > kTitleLen) title.resize(kTitleLen);
  }
  if (title.empty()) title = "Interaction";
}

bool StatExists(int stat) { return stat >= 0 && stat <= TheWorld.Board.StatCount; }

}  // namespace

bool interp::InScriptCall() { return script_call_depth > 0; }

bool RunScript(int stat_index, std::int16_t& cursor, std::string_view name) {
  if (stat_index < 0 || stat_index >= kMaxStats) return true;
  if (script_call_depth == 0) interp::ResetFunctionBound();
  ++script_call_depth;
  InterpreterState st;
  st.stat_index = stat_index;
  st.cursor = &cursor;
  st.name = name;
  st.in_function = name == "%%Function";
  const unsigned loads_before = interp::WorldLoads();
  // Taken from name when a window first needs it: most calls show none.
  std::optional<std::string> title;
  std::vector<std::string> lines;
  for (;;) {
    lines.clear();
    st.stop = st.repeat = st.replace = st.replace_exact = st.move_in = st.finished = false;
    st.command_count = 1;
    bool no_test = false;
    do {
      no_test = RunInstruction(st, lines);
      if (interp::WorldLoads() != loads_before) st.world_replaced = true;
    } while ((no_test && !st.world_replaced) || KeepsRunning(st));

    // After a world load the stat may not exist: the turn ends here, and the
    // text collected for the old world is dropped.
    if (st.world_replaced) {
      --script_call_depth;
      return true;
    }
    // SAVEDGAMES as the last word read (#QUICKLOAD SAVEDGAMES, or any
    // command ending on it) ends the call here: no text is shown, the cursor
    // is left as it stands and nothing is replaced.
    if (ScriptRun.CurrentWord == "SAVEDGAMES") {
      --script_call_depth;
      return !st.replace;
    }
    // Through st.cursor: a #BOARD points it at the new board's stat.
    if (st.repeat) *st.cursor = st.last_pos;
    if (ScriptRun.CurrentChar == 0) *st.cursor = -1;

    // After a #BOARD the index may lie above the new board's stats: the
    // window then keeps its title, and a hyperlink reaches nobody.
    const bool exists = StatExists(stat_index);
    if (lines.size() > 1) {
      if (!title) title.emplace(name.substr(0, kTitleLen));
      if (exists) ReadTitle(stat_index, *title);
      const std::string label = ShowScriptWindow(*title, lines);
      lines.clear();
      if (exists && !label.empty() && SendLabel(stat_index, label, false)) continue;
    } else if (lines.size() == 1) {
      ScriptHooks.flash_message(kFlashDuration, lines.front());
    }
    break;
  }
  // A #BOARD may have left the index above the new board's stats.
  if (st.replace && !interp::InFunction(st) && StatExists(stat_index) && stat_index > 0) {
    const Stat& stat = TheWorld.Board.Stats[static_cast<std::size_t>(stat_index)];
    const int x = stat.X;
    const int y = stat.Y;
    HurtStat(stat_index);
    if (st.replace_exact) {
      PutTileExact(x, y, st.replacement);
    } else {
      PutTile(x, y, st.replacement);
    }
    if (st.move_in) MoveStat(0, x, y);
  }
  --script_call_depth;
  return !st.replace;
}

}  // namespace yrk
