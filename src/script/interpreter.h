#pragma once
// The object script interpreter's entry points used by the rest of the engine.
#include <cstdint>
#include <string_view>

namespace yrk {

// Runs one turn of a stat's script from cursor (its ScriptPos). Returns false
// when the object was replaced (#DIE, #BECOME).
bool RunScript(int stat_index, std::int16_t& cursor, std::string_view name);

// Sends a label ("TOUCH", "SHOT", "ALL:ENERGIZE", ...). A negative sender is
// an engine message to exactly stat -sender. True when the sender itself took it.
bool SendLabel(int sender, std::string_view label, bool ignore_locks);

}  // namespace yrk
