#pragma once
// A world or saved-game file read losslessly: every byte the file holds has
// a place here (runs as stored, string bytes behind their text, padding,
// bytes after the content), so encoding it again gives the same file. The
// records keep their stored bytes; the engine's layout helpers read fields
// out of them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/layout.h"
#include "world/model.h"

namespace yrk::worldsrc {

using Bytes = std::vector<std::uint8_t>;

constexpr int kCells = kBoardWidth * kBoardHeight;
constexpr std::size_t kBoardNameBytes = 51;
constexpr std::size_t kMessageOffset = 7;  // inside BoardInfo
constexpr std::size_t kMessageBytes = 59;
constexpr std::size_t kWorldNameOffset = 25;  // inside WorldInfo
constexpr std::size_t kWorldNameBytes = 21;
constexpr std::size_t kFlagsOffset = 46;

// The index in StoredBoard::Cells of playfield cell (x, y), both from 1.
constexpr std::size_t CellIndex(int x, int y) {
  return static_cast<std::size_t>(y - 1) * kBoardWidth + static_cast<std::size_t>(x - 1);
}

struct StoredStat {
  Stat Fields;   // Script unused; ScriptLen as stored (-j: shares stat j's text)
  Bytes Script;  // the text carried by this stat (ScriptLen > 0)
};

struct StoredBoard {
  std::array<std::uint8_t, kBoardNameBytes> Name{};
  std::array<Tile, kCells> Cells{};  // row by row, element numbers as stored
  Bytes RunCounts;                   // count byte of every stored run, in order
  std::array<std::uint8_t, kStoredBoardInfoSize> Info{};
  std::vector<StoredStat> Stats;  // StatCount + 1 records
  Bytes Trailing;                 // bytes inside the board's length after the stats
};

struct StoredWorld {
  bool OldHeader = false;  // no world type word: WorldInfo at offset 2
  std::array<std::uint8_t, kStoredWorldInfoSize> Info{};
  Bytes HeaderPadding;  // the rest of the 512-byte header
  std::vector<StoredBoard> Boards;
  Bytes Trailing;  // bytes after the last board
};

// The run counts the engine writes for these cells.
Bytes CanonicalRunCounts(const std::array<Tile, kCells>& cells);

// Reads a whole file; false with a reason when the engine would refuse it
// (or it does not hold a readable board list).
bool ParseStoredWorld(const Bytes& file, StoredWorld& world, std::string& error);
// Reads one stored board of exactly its length.
bool ParseStoredBoard(const std::uint8_t* bytes, std::size_t len, StoredBoard& board, std::string& error);

// The file's bytes. Runs follow RunCounts (the canonical runs when empty).
// False with a reason when a board would pass the longest stored length.
bool EncodeStoredWorld(const StoredWorld& world, Bytes& file, std::string& error);
Bytes EncodeStoredBoard(const StoredBoard& board);

}  // namespace yrk::worldsrc
