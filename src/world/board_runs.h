#pragma once
// The cell runs of a board as stored: (count 1..255, element, colour) over
// the 1500 playfield cells, x fastest, row after row; a run goes on across
// rows. The writer of board_encode.cpp finds them here.
#include <cstddef>
#include <cstdint>

#include "world/model.h"

namespace yrk {

// The most bytes the runs take (a run of one at every cell), and the room a
// writer needs past them: it may write that many bytes after the last run.
constexpr std::size_t kMaxRunBytes = 3 * kBoardWidth * kBoardHeight;
constexpr std::size_t kRunSlack = 8;

// Writes the runs of board's playfield to out (kMaxRunBytes + kRunSlack
// bytes of room; what lies past the runs is undefined) and returns their
// length. The vector instructions of UsedVectorLevel() find them.
std::size_t WriteCellRuns(const Board& board, std::uint8_t* out);

}  // namespace yrk
