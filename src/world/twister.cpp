#include "world/twister.h"

#include "world/vector_level.h"

#ifdef YRK_VECTOR_DISPATCH
#include <immintrin.h>
#endif

namespace yrk::twister_detail {
namespace {

constexpr std::uint32_t kShift = 397;
// Words i and i + 1 of the block make word i from word i + kShift while that
// is still the old one, then from word i + kShift - kWords, already new.
constexpr std::uint32_t kFirstPart = kWords - kShift;
constexpr std::uint32_t kUpper = 0x80000000u;
constexpr std::uint32_t kMatrix = 0x9908B0DFu;
constexpr std::uint32_t kTemperB = 0x9D2C5680u;
constexpr std::uint32_t kTemperC = 0xEFC60000u;

std::uint32_t Twist(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
  const std::uint32_t y = (upper & kUpper) | (lower & ~kUpper);
  // A mask from the low bit rather than a product, spread by two shifts, as
  // the vector forms do it.
  const auto low_bit = static_cast<std::uint32_t>(static_cast<std::int32_t>(y << 31) >> 31);
  return far ^ (y >> 1) ^ (low_bit & kMatrix);
}

std::uint32_t Temper(std::uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & kTemperB;
  y ^= (y << 15) & kTemperC;
  y ^= y >> 18;
  return y;
}

void PutWord(std::uint32_t* state, std::uint32_t* tempered, std::uint32_t i, std::uint32_t next_i,
             std::uint32_t far_i) {
  state[i] = Twist(state[i], state[next_i], state[far_i]);
  tempered[i] = Temper(state[i]);
}

// Words from..to-1 of the block, one at a time: the plain form, and the
// ends the vector loops leave.
void PutWords(std::uint32_t* state, std::uint32_t* tempered, std::uint32_t from, std::uint32_t to) {
  std::uint32_t i = from;
  for (; i < to && i < kFirstPart; ++i) PutWord(state, tempered, i, i + 1, i + kShift);
  for (; i < to && i < kWords - 1; ++i) PutWord(state, tempered, i, i + 1, i + kShift - kWords);
  if (i < to) PutWord(state, tempered, i, 0, i + kShift - kWords);
}

#ifdef YRK_VECTOR_DISPATCH

// One vector of words from i: the same steps as Twist and Temper, lane by
// lane. far is the offset of the word each lane makes its own from.
struct Sse2Words {
  static constexpr std::uint32_t kLanes = 4;
  static void Put(std::uint32_t* state, std::uint32_t* tempered, std::uint32_t i, std::uint32_t far_i) {
    const __m128i upper = _mm_set1_epi32(static_cast<int>(kUpper));
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + i + 1));
    const __m128i far = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + far_i));
    const __m128i y = _mm_or_si128(_mm_and_si128(here, upper), _mm_andnot_si128(upper, next));
    const __m128i low_bit = _mm_srai_epi32(_mm_slli_epi32(y, 31), 31);
    const __m128i word = _mm_xor_si128(_mm_xor_si128(far, _mm_srli_epi32(y, 1)),
                                       _mm_and_si128(low_bit, _mm_set1_epi32(static_cast<int>(kMatrix))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + i), word);
    __m128i t = _mm_xor_si128(word, _mm_srli_epi32(word, 11));
    t = _mm_xor_si128(t, _mm_and_si128(_mm_slli_epi32(t, 7), _mm_set1_epi32(static_cast<int>(kTemperB))));
    t = _mm_xor_si128(t, _mm_and_si128(_mm_slli_epi32(t, 15), _mm_set1_epi32(static_cast<int>(kTemperC))));
    t = _mm_xor_si128(t, _mm_srli_epi32(t, 18));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(tempered + i), t);
  }
};

struct Avx2Words {
  static constexpr std::uint32_t kLanes = 8;
  [[gnu::target("avx2"), gnu::always_inline]] static inline void Put(std::uint32_t* state,
                                                                     std::uint32_t* tempered, std::uint32_t i,
                                                                     std::uint32_t far_i) {
    const __m256i upper = _mm256_set1_epi32(static_cast<int>(kUpper));
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(state + i));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(state + i + 1));
    const __m256i far = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(state + far_i));
    const __m256i y = _mm256_or_si256(_mm256_and_si256(here, upper), _mm256_andnot_si256(upper, next));
    const __m256i low_bit = _mm256_srai_epi32(_mm256_slli_epi32(y, 31), 31);
    const __m256i word =
        _mm256_xor_si256(_mm256_xor_si256(far, _mm256_srli_epi32(y, 1)),
                         _mm256_and_si256(low_bit, _mm256_set1_epi32(static_cast<int>(kMatrix))));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(state + i), word);
    __m256i t = _mm256_xor_si256(word, _mm256_srli_epi32(word, 11));
    t = _mm256_xor_si256(
        t, _mm256_and_si256(_mm256_slli_epi32(t, 7), _mm256_set1_epi32(static_cast<int>(kTemperB))));
    t = _mm256_xor_si256(
        t, _mm256_and_si256(_mm256_slli_epi32(t, 15), _mm256_set1_epi32(static_cast<int>(kTemperC))));
    t = _mm256_xor_si256(t, _mm256_srli_epi32(t, 18));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(tempered + i), t);
  }
};

// Whole vectors while every lane's far word lies on one side of kFirstPart
// and the next word read is not the block's first; single words between and
// at the end. A word read from ahead (i + 1, i + kShift) is still the old
// one, a word read from behind (i + kShift - kWords) already the new one, as
// in the plain loops, since a vector reads before it writes and the words
// behind lie at least kFirstPart > kLanes back.
#define YRK_TWISTER_PUT_BLOCK(Words)                                                                      \
  std::uint32_t i = 0;                                                                                    \
  for (; i + Words::kLanes <= kFirstPart; i += Words::kLanes) Words::Put(state, tempered, i, i + kShift); \
  PutWords(state, tempered, i, kFirstPart);                                                               \
  for (i = kFirstPart; i + Words::kLanes <= kWords - 1; i += Words::kLanes) {                             \
    Words::Put(state, tempered, i, i + kShift - kWords);                                                  \
  }                                                                                                       \
  PutWords(state, tempered, i, kWords)

void BlockSse2(std::uint32_t* state, std::uint32_t* tempered) { YRK_TWISTER_PUT_BLOCK(Sse2Words); }
[[gnu::target("avx2")]] void BlockAvx2(std::uint32_t* state, std::uint32_t* tempered) {
  YRK_TWISTER_PUT_BLOCK(Avx2Words);
}

#undef YRK_TWISTER_PUT_BLOCK
#endif

}  // namespace

void RegenerateBlockPlain(std::uint32_t* state, std::uint32_t* tempered) {
  PutWords(state, tempered, 0, kWords);
}

void RegenerateBlock(std::uint32_t* state, std::uint32_t* tempered) {
#ifdef YRK_VECTOR_DISPATCH
  switch (UsedVectorLevel()) {
    case VectorLevel::Avx2:
      return BlockAvx2(state, tempered);
    case VectorLevel::Ssse3:
    case VectorLevel::Sse2:
      return BlockSse2(state, tempered);
    case VectorLevel::None:
      break;
  }
#endif
  RegenerateBlockPlain(state, tempered);
}

}  // namespace yrk::twister_detail
