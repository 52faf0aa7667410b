#pragma once
// An 8 x 8 block of two-byte cells turned in registers: row r in v[r] on the
// way in, column r in v[r] on the way out (pairs of rows, then fours, then
// eights). Tiles is [x][y], so the board's decoder turns the rows of its
// row-major copy into columns with it, and the encoder the columns into
// rows in stored order.
#include "world/vector_level.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef YRK_VECTOR_DISPATCH
#include <immintrin.h>
#endif

namespace yrk {

#ifdef __SSE2__
inline __attribute__((always_inline)) void TurnCells(__m128i (&v)[8]) {
  __m128i pairs[8], fours[8];
  for (int r = 0; r < 4; ++r) {
    pairs[2 * r] = _mm_unpacklo_epi16(v[2 * r], v[2 * r + 1]);
    pairs[2 * r + 1] = _mm_unpackhi_epi16(v[2 * r], v[2 * r + 1]);
  }
  for (int h = 0; h < 2; ++h) {
    for (int q = 0; q < 2; ++q) {
      fours[4 * h + 2 * q] = _mm_unpacklo_epi32(pairs[4 * h + q], pairs[4 * h + q + 2]);
      fours[4 * h + 2 * q + 1] = _mm_unpackhi_epi32(pairs[4 * h + q], pairs[4 * h + q + 2]);
    }
  }
  for (int k = 0; k < 4; ++k) {
    v[2 * k] = _mm_unpacklo_epi64(fours[k], fours[k + 4]);
    v[2 * k + 1] = _mm_unpackhi_epi64(fours[k], fours[k + 4]);
  }
}
#endif

#ifdef YRK_VECTOR_DISPATCH
// TurnCells in both halves of wide vectors, each half on its own. Inline
// only into code built for AVX2 (wide vectors do not cross into other code).
__attribute__((target("avx2"), always_inline)) inline void TurnCellsWide(__m256i (&v)[8]) {
  __m256i pairs[8], fours[8];
  for (int r = 0; r < 4; ++r) {
    pairs[2 * r] = _mm256_unpacklo_epi16(v[2 * r], v[2 * r + 1]);
    pairs[2 * r + 1] = _mm256_unpackhi_epi16(v[2 * r], v[2 * r + 1]);
  }
  for (int h = 0; h < 2; ++h) {
    for (int q = 0; q < 2; ++q) {
      fours[4 * h + 2 * q] = _mm256_unpacklo_epi32(pairs[4 * h + q], pairs[4 * h + q + 2]);
      fours[4 * h + 2 * q + 1] = _mm256_unpackhi_epi32(pairs[4 * h + q], pairs[4 * h + q + 2]);
    }
  }
  for (int k = 0; k < 4; ++k) {
    v[2 * k] = _mm256_unpacklo_epi64(fours[k], fours[k + 4]);
    v[2 * k + 1] = _mm256_unpackhi_epi64(fours[k], fours[k + 4]);
  }
}
#endif

}  // namespace yrk
