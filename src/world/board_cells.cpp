#include "world/board_cells.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <tmmintrin.h>
#define YRK_SHUFFLE_DISPATCH 1
#endif

namespace yrk {
namespace {

// The runs go into a row-major copy of the playfield first, where a run's
// cells lie side by side, and the copy is then turned into the board's
// columns (Tiles is [x][y]) eight cells by eight. Written straight into the
// columns, each cell would be a store of its own, 54 bytes from the last.

constexpr int kCellCount = kBoardWidth * kBoardHeight;
constexpr std::ptrdiff_t kRunBytes = 3;
constexpr int kRunBlock = 16;
constexpr std::ptrdiff_t kRunBlockBytes = kRunBlock * kRunBytes;
constexpr int kFillWidth = 8;  // the cells of one wide store

static_assert(sizeof(Tile) == 2 && offsetof(Tile, Element) == 0 && offsetof(Tile, Colour) == 1);

// The playfield x fastest, with room for a fill's last store to run past
// the last cell.
struct RowMajorCells {
  alignas(16) std::array<Tile, kCellCount + kFillWidth> Cells;
};

// Element numbers as a board is read: one past the table is a TIGER.
constexpr std::array<std::uint8_t, 256> kReadElement = [] {
  std::array<std::uint8_t, 256> table{};
  for (int e = 0; e < 256; ++e)
    table[static_cast<std::size_t>(e)] = static_cast<std::uint8_t>(e < kElementCount ? e : TIGER);
  return table;
}();

// Whether the 16 runs at at are one cell each of an element in the table, so
// that each run's last two bytes are its cell as it lies in memory.
#ifdef __SSE2__
inline bool PlainRunBlock(const std::uint8_t* at) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
  const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 32));
  // Counts sit at lanes 0, 3 .. 15 of the first third, 2 .. 14 of the second
  // and 1 .. 13 of the third; the elements one lane on, so the same three
  // masks pick them from the next third round.
  const __m128i mask_a = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1);
  const __m128i mask_b = _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0);
  const __m128i mask_c = _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0);
  const __m128i counts = _mm_or_si128(_mm_or_si128(_mm_and_si128(first, mask_a), _mm_and_si128(second, mask_b)),
                                      _mm_and_si128(third, mask_c));
  const __m128i elements = _mm_or_si128(_mm_or_si128(_mm_and_si128(first, mask_c), _mm_and_si128(second, mask_a)),
                                        _mm_and_si128(third, mask_b));
  const __m128i last_element = _mm_set1_epi8(static_cast<char>(kElementCount - 1));
  const __m128i ones = _mm_cmpeq_epi8(counts, _mm_set1_epi8(1));
  const __m128i known = _mm_cmpeq_epi8(_mm_max_epu8(elements, last_element), last_element);
  return _mm_movemask_epi8(_mm_and_si128(ones, known)) == 0xFFFF;
}
#else
inline bool PlainRunBlock(const std::uint8_t* at) {
  bool plain = true;
  for (int k = 0; k < kRunBlock; ++k) plain &= (at[k * kRunBytes] == 1) & (at[k * kRunBytes + 1] < kElementCount);
  return plain;
}
#endif

// The cells of 16 plain runs (PlainRunBlock), side by side.
struct CopyEachRun {
  void operator()(const std::uint8_t* at, Tile* cells) const {
    for (int k = 0; k < kRunBlock; ++k) std::memcpy(&cells[k], at + k * kRunBytes + 1, sizeof(Tile));
  }
};

#ifdef YRK_SHUFFLE_DISPATCH
// The same with byte shuffles: each half of the cells is picked from the two
// thirds of the runs that hold it.
struct ShuffleRuns {
  __attribute__((target("ssse3"))) void operator()(const std::uint8_t* at, Tile* cells) const {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
    const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 32));
    const __m128i low = _mm_or_si128(
        _mm_shuffle_epi8(first, _mm_setr_epi8(1, 2, 4, 5, 7, 8, 10, 11, 13, 14, -1, -1, -1, -1, -1, -1)),
        _mm_shuffle_epi8(second, _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 3, 4, 6, 7)));
    const __m128i high = _mm_or_si128(
        _mm_shuffle_epi8(second, _mm_setr_epi8(9, 10, 12, 13, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
        _mm_shuffle_epi8(third, _mm_setr_epi8(-1, -1, -1, -1, -1, 0, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + 8), high);
  }
};
#endif

// Writes tile to the count cells at to (count >= 1), and perhaps to as many
// as kFillWidth - 1 cells past them: those are written again by the runs
// that follow, or lie in the room past the last cell.
inline void FillRun(Tile* to, Tile tile, int count) {
  *to = tile;
  if (count == 1) return;
#ifdef __SSE2__
  const __m128i wide = _mm_set1_epi16(static_cast<short>(tile.Element | tile.Colour << 8));
  for (int k = 0; k < count; k += kFillWidth) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), wide);
#else
  std::fill(to + 1, to + count, tile);
#endif
}

// Reads runs into cells (row-major) until the last cell is written or, when
// checked, the bytes end; returns the cells written. Unchecked, the caller
// has made sure that a run for every cell is at hand: each run read covers
// a cell, so none is read past the bytes.
template <bool kChecked, typename CopyBlock>
inline __attribute__((always_inline)) int ReadRuns(const std::uint8_t*& run, const std::uint8_t* end, Tile* cells,
                                                   CopyBlock copy_block) {
  const std::uint8_t* at = run;
  int n = 0;
  while (n < kCellCount) {
    // Sixteen plain runs at once while sixteen cells remain (a busy board).
    while (kCellCount - n >= kRunBlock && (!kChecked || end - at >= kRunBlockBytes) && PlainRunBlock(at)) {
      copy_block(at, cells + n);
      n += kRunBlock;
      at += kRunBlockBytes;
    }
    if (n == kCellCount || (kChecked && end - at < kRunBytes)) break;
    const int count = std::min(at[0] == 0 ? 256 : int{at[0]}, kCellCount - n);
    FillRun(cells + n, Tile{kReadElement[at[1]], at[2]}, count);
    n += count;
    at += kRunBytes;
  }
  run = at;
  return n;
}

template <typename CopyBlock>
inline __attribute__((always_inline)) int ReadAllRuns(const std::uint8_t*& run, const std::uint8_t* end, Tile* cells,
                                                      CopyBlock copy_block) {
  if (end - run >= kRunBytes * kCellCount) return ReadRuns<false>(run, end, cells, copy_block);
  return ReadRuns<true>(run, end, cells, copy_block);
}

#ifdef YRK_SHUFFLE_DISPATCH
__attribute__((target("ssse3"))) int ReadAllRunsShuffled(const std::uint8_t*& run, const std::uint8_t* end,
                                                          Tile* cells) {
  return ReadAllRuns(run, end, cells, ShuffleRuns{});
}
// Asked once, before main: whether this processor has the byte shuffle.
const bool kHasShuffle = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();
#endif

int ReadAllRunsHere(const std::uint8_t*& run, const std::uint8_t* end, Tile* cells) {
#ifdef YRK_SHUFFLE_DISPATCH
  if (kHasShuffle) return ReadAllRunsShuffled(run, end, cells);
#endif
  return ReadAllRuns(run, end, cells, CopyEachRun{});
}

// From the row-major cells into the board's columns.
#ifdef __SSE2__
// Turns the 8 x 8 cells from row y0 (0-based) and column x0 into the columns
// x0 .. x0 + columns - 1 of rows y0 .. y0 + 7. The rows are 16-byte loads:
// in the last block of a row its columns past the last are the next row's
// first ones, and are not stored.
void TurnBlock(const Tile* cells, int y0, int x0, int columns, Board& board) {
  __m128i row[8];
  for (int r = 0; r < 8; ++r)
    row[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + (y0 + r) * kBoardWidth + x0));
  // Pairs of rows, then fours, then eights: after the last step vector k
  // holds column k.
  __m128i pairs[8], fours[8], column[8];
  for (int r = 0; r < 4; ++r) {
    pairs[2 * r] = _mm_unpacklo_epi16(row[2 * r], row[2 * r + 1]);
    pairs[2 * r + 1] = _mm_unpackhi_epi16(row[2 * r], row[2 * r + 1]);
  }
  for (int h = 0; h < 2; ++h) {
    for (int q = 0; q < 2; ++q) {
      fours[4 * h + 2 * q] = _mm_unpacklo_epi32(pairs[4 * h + q], pairs[4 * h + q + 2]);
      fours[4 * h + 2 * q + 1] = _mm_unpackhi_epi32(pairs[4 * h + q], pairs[4 * h + q + 2]);
    }
  }
  for (int k = 0; k < 4; ++k) {
    column[2 * k] = _mm_unpacklo_epi64(fours[k], fours[k + 4]);
    column[2 * k + 1] = _mm_unpackhi_epi64(fours[k], fours[k + 4]);
  }
  for (int k = 0; k < columns; ++k)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&board.Tiles[1 + x0 + k][1 + y0]), column[k]);
}

void TurnIntoColumns(const Tile* cells, Board& board) {
  constexpr int kWholeBands = kBoardHeight / 8;
  constexpr int kLastBlockColumns = kBoardWidth % 8;
  static_assert(kLastBlockColumns > 0 && kWholeBands * 8 < kBoardHeight);
  for (int band = 0; band < kWholeBands; ++band) {
    for (int x0 = 0; x0 + 8 <= kBoardWidth; x0 += 8) TurnBlock(cells, 8 * band, x0, 8, board);
    TurnBlock(cells, 8 * band, kBoardWidth - kLastBlockColumns, kLastBlockColumns, board);
  }
  for (int y = kWholeBands * 8; y < kBoardHeight; ++y) {
    for (int x = 0; x < kBoardWidth; ++x) board.Tiles[1 + x][1 + y] = cells[y * kBoardWidth + x];
  }
}
#else
void TurnIntoColumns(const Tile* cells, Board& board) {
  for (int y = 0; y < kBoardHeight; ++y) {
    for (int x = 0; x < kBoardWidth; ++x) board.Tiles[1 + x][1 + y] = cells[y * kBoardWidth + x];
  }
}
#endif

}  // namespace

bool DecodeCells(ByteCursor& in, Board& board) {
  RowMajorCells rows;
  const std::uint8_t* at = in.Bytes + in.Pos;
  const int written = ReadAllRunsHere(at, in.Bytes + in.Len, rows.Cells.data());
  std::fill(rows.Cells.begin() + written, rows.Cells.begin() + kCellCount, Tile{});
  TurnIntoColumns(rows.Cells.data(), board);
  in.Pos = static_cast<std::size_t>(at - in.Bytes);
  return written == kCellCount;
}

}  // namespace yrk
