/*
 * Turns board titles into file stems, and flag slots into names and back. The stems from
 * BoardStems are what BoardFile and BoardScriptFolder expect, so a board's file and its script
 * folder sit side by side under the boards folder. FlagNames and CanonicalFlagBytes share one slot
 * layout: a length byte, then up to 20 characters.
 */
#include "worldsrc/source_files.h"

#include <cctype>
#include <set>

namespace yrk::worldsrc {
namespace {

bool IsFlagChar(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The stored length is clamped to capacity, so the loop stays inside the name. A run of other
// characters becomes one dash, with none at either end: "The Cellar!" gives "the-cellar", and a
// title without ASCII letters or digits gives "board".
std::string Slug(const std::uint8_t* name, std::size_t capacity) {
  const std::size_t len = std::min<std::size_t>(name[0], capacity);
  std::string slug;
  for (std::size_t i = 0; i < len && slug.size() < 24; ++i) {
    const auto c = static_cast<unsigned char>(name[1 + i]);
    if (std::isalnum(c) != 0 && c < 0x80) {
      slug += static_cast<char>(std::tolower(c));
    } else if (!slug.empty() && slug.back() != '-') {
      slug += '-';
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug.empty() ? "board" : slug;
}

}  // namespace

std::vector<std::string> BoardStems(const StoredWorld& world) {
  std::vector<std::string> stems;
  // Numbers start at 0, so 100 boards still fit two digits (00 to 99). The number keeps stems
  // apart when titles match.
  const int width = world.Boards.size() > 100 ? 3 : 2;
  std::set<std::string> used;
  for (std::size_t i = 0; i < world.Boards.size(); ++i) {
    std::string number = std::to_string(i);
    number.insert(0, static_cast<std::size_t>(std::max(0, width - static_cast<int>(number.size()))), '0');
    std::string stem = number + "-" + Slug(world.Boards[i].Name.data(), kBoardNameBytes - 1);
    used.insert(stem);
    stems.push_back(stem);
  }
  return stems;
}

std::vector<std::string> FlagNames(const std::uint8_t* flags) {
  std::vector<std::string> names;
  for (int slot = 0; slot < kFlagSlots; ++slot) {
    const std::uint8_t* at = flags + slot * kFlagSlotBytes + 1;
    std::string name;
    while (name.size() < kFlagSlotBytes - 1 && IsFlagChar(at[name.size()]))
      name += static_cast<char>(at[name.size()]);
    // Empty names between used slots are kept, because the position in the list is the slot
    // number.
    names.push_back(name);
  }
  while (!names.empty() && names.back().empty()) names.pop_back();
  return names;
}

// Names must have at most 20 characters, as a longer one would run into the next slot. An unused
// slot stays all spaces, length byte included, which FlagNames reads back as empty.
std::array<std::uint8_t, kFlagBytes> CanonicalFlagBytes(const std::vector<std::string>& names) {
  std::array<std::uint8_t, kFlagBytes> bytes;
  bytes.fill(' ');
  for (std::size_t slot = 0; slot < names.size() && slot < kFlagSlots; ++slot) {
    const std::string& name = names[slot];
    if (name.empty()) continue;
    std::uint8_t* at = bytes.data() + slot * kFlagSlotBytes;
    at[0] = static_cast<std::uint8_t>(name.size());
    std::copy(name.begin(), name.end(), at + 1);
  }
  return bytes;
}

const char* ExitKey(int direction) {
  static constexpr const char* kKeys[] = {"north", "south", "west", "east"};
  return kKeys[direction & 3];
}

std::string BoardFile(const std::string& stem) { return std::string(kBoardsFolder) + "/" + stem + ".toml"; }
std::string BoardScriptFolder(const std::string& stem) { return std::string(kBoardsFolder) + "/" + stem; }

}  // namespace yrk::worldsrc
