#pragma once
// World files (.YRK) and saved games (.SAV), one layout for both
// (world_codec.h): finding and reading a file, storing its boards into the
// block store, and saving the world in memory, which replaces the old file
// only when complete. LoadWorld (world_load.h) puts these together.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/large_block.h"
#include "world/pstring.h"
#include "world/world_codec.h"

namespace yrk {

constexpr std::size_t kSaveNameLen = 8;  // names asked by the save prompt

// The file LoadWorld opens for name + extension; "" when there is none. A
// name with a '/' is a path; a bare name is looked up in the current
// directory, then (letter case ignored) in WorldDirectory() and the user
// data directory.
std::string FindWorldFile(std::string_view name, std::string_view extension);

// A file's bytes, held in one large block.
struct FileBytes {
  LargeBlock Block;
  std::size_t Size = 0;      // bytes read
  std::size_t Capacity = 0;  // bytes the block holds
  std::span<const std::uint8_t> View() const { return {Block.get(), Size}; }
};

// Reads the file whole, at most the longest file a loader can use (the
// header and 251 boards of the longest length); false when it cannot be
// opened, a read fails or there is no memory for it.
bool ReadWorldFileBytes(const std::string& path, FileBytes& bytes);

// Stores each board of a sound checked world into its slot byte for byte as
// the file holds it (bytes), with its name in BoardNames. False when the
// store has no room (run-time error 203 reported): failed_board is the board
// that did not fit, and the slots stored before it are released again.
bool StoreCheckedBoards(const CheckedWorld& world, const std::uint8_t* bytes, int& failed_board);

// Writes the world in memory to name + extension in WritableDirectory() (a
// name with a '/' is taken as a path). An old file of that name is replaced
// only once every byte of the new one is written; on failure it is kept and
// nothing else changes. True when the file was written.
bool SaveWorld(std::string_view name, std::string_view extension);

// Asks for a file name of up to kSaveNameLen characters (letters, digits,
// '-') under the prompt, default_name offered. Esc or an empty answer does
// nothing; otherwise default_name takes the answer, and the world Name (for
// ".YRK") or Session.QuickSaveName (any other extension) too, and the world is saved
// under the answer.
void SaveWorldPrompt(std::string_view prompt, PString<50>& default_name, std::string_view extension);

}  // namespace yrk
