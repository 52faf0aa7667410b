#pragma once
// The stat editor: the fields of the stat on a cell by their meaning for its
// element, in a text window; Enter on one asks for it with its prompt.
#include <string>

namespace yrk {

// Edits the stat on (x, y). Returns what to tell (a refusal, or empty);
// changed is set when a field took a new value.
std::string EditStatAt(int x, int y, bool& changed);

}  // namespace yrk
