#include "world/cell_columns.h"

#include <cstddef>

#include "world/vector_level.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef YRK_VECTOR_DISPATCH
#include <immintrin.h>
#endif

namespace yrk {
namespace {

static_assert(sizeof(Tile) == sizeof(CellBytes) && offsetof(Tile, Element) == 0 && offsetof(Tile, Colour) == 1);

constexpr int kBlock = 8;                        // cells a side of a block turned at once
constexpr int kBands = kBoardHeight / kBlock;    // whole bands of rows; the rows left go one by one
static_assert(kBands * kBlock < kBoardHeight);

Tile* Column(Board& board, int x, int y) { return &board.Tiles[1 + x][1 + y]; }

// The rows below the last whole band, a cell at a time.
void CopyLastRows(const CellBytes* cells, Board& board) {
  for (int y = kBands * kBlock; y < kBoardHeight; ++y) {
    for (int x = 0; x < kBoardWidth; ++x) *Column(board, x, y) = TileOf(cells[y * kBoardWidth + x]);
  }
}

#ifdef __SSE2__
// The 8 x 8 cells of rows y0 .. y0 + 7 and columns x0 .. x0 + 7 turned in
// registers: pairs of rows, then fours, then eights, after which vector k
// holds column x0 + k. Only the first `columns` are stored: in the last block
// of a row the columns past the last are the next row's first cells.
// Always inlined, so also into the wide form's function, whose vectors it
// then holds in the wide registers of that function's target: the warning
// that passing wide vectors would change the calling convention does not
// apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <typename Vector, typename Unpack>
inline __attribute__((always_inline)) void TurnRows(Vector (&v)[kBlock], Unpack unpack) {
  Vector pairs[kBlock], fours[kBlock];
  for (int r = 0; r < 4; ++r) {
    pairs[2 * r] = unpack.Lo16(v[2 * r], v[2 * r + 1]);
    pairs[2 * r + 1] = unpack.Hi16(v[2 * r], v[2 * r + 1]);
  }
  for (int h = 0; h < 2; ++h) {
    for (int q = 0; q < 2; ++q) {
      fours[4 * h + 2 * q] = unpack.Lo32(pairs[4 * h + q], pairs[4 * h + q + 2]);
      fours[4 * h + 2 * q + 1] = unpack.Hi32(pairs[4 * h + q], pairs[4 * h + q + 2]);
    }
  }
  for (int k = 0; k < 4; ++k) {
    v[2 * k] = unpack.Lo64(fours[k], fours[k + 4]);
    v[2 * k + 1] = unpack.Hi64(fours[k], fours[k + 4]);
  }
}
#pragma GCC diagnostic pop

struct Unpack128 {
  static __m128i Lo16(__m128i a, __m128i b) { return _mm_unpacklo_epi16(a, b); }
  static __m128i Hi16(__m128i a, __m128i b) { return _mm_unpackhi_epi16(a, b); }
  static __m128i Lo32(__m128i a, __m128i b) { return _mm_unpacklo_epi32(a, b); }
  static __m128i Hi32(__m128i a, __m128i b) { return _mm_unpackhi_epi32(a, b); }
  static __m128i Lo64(__m128i a, __m128i b) { return _mm_unpacklo_epi64(a, b); }
  static __m128i Hi64(__m128i a, __m128i b) { return _mm_unpackhi_epi64(a, b); }
};

inline __attribute__((always_inline)) void TurnBlock(const CellBytes* cells, int y0, int x0, int columns,
                                                     Board& board) {
  __m128i v[kBlock];
  for (int r = 0; r < kBlock; ++r)
    v[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + (y0 + r) * kBoardWidth + x0));
  TurnRows(v, Unpack128{});
  for (int k = 0; k < columns; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(Column(board, x0 + k, y0)), v[k]);
}

inline __attribute__((always_inline)) void CopyBands(const CellBytes* cells, Board& board) {
  constexpr int kLastColumns = kBoardWidth % kBlock;
  static_assert(kLastColumns > 0);
  for (int band = 0; band < kBands; ++band) {
    for (int x0 = 0; x0 + kBlock <= kBoardWidth; x0 += kBlock) TurnBlock(cells, kBlock * band, x0, kBlock, board);
    TurnBlock(cells, kBlock * band, kBoardWidth - kLastColumns, kLastColumns, board);
  }
}
#endif

#ifdef YRK_VECTOR_DISPATCH
struct Unpack256 {
  __attribute__((target("avx2"))) static __m256i Lo16(__m256i a, __m256i b) { return _mm256_unpacklo_epi16(a, b); }
  __attribute__((target("avx2"))) static __m256i Hi16(__m256i a, __m256i b) { return _mm256_unpackhi_epi16(a, b); }
  __attribute__((target("avx2"))) static __m256i Lo32(__m256i a, __m256i b) { return _mm256_unpacklo_epi32(a, b); }
  __attribute__((target("avx2"))) static __m256i Hi32(__m256i a, __m256i b) { return _mm256_unpackhi_epi32(a, b); }
  __attribute__((target("avx2"))) static __m256i Lo64(__m256i a, __m256i b) { return _mm256_unpacklo_epi64(a, b); }
  __attribute__((target("avx2"))) static __m256i Hi64(__m256i a, __m256i b) { return _mm256_unpackhi_epi64(a, b); }
};

// Two blocks side by side, x0 .. x0 + 7 and x0 + 8 .. x0 + 15, in the two
// halves of wide vectors (each half is turned on its own); of the second
// block only `columns` are stored.
__attribute__((target("avx2"), always_inline)) inline void TurnWideBlock(const CellBytes* cells, int y0, int x0,
                                                                         int columns, Board& board) {
  __m256i v[kBlock];
  for (int r = 0; r < kBlock; ++r)
    v[r] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + (y0 + r) * kBoardWidth + x0));
  TurnRows(v, Unpack256{});
  for (int k = 0; k < kBlock; ++k)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Column(board, x0 + k, y0)), _mm256_castsi256_si128(v[k]));
  for (int k = 0; k < columns; ++k) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Column(board, x0 + kBlock + k, y0)),
                     _mm256_extracti128_si256(v[k], 1));
  }
}

__attribute__((target("avx2"))) void CopyBandsWide(const CellBytes* cells, Board& board) {
  constexpr int kWide = 2 * kBlock;
  constexpr int kLastColumns = kBoardWidth % kWide - kBlock;  // of the last wide block's second half
  static_assert(kLastColumns > 0 && kLastColumns <= kBlock);
  for (int band = 0; band < kBands; ++band) {
    for (int x0 = 0; x0 + kWide <= kBoardWidth; x0 += kWide) TurnWideBlock(cells, kBlock * band, x0, kBlock, board);
    TurnWideBlock(cells, kBlock * band, kBoardWidth - kBlock - kLastColumns, kLastColumns, board);
  }
}
#endif

}  // namespace

void CopyIntoColumns(const CellBytes* cells, Board& board) {
#ifdef YRK_VECTOR_DISPATCH
  if (ProcessorVectorLevel() == VectorLevel::Avx2) {
    CopyBandsWide(cells, board);
    CopyLastRows(cells, board);
    return;
  }
#endif
#ifdef __SSE2__
  CopyBands(cells, board);
  CopyLastRows(cells, board);
#else
  for (int y = 0; y < kBoardHeight; ++y) {
    for (int x = 0; x < kBoardWidth; ++x) *Column(board, x, y) = TileOf(cells[y * kBoardWidth + x]);
  }
#endif
}

}  // namespace yrk
