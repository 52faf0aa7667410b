#pragma once
// The condition of #IF: evaluated on CurrentWord (the condition's first
// word), reading the rest of the condition at cursor, so that the cursor then
// stands on the command to run when it holds.
#include <cstdint>

namespace yrk {

bool EvaluateCondition(int stat_index, std::int16_t& cursor);

}  // namespace yrk
