#pragma once
// The list of the live board's stats (element, position, the object's name)
// and the editor's key list, both in text windows.
#include <optional>
#include <utility>

namespace yrk {

// The cell of the stat chosen, or nothing on Esc.
std::optional<std::pair<int, int>> ChooseStatCell();
void ShowEditorKeys();

}  // namespace yrk
