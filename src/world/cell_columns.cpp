#include "world/cell_columns.h"

#include <cstddef>

#include "world/cell_turn.h"
#include "world/vector_level.h"

namespace yrk {
namespace {

static_assert(sizeof(Tile) == sizeof(CellBytes) && offsetof(Tile, Element) == 0 &&
              offsetof(Tile, Colour) == 1);

constexpr int kBlock = 8;                      // cells a side of a block turned at once
constexpr int kBands = kBoardHeight / kBlock;  // whole bands of rows; the rows left go one by one
static_assert(kBands * kBlock < kBoardHeight);

Tile* Column(Board& board, int x, int y) { return &board.Tiles[1 + x][1 + y]; }

// The rows from `from` down, a cell at a time (the rows below the last
// whole band).
void CopyRowsFrom(int from, const CellBytes* cells, Board& board) {
  for (int y = from; y < kBoardHeight; ++y) {
    for (int x = 0; x < kBoardWidth; ++x) *Column(board, x, y) = TileOf(cells[y * kBoardWidth + x]);
  }
}

#ifdef __SSE2__
// The cells of rows y0 .. y0 + 7 and columns x0 .. x0 + 7 into the board.
// Only the first `columns` are stored: in the last block of a row the
// columns past the last are the next row's first cells.
inline __attribute__((always_inline)) void TurnBlock(const CellBytes* cells, int y0, int x0, int columns,
                                                     Board& board) {
  __m128i v[kBlock];
  for (int r = 0; r < kBlock; ++r)
    v[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + (y0 + r) * kBoardWidth + x0));
  TurnCells(v);
  for (int k = 0; k < columns; ++k)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Column(board, x0 + k, y0)), v[k]);
}

inline __attribute__((always_inline)) void CopyBands(const CellBytes* cells, Board& board) {
  constexpr int kLastColumns = kBoardWidth % kBlock;
  static_assert(kLastColumns > 0);
  for (int band = 0; band < kBands; ++band) {
    for (int x0 = 0; x0 + kBlock <= kBoardWidth; x0 += kBlock)
      TurnBlock(cells, kBlock * band, x0, kBlock, board);
    TurnBlock(cells, kBlock * band, kBoardWidth - kLastColumns, kLastColumns, board);
  }
}
#endif

#ifdef YRK_VECTOR_DISPATCH
// Two blocks side by side, x0 .. x0 + 7 and x0 + 8 .. x0 + 15, in the two
// halves of wide vectors (each half is turned on its own); of the second
// block only `columns` are stored.
__attribute__((target("avx2"), always_inline)) inline void TurnWideBlock(const CellBytes* cells, int y0,
                                                                         int x0, int columns, Board& board) {
  __m256i v[kBlock];
  for (int r = 0; r < kBlock; ++r)
    v[r] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + (y0 + r) * kBoardWidth + x0));
  TurnCellsWide(v);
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
    for (int x0 = 0; x0 + kWide <= kBoardWidth; x0 += kWide)
      TurnWideBlock(cells, kBlock * band, x0, kBlock, board);
    TurnWideBlock(cells, kBlock * band, kBoardWidth - kBlock - kLastColumns, kLastColumns, board);
  }
}
#endif

}  // namespace

void CopyIntoColumns(const CellBytes* cells, Board& board) {
#ifdef YRK_VECTOR_DISPATCH
  if (UsedVectorLevel() == VectorLevel::Avx2) {
    CopyBandsWide(cells, board);
    CopyRowsFrom(kBands * kBlock, cells, board);
    return;
  }
#endif
#ifdef __SSE2__
  CopyBands(cells, board);
  CopyRowsFrom(kBands * kBlock, cells, board);
#else
  CopyRowsFrom(0, cells, board);
#endif
}

}  // namespace yrk
