#include "script/interpreter.h"

namespace yrk {

// Temporary: the script does not run yet.
bool RunScript(int, std::int16_t&, std::string_view) { return true; }

}  // namespace yrk
