#pragma once
// The world's flags: names kept in the 210-byte flag area of WorldInfo, in
// one of two layouts chosen by OTHER.FLAGLENGTH (read at every call, so a
// change of the setting reinterprets the area).
#include <string>
#include <string_view>

namespace yrk {

// 10 in the standard layout (length < 3 or > 19), else 210 div length.
int FlagSlotCount();
// Characters of a slot in the area; 20 in the standard layout.
int FlagSlotWidth();
// The name held by slot 1..count (empty for an empty slot or another index).
std::string FlagSlotName(int slot);
// The highest slot holding name, or -1. An empty name finds the highest empty slot.
int FindFlag(std::string_view name);
// Writes name into the first empty slot (the last slot when all are used);
// nothing when it is already set.
void SetFlag(std::string_view name);
// Empties the slot holding name, if any.
void ClearFlag(std::string_view name);

}  // namespace yrk
