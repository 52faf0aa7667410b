// Finding a board's cell runs (board_runs.h). Tiles is [x][y], so the cells
// of a row lie a column apart: they are first gathered in stored order (with
// SSE2, eight columns of eight cells loaded and turned into eight rows at
// once), then compared each with the one before, sixteen at a time, into a
// mask of the cells that start a run. The runs are written from the masks:
// sixteen cells that go on with the run in progress cost one test, sixteen
// runs of one cell (most of a busy board) are written at once, with a byte
// shuffle where the processor has one (AVX2, chosen when the program runs).
#include "world/board_runs.h"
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
constexpr int kColumn = kBoardHeight + 2;  // from one x to the next in Tiles
constexpr std::size_t kRunBytes = 3;
constexpr int kMaxRun = 255;
constexpr int kGroup = 8;                        // cells whose starts are one byte of a mask
constexpr int kMasked = (kCells + 15) / 16 * 16;  // cells compared, in whole sixteens
constexpr int kLead = 8;                         // room before the first cell, which keeps sixteens aligned

static_assert(sizeof(Tile) == sizeof(std::uint16_t));

// The playfield's cells in stored order, each its two bytes as a Tile lies
// in memory. The cell before the first is a copy of it (so the first cell
// goes on with the run it opens), and the cells past the last are 0.
struct StoredCells {
  alignas(16) std::array<std::uint16_t, kLead + kMasked> Keys;
  std::uint16_t* Cell(int n) { return &Keys[static_cast<std::size_t>(kLead + n)]; }
  const std::uint16_t* Cell(int n) const { return &Keys[static_cast<std::size_t>(kLead + n)]; }
  void Put(int n, const Tile& tile) { std::memcpy(Cell(n), &tile, sizeof(Tile)); }
  void Finish() {
    *Cell(-1) = *Cell(0);
    std::fill(Cell(kCells), Cell(kMasked), std::uint16_t{0});
  }
};

void GatherRows(const Board& board, int first_row, StoredCells& cells) {
  for (int y = first_row; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) cells.Put((y - 1) * kBoardWidth + x - 1, board.Tiles[x][y]);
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
// The blocks of eight columns that cover a row: the last one overlaps the
// one before it (its cells are written twice, the same both times).
constexpr std::array<int, 8> kBlockX{1, 9, 17, 25, 33, 41, 49, kBoardWidth - 7};
static_assert(kBoardWidth == 60 && kBlockX[6] + 8 > kBlockX[7]);

// Turns eight vectors of eight cells (columns, y down the lanes) into eight
// rows (x along the lanes).
void Transpose(__m128i (&v)[8]) {
  const __m128i a0 = _mm_unpacklo_epi16(v[0], v[1]), a1 = _mm_unpackhi_epi16(v[0], v[1]);
  const __m128i a2 = _mm_unpacklo_epi16(v[2], v[3]), a3 = _mm_unpackhi_epi16(v[2], v[3]);
  const __m128i a4 = _mm_unpacklo_epi16(v[4], v[5]), a5 = _mm_unpackhi_epi16(v[4], v[5]);
  const __m128i a6 = _mm_unpacklo_epi16(v[6], v[7]), a7 = _mm_unpackhi_epi16(v[6], v[7]);
  const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
  const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
  const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
  const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
  v[0] = _mm_unpacklo_epi64(b0, b4);
  v[1] = _mm_unpackhi_epi64(b0, b4);
  v[2] = _mm_unpacklo_epi64(b1, b5);
  v[3] = _mm_unpackhi_epi64(b1, b5);
  v[4] = _mm_unpacklo_epi64(b2, b6);
  v[5] = _mm_unpackhi_epi64(b2, b6);
  v[6] = _mm_unpacklo_epi64(b3, b7);
  v[7] = _mm_unpackhi_epi64(b3, b7);
}

void Gather(const Board& board, StoredCells& cells) {
  const auto* tiles = reinterpret_cast<const std::uint8_t*>(board.Tiles);
  int y = 1;
  for (; y + 7 <= kBoardHeight; y += 8) {
    for (const int x : kBlockX) {
      __m128i v[8];
      for (int k = 0; k < 8; ++k) {
        const std::size_t at = sizeof(Tile) * static_cast<std::size_t>((x + k) * kColumn + y);
        v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tiles + at));
      }
      Transpose(v);
      for (int k = 0; k < 8; ++k) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells.Cell((y + k - 1) * kBoardWidth + x - 1)),
                         v[k]);
      }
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

// Gather with 256-bit vectors: a load takes sixteen cells of a column, and
// each lane is turned as Transpose turns a vector; two bands of sixteen
// rows (1..16 and 10..25, written twice where they overlap) cover the board.
[[gnu::target("avx2")]] void GatherWide(const Board& board, StoredCells& cells) {
  const auto* tiles = reinterpret_cast<const std::uint8_t*>(board.Tiles);
  for (const int y : {1, kBoardHeight - 15}) {
    for (const int x : kBlockX) {
      __m256i v[8];
      for (int k = 0; k < 8; ++k) {
        const std::size_t at = sizeof(Tile) * static_cast<std::size_t>((x + k) * kColumn + y);
        v[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tiles + at));
      }
      const __m256i a0 = _mm256_unpacklo_epi16(v[0], v[1]), a1 = _mm256_unpackhi_epi16(v[0], v[1]);
      const __m256i a2 = _mm256_unpacklo_epi16(v[2], v[3]), a3 = _mm256_unpackhi_epi16(v[2], v[3]);
      const __m256i a4 = _mm256_unpacklo_epi16(v[4], v[5]), a5 = _mm256_unpackhi_epi16(v[4], v[5]);
      const __m256i a6 = _mm256_unpacklo_epi16(v[6], v[7]), a7 = _mm256_unpackhi_epi16(v[6], v[7]);
      const __m256i b0 = _mm256_unpacklo_epi32(a0, a2), b1 = _mm256_unpackhi_epi32(a0, a2);
      const __m256i b2 = _mm256_unpacklo_epi32(a1, a3), b3 = _mm256_unpackhi_epi32(a1, a3);
      const __m256i b4 = _mm256_unpacklo_epi32(a4, a6), b5 = _mm256_unpackhi_epi32(a4, a6);
      const __m256i b6 = _mm256_unpacklo_epi32(a5, a7), b7 = _mm256_unpackhi_epi32(a5, a7);
      const __m256i rows[8] = {
          _mm256_unpacklo_epi64(b0, b4), _mm256_unpackhi_epi64(b0, b4), _mm256_unpacklo_epi64(b1, b5),
          _mm256_unpackhi_epi64(b1, b5), _mm256_unpacklo_epi64(b2, b6), _mm256_unpackhi_epi64(b2, b6),
          _mm256_unpacklo_epi64(b3, b7), _mm256_unpackhi_epi64(b3, b7),
      };
      for (int k = 0; k < 8; ++k) {
        auto* upper = reinterpret_cast<__m128i*>(cells.Cell((y + k - 1) * kBoardWidth + x - 1));
        auto* lower = reinterpret_cast<__m128i*>(cells.Cell((y + k + 7) * kBoardWidth + x - 1));
        _mm_storeu_si128(upper, _mm256_castsi256_si128(rows[k]));
        _mm_storeu_si128(lower, _mm256_extracti128_si256(rows[k], 1));
      }
    }
  }
}
#endif

// Where the writing stands: the record of the run in progress, whose count
// is written when it ends, and the run's first cell. The run in progress is
// never longer than 255 cells: a cell that would make it 256 starts a new one.
struct RunWriter {
  const StoredCells& Cells;
  std::uint8_t* Record;
  int First;

  void Start(int cell) {
    Record[0] = static_cast<std::uint8_t>(cell - First);
    Record += kRunBytes;
    std::memcpy(Record + 1, Cells.Cell(cell), sizeof(Tile));
    First = cell;
  }
  // Cells cell .. cell+n-1, starts their mask, one at a time.
  void Capped(int cell, unsigned starts, int n) {
    for (int k = 0; k < n; ++k) {
      if ((starts >> k & 1) != 0 || cell + k - First == kMaxRun) Start(cell + k);
    }
  }
};

// A function that writes the sixteen one-cell runs of the cells from at to
// out (and may write up to kRunSlack bytes past them).
using OnesWriter = void (*)(std::uint8_t* out, const std::uint16_t* at);

// Sixteen cells from cell, starts their mask. When each starts a run, the
// run in progress ends at cell (no longer than 255 cells, as ever) and
// sixteen runs of one are written at once; when the run in progress cannot
// reach 255 cells in them, only the cells of the mask are looked at.
template <OnesWriter kOnes>
void Sixteen(RunWriter& runs, int cell, unsigned starts) {
  if (starts == 0xFFFF) {
    runs.Record[0] = static_cast<std::uint8_t>(cell - runs.First);
    kOnes(runs.Record + kRunBytes, runs.Cells.Cell(cell));
    runs.Record += 2 * kGroup * kRunBytes;
    runs.First = cell + 2 * kGroup - 1;
  } else if (cell + 2 * kGroup - runs.First <= kMaxRun) {
    for (; starts != 0; starts &= starts - 1) runs.Start(cell + std::countr_zero(starts));
  } else {
    runs.Capped(cell, starts, 2 * kGroup);
  }
}

template <unsigned (*kStarts)(const std::uint16_t*), OnesWriter kOnes>
std::size_t WriteRuns(StoredCells& cells, std::uint8_t* out) {
  cells.Finish();
  RunWriter runs{cells, out, 0};
  std::memcpy(out + 1, cells.Cell(0), sizeof(Tile));
  constexpr int kLast = kMasked - 2 * kGroup;  // the last sixteen, which end past the board
  constexpr int kWide = 4 * 2 * kGroup;        // 64 cells: four sixteens looked at together
  int cell = 0;
  for (; cell + kWide <= kLast; cell += kWide) {
    std::uint64_t starts = 0;
    for (int k = 0; k < 4; ++k) starts |= std::uint64_t{kStarts(cells.Cell(cell + 16 * k))} << 16 * k;
    if (starts == ~std::uint64_t{0}) {
      // Sixty-four runs of one: the run in progress ends at cell.
      runs.Record[0] = static_cast<std::uint8_t>(cell - runs.First);
      for (int k = 0; k < 4; ++k) kOnes(runs.Record + (1 + 16 * k) * kRunBytes, cells.Cell(cell + 16 * k));
      runs.Record += kWide * kRunBytes;
      runs.First = cell + kWide - 1;
      continue;
    }
    for (int k = 0; k < 4; ++k) Sixteen<kOnes>(runs, cell + 16 * k, starts >> 16 * k & 0xFFFF);
  }
  for (; cell < kLast; cell += 2 * kGroup) Sixteen<kOnes>(runs, cell, kStarts(cells.Cell(cell)));
  runs.Capped(kLast, kStarts(cells.Cell(kLast)), kCells - kLast);
  runs.Record[0] = static_cast<std::uint8_t>(kCells - runs.First);
  return static_cast<std::size_t>(runs.Record + kRunBytes - out);
}

#ifdef __SSE2__
std::size_t WriteSse2(const Board& board, std::uint8_t* out) {
  StoredCells cells;
  Gather(board, cells);
  return WriteRuns<Starts, OnesSse2>(cells, out);
}

// The same code compiled for AVX2 (all of it inlined here, so it is encoded
// with three operands) and writing runs of one with the shuffle.
[[gnu::target("avx2"), gnu::flatten]] std::size_t WriteAvx2(const Board& board, std::uint8_t* out) {
  StoredCells cells;
  GatherWide(board, cells);
  return WriteRuns<Starts, OnesShuffled>(cells, out);
}

#endif

std::size_t WriteScalar(const Board& board, std::uint8_t* out) {
  StoredCells cells;
  GatherRows(board, 1, cells);
  return WriteRuns<StartsScalar, OnesScalar>(cells, out);
}

}  // namespace

std::size_t WriteCellRuns(const Board& board, std::uint8_t* out) {
  switch (UsedVectorLevel()) {
#ifdef __SSE2__
    case VectorLevel::Avx2:
      return WriteAvx2(board, out);
    case VectorLevel::Sse2:
      return WriteSse2(board, out);
#endif
    default:
      return WriteScalar(board, out);
  }
}

}  // namespace yrk
