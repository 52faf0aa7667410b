#include "world/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <random>
#include <vector>

namespace yrk {
namespace {

std::vector<int> Draws(std::uint32_t seed, int n, int count) {
  RandomSeed(seed);
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(Random(n));
  return out;
}

TEST(RandomTest, SameSeedSameSequenceOnEveryPlatform) {
  EXPECT_EQ(Draws(1, 100, 50), Draws(1, 100, 50));
  EXPECT_NE(Draws(1, 100, 50), Draws(2, 100, 50));
  // The generator's standard first outputs for seed 5489 are 3499211612,
  // 581869302, 3890346734, 3586334585, 545404204: the draw keeps them exact.
  EXPECT_EQ(Draws(5489, 1000, 5), (std::vector<int>{612, 302, 734, 585, 204}));
  // Rejection: with n = 1500000000 outputs from 3000000000 up are redrawn,
  // so 3499211612 is skipped and 581869302 is the draw.
  RandomSeed(5489);
  EXPECT_EQ(Random(1500000000), 581869302);
}

// The draw in its plain 64-bit form, on a generator of its own.
int ReferenceDraw(std::mt19937& gen, int n) {
  const std::uint64_t range = static_cast<std::uint64_t>(n);
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % range);
  std::uint64_t value = 0;
  do {
    value = gen();
  } while (value >= limit);
  return static_cast<int>(value % range);
}

TEST(RandomTest, DrawMatchesThePlainFormForEveryKindOfBound) {
  // Powers of two (masked), small and odd bounds, bounds with a large
  // rejected range (just above 2^31) and the largest.
  std::vector<int> bounds{1, 2, 3, 4, 5, 6, 7, 8, 10, 16, 60, 64, 100, 255, 256, 1000, 4096,
                          65535, 65536, 1 << 30, (1 << 30) + 1, 1500000000, INT_MAX - 1, INT_MAX};
  for (int n = 1; n <= 300; ++n) bounds.push_back(n);
  for (std::uint32_t seed : {1u, 5489u, 0xDEADBEEFu}) {
    RandomSeed(seed);
    std::mt19937 reference{seed};
    for (int round = 0; round < 40; ++round) {
      for (int n : bounds) ASSERT_EQ(Random(n), ReferenceDraw(reference, n)) << "n " << n;
    }
  }
}

TEST(RandomTest, RangeAndDegenerateBounds) {
  RandomSeed(3);
  for (int n : {1, 2, 3, 7, 60, 1000, INT_MAX}) {
    for (int i = 0; i < 200; ++i) {
      const int value = Random(n);
      ASSERT_GE(value, 0);
      ASSERT_LT(value, n);
    }
  }
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-4), 0);
}

TEST(RandomTest, DrawsAreUniform) {
  RandomSeed(11);
  std::array<int, 6> counts{};
  constexpr int kDraws = 60000;
  for (int i = 0; i < kDraws; ++i) ++counts[Random(6)];
  double chi_square = 0;
  for (int c : counts) chi_square += (c - kDraws / 6.0) * (c - kDraws / 6.0) / (kDraws / 6.0);
  EXPECT_LT(chi_square, 20.5) << "5 degrees of freedom, p = 0.001";
}

// Every draw goes through the current source; putting the engine's own back
// resumes its sequence where it was, and ResetRandom starts it over.
TEST(RandomTest, AnInstalledSourceTakesEveryDrawUntilRemoved) {
  RandomSeed(5489);
  SetRandomSource([](int n) { return n - 1; });
  EXPECT_EQ(Random(6), 5);
  EXPECT_EQ(Random(0), 0) << "no draw below 1";
  EXPECT_EQ(EngineRandom(1000), 612) << "the engine's own draw stays reachable";
  SetRandomSource(nullptr);
  EXPECT_EQ(Random(1000), 302);
  ResetRandom();
  EXPECT_EQ(Random(1000), 612);
}

// A source installed and removed anywhere around the end of a block (the
// inline draw's limit) leaves the engine's sequence as the plain form has it.
TEST(RandomTest, ASourceAroundTheEndOfABlockLeavesTheSequenceWhole) {
  for (int at = 615; at <= 630; ++at) {
    RandomSeed(7);
    std::mt19937 reference{7};
    for (int i = 0; i < at; ++i) ASSERT_EQ(Random(10), ReferenceDraw(reference, 10)) << "draw " << i;
    SetRandomSource([](int n) { return n / 2; });
    ASSERT_EQ(Random(10), 5);
    ASSERT_EQ(EngineRandom(1000), ReferenceDraw(reference, 1000)) << "at " << at;
    SetRandomSource(nullptr);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(Random(17), ReferenceDraw(reference, 17)) << "at " << at << ", draw " << i;
  }
  ResetRandom();
}

}  // namespace
}  // namespace yrk
