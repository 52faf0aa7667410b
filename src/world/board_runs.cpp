// Finding a board's cell runs (board_runs.h). Tiles is [x][y], so the cells
// of a row lie a column apart: they are first gathered in stored order
// (eight columns of eight or sixteen cells loaded and turned into rows at
// once), then compared each with the one before into the marks of the cells
// that start a run. The runs are written from the marks: cells that go on
// with the run in progress cost one test a sixteen, runs of one cell (most of
// a busy board) are written sixty-four at once, with byte shuffles where the
// processor has them (AVX2, where UsedVectorLevel allows it).
#include "world/board_runs.h"
#include "world/cell_turn.h"
#include "world/vector_level.h"

#include <array>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace yrk {
namespace {

constexpr int kCells = kBoardWidth * kBoardHeight;
constexpr std::size_t kRunBytes = 3;
constexpr int kMaxRun = 255;
constexpr int kGroup = 8;   // cells whose starts are one byte of a mark
constexpr int kWide = 64;   // cells whose starts are one word of marks
constexpr int kWords = CellRuns::kMarked / kWide;
static_assert(CellRuns::kMarked >= kCells && CellRuns::kMarked % kWide == 0);

static_assert(sizeof(Tile) == sizeof(std::uint16_t));

// Cell n of the cells gathered in stored order.
std::uint16_t* Cell(CellRuns& runs, int n) { return runs.Cells.data() + CellRuns::kLead + n; }
const std::uint16_t* Cell(const CellRuns& runs, int n) { return runs.Cells.data() + CellRuns::kLead + n; }
void Put(CellRuns& runs, int n, const Tile& tile) { std::memcpy(Cell(runs, n), &tile, sizeof(Tile)); }

// The cell before the first is a copy of it, so the first cell goes on with
// the run it opens; the cells past the board are 0.
void FinishCells(CellRuns& runs) {
  *Cell(runs, -1) = *Cell(runs, 0);
  std::fill(Cell(runs, kCells), Cell(runs, CellRuns::kMarked), std::uint16_t{0});
}

void GatherRows(const Board& board, int first_row, CellRuns& runs) {
  for (int y = first_row; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) Put(runs, (y - 1) * kBoardWidth + x - 1, board.Tiles[x][y]);
  }
}

// Bit k: cell at[k] differs from the cell before it.
unsigned StartsScalar(const std::uint16_t* at) {
  unsigned starts = 0;
  for (int k = 0; k < 2 * kGroup; ++k) starts |= unsigned{at[k] != at[k - 1]} << k;
  return starts;
}

// Sixteen one-cell runs of the cells from at, written from out.
void OnesScalar(std::uint8_t* out, const std::uint16_t* at) {
  for (int k = 0; k < 2 * kGroup; ++k) {
    out[k * kRunBytes] = 1;
    std::memcpy(out + k * kRunBytes + 1, at + k, sizeof(Tile));
  }
}

#ifdef __SSE2__
constexpr int kColumn = kBoardHeight + 2;  // from one x to the next in Tiles

// The blocks of eight columns that cover a row: the last one overlaps the
// one before it (its cells are written twice, the same both times).
constexpr std::array<int, 8> kBlockX{1, 9, 17, 25, 33, 41, 49, kBoardWidth - 7};
static_assert(kBoardWidth == 60 && kBlockX[6] + 8 > kBlockX[7]);

void Gather(const Board& board, CellRuns& cells) {
  const auto* tiles = reinterpret_cast<const std::uint8_t*>(board.Tiles);
  int y = 1;
  for (; y + 7 <= kBoardHeight; y += 8) {
    for (const int x : kBlockX) {
      const std::uint8_t* column = tiles + sizeof(Tile) * static_cast<std::size_t>(x * kColumn + y);
      __m128i v[8];
      for (int k = 0; k < 8; ++k) {
        v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + k * kColumn * sizeof(Tile)));
      }
      TurnCells(v);
      std::uint16_t* row = Cell(cells, (y - 1) * kBoardWidth + x - 1);
      for (int k = 0; k < 8; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + k * kBoardWidth), v[k]);
    }
  }
  GatherRows(board, y, cells);
}

unsigned Starts(const std::uint16_t* at) {
  const auto* here = reinterpret_cast<const __m128i*>(at);
  const auto* before = reinterpret_cast<const __m128i*>(at - 1);
  const __m128i low = _mm_cmpeq_epi16(_mm_load_si128(here), _mm_loadu_si128(before));
  const __m128i high = _mm_cmpeq_epi16(_mm_load_si128(here + 1), _mm_loadu_si128(before + 1));
  return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high))) & 0xFFFF;
}

// Eight runs of one cell in 24 bytes from out, and two bytes after them.
// Each 32-bit lane holds one cell as [element, colour, 0, 0]; the even ones
// are moved up a byte and given the count before them and the next one's
// count after, so each half of a vector is two whole runs.
void EightOnes(std::uint8_t* out, const std::uint16_t* at) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i even = _mm_set_epi32(0, -1, 0, -1);
  const __m128i counts = _mm_set_epi32(0, 0x01000001, 0, 0x01000001);
  const auto runs = [&](__m128i lanes) {
    const __m128i moved = _mm_and_si128(_mm_slli_epi32(lanes, 8), even);
    return _mm_or_si128(_mm_or_si128(moved, _mm_andnot_si128(even, lanes)), counts);
  };
  const __m128i low = runs(_mm_unpacklo_epi16(v, _mm_setzero_si128()));
  const __m128i high = runs(_mm_unpackhi_epi16(v, _mm_setzero_si128()));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), low);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 6), _mm_unpackhi_epi64(low, low));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12), high);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 18), _mm_unpackhi_epi64(high, high));
}

void OnesSse2(std::uint8_t* out, const std::uint16_t* at) {
  EightOnes(out, at);
  EightOnes(out + kGroup * kRunBytes, at + kGroup);
}

// Sixteen runs of one with byte shuffles, as three 16-byte thirds of
// their 48 bytes: the first from cells 0..5 (the counts of runs 0..5), the
// second from 5..10, the third from 10..15. The first two are shuffled
// together from a vector holding cells 0..7 and 4..11; the counts are
// or-ed in.
[[gnu::target("avx2")]] void OnesShuffled(std::uint8_t* out, const std::uint16_t* at) {
  const __m256i cells = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i halves = _mm256_permute4x64_epi64(cells, 0x94);  // 64-bit quarters 0, 1 | 1, 2
  const __m256i first = _mm256_setr_epi8(-1, 0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1,  //
                                         2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10, 11, -1, 12);
  const __m256i first_counts = _mm256_setr_epi8(1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1,  //
                                                0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0);
  const __m128i last = _mm_setr_epi8(5, -1, 6, 7, -1, 8, 9, -1, 10, 11, -1, 12, 13, -1, 14, 15);
  const __m128i last_counts = _mm_setr_epi8(0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      _mm256_or_si256(_mm256_shuffle_epi8(halves, first), first_counts));
  const __m128i high = _mm256_extracti128_si256(cells, 1);  // cells 8..15
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), _mm_or_si128(_mm_shuffle_epi8(high, last), last_counts));
}

// The starts of 64 cells at once: 32 cells per pack, which leaves the
// 64-bit quarters as cells 0..7, 16..23, 8..15, 24..31, put in order by a
// permute.
[[gnu::target("avx2")]] __m256i SameAsBefore(const std::uint16_t* at) {
  return _mm256_cmpeq_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1)));
}
[[gnu::target("avx2")]] std::uint64_t StartsOf32(const std::uint16_t* at) {
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(SameAsBefore(at), SameAsBefore(at + 16)), 0xD8);
  return std::uint64_t{~static_cast<std::uint32_t>(_mm256_movemask_epi8(packed))};
}
[[gnu::target("avx2")]] std::uint64_t StartsWide(const std::uint16_t* at) {
  return StartsOf32(at) | StartsOf32(at + 32) << 32;
}

// Gather with 256-bit vectors: a load takes sixteen cells of a column, and
// each lane is turned as TurnCells turns a vector; two bands of sixteen
// rows (1..16 and 10..25, written twice where they overlap) cover the board.
[[gnu::target("avx2")]] void GatherWide(const Board& board, CellRuns& cells) {
  const auto* tiles = reinterpret_cast<const std::uint8_t*>(board.Tiles);
  for (const int y : {1, kBoardHeight - 15}) {
    for (const int x : kBlockX) {
      const std::uint8_t* column = tiles + sizeof(Tile) * static_cast<std::size_t>(x * kColumn + y);
      __m256i v[8];
      for (int k = 0; k < 8; ++k) {
        v[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(column + k * kColumn * sizeof(Tile)));
      }
      TurnCellsWide(v);
      const __m256i (&rows)[8] = v;
      std::uint16_t* row = Cell(cells, (y - 1) * kBoardWidth + x - 1);
      for (int k = 0; k < 8; ++k) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + k * kBoardWidth), _mm256_castsi256_si128(rows[k]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + (k + 8) * kBoardWidth), _mm256_extracti128_si256(rows[k], 1));
      }
    }
  }
}
#endif

// Where the writing stands: the record of the run in progress, whose count
// is written when it ends, and the run's first cell. The run in progress is
// never longer than 255 cells: a cell that would make it 256 starts a new one.
struct RunWriter {
  const CellRuns& Runs;
  std::uint8_t* Record;
  int First;

  void Start(int cell) {
    Record[0] = static_cast<std::uint8_t>(cell - First);
    Record += kRunBytes;
    std::memcpy(Record + 1, Cell(Runs, cell), sizeof(Tile));
    First = cell;
  }
  // Cells cell .. cell+n-1, starts their marks, one at a time.
  void Capped(int cell, std::uint64_t starts, int n) {
    for (int k = 0; k < n; ++k) {
      if ((starts >> k & 1) != 0 || cell + k - First == kMaxRun) Start(cell + k);
    }
  }
};

// A function that writes the sixteen one-cell runs of the cells from at to
// out (and may write up to kRunSlack bytes past them).
using OnesWriter = void (*)(std::uint8_t* out, const std::uint16_t* at);

// Sixteen cells from cell, starts their marks. When each starts a run, the
// run in progress ends at cell (no longer than 255 cells, as ever) and
// sixteen runs of one are written at once; when the run in progress cannot
// reach 255 cells in them, only the marked cells are looked at.
template <OnesWriter kOnes>
void Sixteen(RunWriter& runs, int cell, unsigned starts) {
  if (starts == 0xFFFF) {
    runs.Record[0] = static_cast<std::uint8_t>(cell - runs.First);
    kOnes(runs.Record + kRunBytes, Cell(runs.Runs, cell));
    runs.Record += 2 * kGroup * kRunBytes;
    runs.First = cell + 2 * kGroup - 1;
  } else if (cell + 2 * kGroup - runs.First <= kMaxRun) {
    for (; starts != 0; starts &= starts - 1) runs.Start(cell + std::countr_zero(starts));
  } else {
    runs.Capped(cell, starts, 2 * kGroup);
  }
}

template <OnesWriter kOnes>
std::size_t WriteRuns(const CellRuns& cells, std::uint8_t* out) {
  RunWriter runs{cells, out, 0};
  std::memcpy(out + 1, Cell(cells, 0), sizeof(Tile));
  constexpr int kWholeWords = kCells / kWide;  // the last word ends past the board
  for (int word = 0; word < kWholeWords; ++word) {
    const std::uint64_t starts = cells.Starts[static_cast<std::size_t>(word)];
    const int cell = word * kWide;
    if (starts == ~std::uint64_t{0}) {
      // Sixty-four runs of one: the run in progress ends at cell.
      runs.Record[0] = static_cast<std::uint8_t>(cell - runs.First);
      for (int k = 0; k < 4; ++k) kOnes(runs.Record + (1 + 16 * k) * kRunBytes, Cell(cells, cell + 16 * k));
      runs.Record += kWide * kRunBytes;
      runs.First = cell + kWide - 1;
      continue;
    }
    for (int k = 0; k < 4; ++k) Sixteen<kOnes>(runs, cell + 16 * k, starts >> 16 * k & 0xFFFF);
  }
  const std::uint64_t starts = cells.Starts[kWholeWords];
  int cell = kWholeWords * kWide;
  for (; cell + 16 <= kCells; cell += 16) Sixteen<kOnes>(runs, cell, starts >> (cell % kWide) & 0xFFFF);
  runs.Capped(cell, starts >> (cell % kWide), kCells - cell);
  runs.Record[0] = static_cast<std::uint8_t>(kCells - runs.First);
  return static_cast<std::size_t>(runs.Record + kRunBytes - out);
}

// The runs' length from the marks: one run a mark and one for the first
// cell, and each run of n cells stored as (n - 1) / 255 runs more. A word of
// marks spans 64 cells, so only the run that goes on from one marked word to
// the next can be that long.
std::uint32_t RunsLength(const CellRuns& runs) {
  std::uint32_t count = 1;
  int first = 0;  // of the run in progress
  for (int word = 0; word < kWords; ++word) {
    const std::uint64_t starts = runs.Starts[static_cast<std::size_t>(word)];
    if (starts == 0) continue;
    count += static_cast<std::uint32_t>(std::popcount(starts));
    const int run = word * kWide + std::countr_zero(starts) - first;
    if (run > kMaxRun) count += static_cast<std::uint32_t>((run - 1) / kMaxRun);
    first = word * kWide + kWide - 1 - std::countl_zero(starts);
  }
  count += static_cast<std::uint32_t>((kCells - first - 1) / kMaxRun);
  return count * static_cast<std::uint32_t>(kRunBytes);
}

using Gatherer = void (*)(const Board&, CellRuns&);
using StartsFinder = std::uint64_t (*)(const std::uint16_t*);

void GatherScalar(const Board& board, CellRuns& runs) { GatherRows(board, 1, runs); }

// The starts of 64 cells, sixteen at a time.
template <unsigned (*kStarts)(const std::uint16_t*)>
std::uint64_t FourStarts(const std::uint16_t* at) {
  std::uint64_t starts = 0;
  for (int k = 0; k < 4; ++k) starts |= std::uint64_t{kStarts(at + 16 * k)} << 16 * k;
  return starts;
}

template <Gatherer kGather, StartsFinder kStarts>
void Find(const Board& board, CellRuns& runs) {
  kGather(board, runs);
  FinishCells(runs);
  for (int word = 0; word < kWords; ++word) runs.Starts[static_cast<std::size_t>(word)] = kStarts(Cell(runs, word * kWide));
  runs.Starts[kWords - 1] &= ~std::uint64_t{0} >> (kWords * kWide - kCells);  // none past the board
  runs.Bytes = RunsLength(runs);
}

#ifdef __SSE2__
// The same code compiled for AVX2 (all of it inlined here, so it is encoded
// with three operands), with the wide gathering, marking and shuffles.
[[gnu::target("avx2,bmi,popcnt"), gnu::flatten]] void FindAvx2(const Board& board, CellRuns& runs) {
  Find<GatherWide, StartsWide>(board, runs);
}
[[gnu::target("avx2,bmi,popcnt"), gnu::flatten]] std::size_t WriteAvx2(const CellRuns& runs, std::uint8_t* out) {
  return WriteRuns<OnesShuffled>(runs, out);
}
#endif

}  // namespace

void FindCellRuns(const Board& board, CellRuns& runs) {
  switch (UsedVectorLevel()) {
#ifdef __SSE2__
    case VectorLevel::Avx2:
      return FindAvx2(board, runs);
    case VectorLevel::Ssse3:
    case VectorLevel::Sse2:
      return Find<Gather, FourStarts<Starts>>(board, runs);
#endif
    default:
      return Find<GatherScalar, FourStarts<StartsScalar>>(board, runs);
  }
}

std::size_t WriteCellRuns(const CellRuns& runs, std::uint8_t* out) {
  switch (UsedVectorLevel()) {
#ifdef __SSE2__
    case VectorLevel::Avx2:
      return WriteAvx2(runs, out);
    case VectorLevel::Ssse3:
    case VectorLevel::Sse2:
      return WriteRuns<OnesSse2>(runs, out);
#endif
    default:
      return WriteRuns<OnesScalar>(runs, out);
  }
}

}  // namespace yrk
