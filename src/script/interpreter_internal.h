#pragma once
// Shared between the interpreter's files: the instruction parts and the
// command words they dispatch.
#include <string_view>

#include "script/reader.h"
#include "script/state.h"

namespace yrk::interp {

// The running stat's record (index checked by the caller).
Stat& Self(const InterpreterState& st);
std::int16_t& Cursor(InterpreterState& st);
inline bool InFunction(const InterpreterState& st) { return st.in_function; }

// A "/" (wait_until_moved) or "?" step.
void RunMovement(InterpreterState& st, bool wait_until_moved);
// World loads (#QUICKLOAD) made by any script call so far: a call that sees
// the count change, also through a function it ran, ends at once. Inline, as
// every instruction looks at it.
extern unsigned world_loads;
inline unsigned WorldLoads() { return world_loads; }

// The "#" chain; true when it ended on an empty word (the next instruction
// then starts at once, without the end-of-instruction test).
bool RunCommandChain(InterpreterState& st);

// The interpreter's own commands, after their command word.
using CommandProc = void (*)(InterpreterState& st);
// nullptr when the word is not one of them; board_command is set when it is
// a board command (run through RunBoardCommand).
CommandProc FindCommand(std::string_view word, bool& board_command);
// The same for a word as the reader leaves it, its characters compared at once.
CommandProc FindCommand(const ScriptWord& word, bool& board_command);

}  // namespace yrk::interp

namespace yrk::interp {

// The function command bound (see interpreter_functions.h): counts one
// command word about to run in a function; false once the bound is passed
// (the word is not run, and every running function then ends).
bool CountFunctionCommand(InterpreterState& st);
bool FunctionLimitReached();
// The command words run in functions since the outermost script call
// started, and whether passing the bound was reported.
struct FunctionBound {
  long commands = 0;
  bool reported = false;
};
extern FunctionBound function_bound;
// Called when an outermost script call starts: a fresh function bound.
// Inline: every object's turn starts one.
inline void ResetFunctionBound() { function_bound = FunctionBound{}; }
// Whether a RunScript call is under way.
bool InScriptCall();

}  // namespace yrk::interp
