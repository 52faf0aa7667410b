#pragma once
// The cell runs of a board as stored: (count 1..255, element, colour) over
// the 1500 playfield cells, x fastest, row after row; a run goes on across
// rows. Finding them takes two steps: FindCellRuns gathers the cells in
// stored order and marks the cells that start a run, which gives the runs'
// length; WriteCellRuns then writes the runs where they go (a pack writes
// them straight into the board's slot, once its length is known).
#include <array>
#include <cstddef>
#include <cstdint>

#include "world/model.h"

namespace yrk {

// Room a writer of runs needs past them: it may write that many bytes more,
// which what follows the runs then overwrites.
constexpr std::size_t kRunSlack = 8;

struct CellRuns {
  static constexpr int kLead = 16;      // cells kept before the first (a copy of it sits just before)
  static constexpr int kMarked = 1536;  // cells marked, in whole 64s (those past the board are 0)
  // Each cell's two bytes as a Tile lies in memory, cell n at Cells[kLead + n].
  alignas(32) std::array<std::uint16_t, kLead + kMarked> Cells;
  // Bit n % 64 of Starts[n / 64]: cell n starts a run (cell 0 opens the
  // first, and is not marked).
  std::array<std::uint64_t, kMarked / 64> Starts;
  std::uint32_t Bytes = 0;  // the runs' length
};

// Gathers board's cells and finds where its runs start and their length,
// with the vector instructions of UsedVectorLevel().
void FindCellRuns(const Board& board, CellRuns& runs);
// Writes runs.Bytes bytes of runs to out (and up to kRunSlack past them);
// returns how many.
std::size_t WriteCellRuns(const CellRuns& runs, std::uint8_t* out);

}  // namespace yrk
