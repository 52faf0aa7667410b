#pragma once
// Functions of the script language (#RUN name, RUN name as a value or
// condition): a script file run for the calling object, and its result.
#include <cstdint>

namespace yrk {

// Set by #END, returned by RunFunction.
extern std::int16_t FunctionResult;

// Reads the function name at cursor, runs name + ".OBJ" for the stat and
// returns FunctionResult (-1 without #END, NoValue for a bare #END).
std::int16_t RunFunction(int stat_index, std::int16_t& cursor);

// Bounds of function calls: commands run by functions within one outermost
// script call, and the nesting depth of calls.
constexpr long kFunctionCommandLimit = 100000;
constexpr int kFunctionDepthLimit = 32;

// Counts every board switch or world load made by a script command; a caller
// compares it before and after running a script to learn whether the live
// board was replaced meanwhile.
extern std::uint32_t ScriptBoardSwitches;

// Command words run by every script call so far (for measurements).
extern std::uint64_t ScriptCommandWordsRun;

}  // namespace yrk
