#pragma once
// World files (.YRK) and saved games (.SAV), one layout for both
// (world_codec.h): finding and reading a file and storing its boards into
// the block store. LoadWorld (game/world_load.h) puts these together;
// board/world_save.h saves the world in memory.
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

// Reads the file whole into the block store's scratch (BlockScratch), so
// its boards are stored where they were read (BlockAdopt) instead of being
// copied; bytes views them there until the store next allocates. False, with
// nothing changed, when the file is not a regular file of a usable length
// that fits the scratch or its length changes while read: ReadWorldFileBytes
// then reads it as usual.
bool ReadWorldFileToScratch(const std::string& path, std::span<const std::uint8_t>& bytes);

// Stores each board of a sound checked world into its slot byte for byte as
// the file holds it, with its name in BoardNames: where bytes lie in the
// store's scratch, each board's block is its bytes there (an odd board's pad
// byte, the first of the next length word, becomes 0). False when the
// store has no room (run-time error 203 reported): failed_board is the board
// that did not fit, and the slots stored before it are released again.
bool StoreCheckedBoards(const CheckedWorld& world, const std::uint8_t* bytes, int& failed_board);

}  // namespace yrk
