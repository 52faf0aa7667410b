#pragma once
// The condition of #IF: evaluated on CurrentWord (the condition's first
// word), reading the rest of the condition at cursor, so that the cursor then
// stands on the command to run when it holds.
#include <cstdint>
#include <string_view>

namespace yrk {

bool EvaluateCondition(int stat_index, std::int16_t& cursor);

// Whether word is one of the condition words of #IF; any other word that
// is not a counter tests a flag.
bool IsConditionWord(std::string_view word);

}  // namespace yrk
