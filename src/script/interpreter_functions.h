#pragma once
// Functions of the script language (#RUN name, RUN name as a value or
// condition): a script file run for the calling object, and its result.
// FunctionResult, ScriptBoardSwitches and ScriptCommandWordsRun live in
// ScriptRun (script/reader.h).
#include <cstdint>

#include "script/reader.h"

namespace yrk {

// Reads the function name at cursor, runs name + ".OBJ" for the stat and
// returns FunctionResult (-1 without #END, NoValue for a bare #END).
std::int16_t RunFunction(int stat_index, std::int16_t& cursor);

// Bounds of function calls: commands run by functions within one outermost
// script call, and the nesting depth of calls.
constexpr long kFunctionCommandLimit = 100000;
constexpr int kFunctionDepthLimit = 32;

}  // namespace yrk
