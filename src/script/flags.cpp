/*
 * Keeps script flags as text slots inside TheWorld.Info.Flags and finds them by scanning.
 * SlotStart and FlagSlotWidth turn a slot number into bytes for either layout, FlagSlotName reads
 * a slot up to its first non-flag character, and the find, set and clear calls all rest on that
 * reading.
 */
#include "script/flags.h"

#include "world/model.h"

namespace yrk {
namespace {

constexpr int kStandardSlots = 10;
constexpr int kStandardWidth = 20;
constexpr int kStandardStride = 21;  // length byte + 20 characters

bool PackedLayout() {
  const int length = WorldSettings[kFlagLength];
  return length >= 3 && length <= 19;
}

// Offset in the area of the first character of slot 1..count.
int SlotStart(int slot) {
  // Packed slots have no length byte: at length 5, slot 3 starts at 10, against 43 in the standard
  // layout.
  if (PackedLayout()) return WorldSettings[kFlagLength] * (slot - 1);
  return kStandardStride * (slot - 1) + 1;
}

bool IsFlagChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

int FlagSlotCount() {
  return PackedLayout() ? kFlagBytes / WorldSettings[kFlagLength] : kStandardSlots;
}

int FlagSlotWidth() { return PackedLayout() ? WorldSettings[kFlagLength] : kStandardWidth; }

std::string FlagSlotName(int slot) {
  std::string name;
  if (slot < 1 || slot > FlagSlotCount()) return name;
  const int start = SlotStart(slot);
  const int width = FlagSlotWidth();
  for (int k = 0; k < width; ++k) {
    const char c = static_cast<char>(TheWorld.Info.Flags[start + k]);
    if (!IsFlagChar(c)) break;
    name.push_back(c);
  }
  return name;
}

int FindFlag(std::string_view name) {
  for (int slot = FlagSlotCount(); slot >= 1; --slot) {
    if (FlagSlotName(slot) == name) return slot;
  }
  return -1;
}

void SetFlag(std::string_view name) {
  if (FindFlag(name) != -1) return;
  const int count = FlagSlotCount();
  int slot = 1;
  while (slot < count && !FlagSlotName(slot).empty()) ++slot;
  const int start = SlotStart(slot);
  const int width = FlagSlotWidth();
  int written = 0;
  while (written < width && written < static_cast<int>(name.size()) && IsFlagChar(name[written])) {
    TheWorld.Info.Flags[start + written] = static_cast<std::uint8_t>(name[written]);
    ++written;
  }
  // Ends a name shorter than the slot; without it KEY written over DRAGON would read back as
  // KEYGON.
  if (written < width) TheWorld.Info.Flags[start + written] = ' ';
  // In the packed layout this byte would belong to the slot before, or lie ahead of the area for
  // slot 1.
  if (!PackedLayout()) TheWorld.Info.Flags[start - 1] = static_cast<std::uint8_t>(written);
}

void ClearFlag(std::string_view name) {
  const int slot = FindFlag(name);
  // Blanking the first character is enough, as reading stops there; the other bytes stay.
  if (slot > 0) TheWorld.Info.Flags[SlotStart(slot)] = ' ';
}

}  // namespace yrk
