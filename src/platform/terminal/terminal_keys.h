#pragma once
// Translation of curses key readings (wget_wch results) into engine keys.
#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace yrk {

// is_key_code: wget_wch returned KEY_CODE_YES (value is a KEY_* code);
// otherwise value is a character. None for keys the engine has no use for.
std::optional<KeyPress> TerminalKeyOf(bool is_key_code, std::uint32_t value);

}  // namespace yrk
