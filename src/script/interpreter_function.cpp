// Functions: a script file run for the calling object, bounded in commands
// and nesting.
#include <string>

#include "board/primitives.h"
#include "script/interpreter.h"
#include "script/interpreter_functions.h"
#include "script/interpreter_internal.h"
#include "script/reader.h"
#include "script/script_hooks.h"
#include "world/model.h"

namespace yrk {

namespace {

constexpr std::uint8_t kConditionFailedBit = 0x80;
int function_depth = 0;

// Another stat of the live board holding this text (-1 if none).
int OtherHolder(int stat_index, const ScriptText& script) {
  if (script == nullptr) return -1;
  for (int i = 0; i <= TheWorld.Board.StatCount && i < kMaxStats; ++i) {
    if (i != stat_index && TheWorld.Board.Stats[static_cast<std::size_t>(i)].Script == script) {
      return i;
    }
  }
  return -1;
}

struct SavedScript {
  ScriptText script;
  std::int16_t pos;
  std::int16_t len;
  std::uint8_t failed_bit;
  bool shared;
};

// Gives the stat its own script back. A text it shared may have been
// released meanwhile (the other holder removed); then no stat holds it any
// more and the object is left without a script instead of a dangling one.
void PutBack(int stat_index, const SavedScript& saved) {
  Stat& stat = TheWorld.Board.Stats[static_cast<std::size_t>(stat_index)];
  stat.Script = saved.script;
  stat.ScriptLen = saved.len;
  stat.ScriptPos = saved.pos;
  if (saved.shared) {
    const int holder = OtherHolder(stat_index, saved.script);
    if (holder < 0) {
      stat.Script = nullptr;
      stat.ScriptLen = 0;
      stat.ScriptPos = -1;
    } else {
      stat.ScriptLen = TheWorld.Board.Stats[static_cast<std::size_t>(holder)].ScriptLen;
    }
  }
}

}  // namespace

namespace interp {

FunctionBound function_bound;

bool CountFunctionCommand(InterpreterState& st) {
  ++function_bound.commands;
  if (function_bound.commands <= kFunctionCommandLimit) return true;
  if (!function_bound.reported) {
    function_bound.reported = true;
    ScriptFault(st.stat_index, *st.cursor, "Function runs too long");
  }
  // Ends as if by a bare #END.
  ScriptRun.FunctionResult = NoValue;
  *st.cursor = -1;
  ScriptRun.CurrentChar = 0;
  return false;
}

bool FunctionLimitReached() { return function_bound.commands > kFunctionCommandLimit; }

}  // namespace interp

std::int16_t RunFunction(int stat_index, std::int16_t& cursor) {
  ScriptReadWord(stat_index, cursor);
  if (ScriptRun.FunctionsOff) return 0;
  const std::string name = ScriptRun.CurrentWord.Str();
  ScriptRun.FunctionResult = -1;
  if (stat_index < 0 || stat_index > TheWorld.Board.StatCount || stat_index >= kMaxStats) {
    return ScriptRun.FunctionResult;
  }
  // Unbounded in a faithful copy: a function calling itself nests without end.
  if (function_depth >= kFunctionDepthLimit) {
    ScriptRun.FunctionResult = NoValue;
    ScriptFault(stat_index, cursor, "Functions nested too deeply");
    return ScriptRun.FunctionResult;
  }
  // A function run outside any script call starts its own bound.
  if (function_depth == 0 && !interp::InScriptCall()) interp::ResetFunctionBound();
  if (interp::FunctionLimitReached()) {
    ScriptRun.FunctionResult = NoValue;
    return ScriptRun.FunctionResult;
  }
  Stat& stat = TheWorld.Board.Stats[static_cast<std::size_t>(stat_index)];
  const SavedScript saved{stat.Script, stat.ScriptPos, stat.ScriptLen,
                          static_cast<std::uint8_t>(stat.ScriptFlags & kConditionFailedBit),
                          OtherHolder(stat_index, stat.Script) >= 0};
  stat.Script = nullptr;
  stat.ScriptLen = 0;
  const std::uint32_t switches = ScriptRun.ScriptBoardSwitches;
  const std::int16_t board = TheWorld.Info.CurrentBoard;
  if (!LoadObjectScript(name, stat_index)) {
    PutBack(stat_index, saved);
    ScriptFault(stat_index, cursor, "File not found " + name + ".OBJ");
    return ScriptRun.FunctionResult;
  }
  ++function_depth;
  RunScript(stat_index, stat.ScriptPos, "%%Function");
  --function_depth;
  // A faithful copy puts the caller's script back whatever happened; after a
  // board switch or world load that script belongs to a board no longer live,
  // so the stat of the new board is left as it is. A script nobody else
  // held can never have been handed on, so it goes with `saved`; a shared
  // one went with the packed board.
  if (ScriptRun.ScriptBoardSwitches != switches || TheWorld.Info.CurrentBoard != board ||
      stat_index > TheWorld.Board.StatCount) {
    return ScriptRun.FunctionResult;
  }
  ReleaseScript(stat_index);
  PutBack(stat_index, saved);
  stat.ScriptFlags = static_cast<std::uint8_t>(saved.failed_bit | (stat.ScriptFlags & 0x7F));
  return ScriptRun.FunctionResult;
}

}  // namespace yrk
