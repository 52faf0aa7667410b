#include "world/board_cells.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "world/cell_columns.h"
#include "world/vector_level.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef YRK_VECTOR_DISPATCH
#include <immintrin.h>
#endif

namespace yrk {
namespace {

// The runs go into a row-major copy of the playfield first, where a run's
// cells lie side by side, and the copy is then turned into the board's
// columns (cell_columns.h). Written straight into the columns, each cell
// would be a store of its own, 54 bytes from the last.

constexpr int kCellCount = kBoardWidth * kBoardHeight;
constexpr std::ptrdiff_t kRunBytes = 3;
constexpr int kRunBlock = 16;  // runs a block: 48 bytes, three vectors
constexpr std::ptrdiff_t kRunBlockBytes = kRunBlock * kRunBytes;
constexpr int kFillWidth = 8;  // the cells of one vector store

using Cell = CellBytes;

// The playfield x fastest, with room for a fill's last store to run past
// the last cell. Cells rather than tiles, whose default values would have
// it cleared at every decode only to be written over.
struct RowMajorCells {
  alignas(16) std::array<Cell, kCellCount + kFillWidth> Cells;
};

// Element numbers as a board is read: one past the table is a TIGER.
constexpr std::array<std::uint8_t, 256> kReadElement = [] {
  std::array<std::uint8_t, 256> table{};
  for (int e = 0; e < 256; ++e)
    table[static_cast<std::size_t>(e)] = static_cast<std::uint8_t>(e < kElementCount ? e : TIGER);
  return table;
}();

#ifdef __SSE2__
// A block of runs is plain when each run is one cell of an element in the
// table: its last two bytes are then its cell as it lies in memory. Each of
// the block's three 16-byte thirds is tested at once: a byte xor the plain
// pattern (1 at a count, else 0) is at most the limit (0 at a count, the
// last element at an element, 255 at a colour) in a plain block, and the
// excess over the limit is 0 in every byte.
struct PlainTest {
  alignas(16) std::uint8_t Pattern[3][16];
  alignas(16) std::uint8_t Limit[3][16];
};
constexpr PlainTest kPlainTest = [] {
  PlainTest test{};
  for (int third = 0; third < 3; ++third) {
    for (int lane = 0; lane < 16; ++lane) {
      const int role = (16 * third + lane) % kRunBytes;  // 0 count, 1 element, 2 colour
      test.Pattern[third][lane] = role == 0 ? 1 : 0;
      test.Limit[third][lane] = role == 0 ? 0 : role == 1 ? kElementCount - 1 : 255;
    }
  }
  return test;
}();

inline __m128i Load(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }
inline __m128i Aligned(const void* at) { return _mm_load_si128(static_cast<const __m128i*>(at)); }

// The excess of a block's third over the plain limit.
inline __m128i Excess(const std::uint8_t* at, int third) {
  return _mm_subs_epu8(_mm_xor_si128(Load(at + 16 * third), Aligned(kPlainTest.Pattern[third])),
                       Aligned(kPlainTest.Limit[third]));
}

inline bool PlainRunBlock(const std::uint8_t* at) {
  const __m128i excess = _mm_or_si128(_mm_or_si128(Excess(at, 0), Excess(at, 1)), Excess(at, 2));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(excess, _mm_setzero_si128())) == 0xFFFF;
}
#else
inline bool PlainRunBlock(const std::uint8_t* at) {
  bool plain = true;
  for (int k = 0; k < kRunBlock; ++k)
    plain &= (at[k * kRunBytes] == 1) & (at[k * kRunBytes + 1] < kElementCount);
  return plain;
}
#endif

// The ways to copy plain runs, each with its widest step (kWideRuns runs at
// a time, or none) and a step of one block.

// A run's cell at a time.
struct CopyEachRun {
  static constexpr int kWideRuns = 0;
  static bool Wide(const std::uint8_t*, Cell*) { return false; }
  static void Block(const std::uint8_t* at, Cell* cells) {
    for (int k = 0; k < kRunBlock; ++k) std::memcpy(&cells[k], at + k * kRunBytes + 1, sizeof(Cell));
  }
};

#ifdef YRK_VECTOR_DISPATCH
// Where each third's cell bytes go in the two halves of a block's cells:
// the first half from the first and second thirds, the second half from the
// second and third (-1: none from this third).
struct BlockShuffle {
  alignas(16) std::int8_t FirstHalf[2][16];
  alignas(16) std::int8_t SecondHalf[2][16];
};
constexpr BlockShuffle kBlockShuffle = [] {
  BlockShuffle shuffle{};
  for (int lane = 0; lane < 16; ++lane) {
    for (int half = 0; half < 2; ++half) {
      // Cell c of the block is bytes 3c + 1 and 3c + 2 of its runs.
      const int cell = 8 * half + lane / 2;
      const int byte = kRunBytes * cell + 1 + lane % 2;
      const int from = byte / 16;  // its third
      auto& to = half == 0 ? shuffle.FirstHalf : shuffle.SecondHalf;
      to[0][lane] = static_cast<std::int8_t>(from == half ? byte % 16 : -1);
      to[1][lane] = static_cast<std::int8_t>(from == half + 1 ? byte % 16 : -1);
    }
  }
  return shuffle;
}();

// A block with byte shuffles.
struct ShuffleRuns {
  static constexpr int kWideRuns = 0;
  static bool Wide(const std::uint8_t*, Cell*) { return false; }
  __attribute__((target("ssse3"))) static void Block(const std::uint8_t* at, Cell* cells) {
    const __m128i second = Load(at + 16);
    const __m128i first_half = _mm_or_si128(_mm_shuffle_epi8(Load(at), Aligned(kBlockShuffle.FirstHalf[0])),
                                            _mm_shuffle_epi8(second, Aligned(kBlockShuffle.FirstHalf[1])));
    const __m128i second_half =
        _mm_or_si128(_mm_shuffle_epi8(second, Aligned(kBlockShuffle.SecondHalf[0])),
                     _mm_shuffle_epi8(Load(at + 32), Aligned(kBlockShuffle.SecondHalf[1])));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells), first_half);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + 8), second_half);
  }
};

// And two blocks at once in wide vectors, each half holding one block as
// the narrow steps take it.
struct ShuffleWideRuns : ShuffleRuns {
  static constexpr int kWideRuns = 2 * kRunBlock;

  // Copies the two blocks at at when they are plain; false (nothing
  // written) when they are not.
  __attribute__((target("avx2"))) static bool Wide(const std::uint8_t* at, Cell* cells) {
    __m256i third[3];
    __m256i excess = _mm256_setzero_si256();
    for (int k = 0; k < 3; ++k) {
      third[k] = _mm256_inserti128_si256(_mm256_castsi128_si256(Load(at + 16 * k)),
                                         Load(at + kRunBlockBytes + 16 * k), 1);
      excess =
          _mm256_or_si256(excess, _mm256_subs_epu8(_mm256_xor_si256(third[k], Both(kPlainTest.Pattern[k])),
                                                   Both(kPlainTest.Limit[k])));
    }
    if (!_mm256_testz_si256(excess, excess)) return false;
    const __m256i first_halves =
        _mm256_or_si256(_mm256_shuffle_epi8(third[0], Both(kBlockShuffle.FirstHalf[0])),
                        _mm256_shuffle_epi8(third[1], Both(kBlockShuffle.FirstHalf[1])));
    const __m256i second_halves =
        _mm256_or_si256(_mm256_shuffle_epi8(third[1], Both(kBlockShuffle.SecondHalf[0])),
                        _mm256_shuffle_epi8(third[2], Both(kBlockShuffle.SecondHalf[1])));
    // Each holds a half of both blocks: put each block's halves together.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells),
                        _mm256_permute2x128_si256(first_halves, second_halves, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells + kRunBlock),
                        _mm256_permute2x128_si256(first_halves, second_halves, 0x31));
    return true;
  }

 private:
  __attribute__((target("avx2"))) static __m256i Both(const void* half) {
    return _mm256_broadcastsi128_si256(Aligned(half));
  }
};
#endif

// Writes cell to the count cells at to (count >= 1), and perhaps to as many
// as kFillWidth - 1 cells past them: those are written again by the runs
// that follow, or lie in the room past the last cell.
inline void FillRun(Cell* to, Cell cell, int count) {
  *to = cell;
  if (count == 1) return;
#ifdef __SSE2__
  const __m128i wide = _mm_set1_epi16(static_cast<short>(cell));
  for (int k = 0; k < count; k += kFillWidth) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), wide);
#else
  std::fill(to + 1, to + count, cell);
#endif
}

// Reads runs into cells (row-major) until the last cell is written or, when
// checked, the bytes end; returns the cells written. Unchecked, the caller
// has made sure that a run for every cell is at hand: each run read covers
// a cell, so none is read past the bytes. Plain runs are taken many at once
// where a one-cell run starts them.
template <bool kChecked, typename Copy>
inline __attribute__((always_inline)) int ReadRuns(const std::uint8_t*& run, const std::uint8_t* end,
                                                   Cell* cells) {
  const std::uint8_t* at = run;
  int n = 0;
  while (n < kCellCount && (!kChecked || end - at >= kRunBytes)) {
    if (at[0] == 1) {
      if constexpr (Copy::kWideRuns > 0) {
        constexpr int kWide = Copy::kWideRuns;
        while (kCellCount - n >= kWide && (!kChecked || end - at >= kWide * kRunBytes) &&
               Copy::Wide(at, cells + n)) {
          n += kWide;
          at += kWide * kRunBytes;
        }
      }
      while (kCellCount - n >= kRunBlock && (!kChecked || end - at >= kRunBlockBytes) && PlainRunBlock(at)) {
        Copy::Block(at, cells + n);
        n += kRunBlock;
        at += kRunBlockBytes;
      }
      if (n == kCellCount || (kChecked && end - at < kRunBytes)) break;
    }
    const int count = std::min(at[0] == 0 ? 256 : int{at[0]}, kCellCount - n);
    FillRun(cells + n, CellOf(Tile{kReadElement[at[1]], at[2]}), count);
    n += count;
    at += kRunBytes;
  }
  run = at;
  return n;
}

template <typename Copy>
inline __attribute__((always_inline)) int ReadAllRuns(const std::uint8_t*& run, const std::uint8_t* end,
                                                      Cell* cells) {
  if (end - run >= kRunBytes * kCellCount) return ReadRuns<false, Copy>(run, end, cells);
  return ReadRuns<true, Copy>(run, end, cells);
}

#ifdef YRK_VECTOR_DISPATCH
__attribute__((target("ssse3"))) int ReadAllRunsShuffled(const std::uint8_t*& run, const std::uint8_t* end,
                                                         Cell* cells) {
  return ReadAllRuns<ShuffleRuns>(run, end, cells);
}
__attribute__((target("avx2"))) int ReadAllRunsWide(const std::uint8_t*& run, const std::uint8_t* end,
                                                    Cell* cells) {
  return ReadAllRuns<ShuffleWideRuns>(run, end, cells);
}
#endif

int ReadAllRunsHere(const std::uint8_t*& run, const std::uint8_t* end, Cell* cells) {
#ifdef YRK_VECTOR_DISPATCH
  const VectorLevel level = UsedVectorLevel();
  if (level == VectorLevel::Avx2) return ReadAllRunsWide(run, end, cells);
  if (level == VectorLevel::Ssse3) return ReadAllRunsShuffled(run, end, cells);
#endif
  return ReadAllRuns<CopyEachRun>(run, end, cells);
}

}  // namespace

bool DecodeCells(ByteCursor& in, Board& board) {
  RowMajorCells rows;
  const std::uint8_t* at = in.Bytes + in.Pos;
  const int written = ReadAllRunsHere(at, in.Bytes + in.Len, rows.Cells.data());
  std::fill(rows.Cells.begin() + written, rows.Cells.begin() + kCellCount, CellOf(Tile{}));
  CopyIntoColumns(rows.Cells.data(), board);
  in.Pos = static_cast<std::size_t>(at - in.Bytes);
  return written == kCellCount;
}

}  // namespace yrk
