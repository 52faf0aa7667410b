// The division-free remainders against the plain operators.
#include "world/small_mod.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace yrk {
namespace {

// Values around every boundary the factors could get wrong: small ones,
// multiples of the divisors and their neighbours, and the ends of the range.
std::vector<std::uint32_t> UnsignedSamples() {
  std::vector<std::uint32_t> values;
  for (std::uint32_t a = 0; a < 1100; ++a) values.push_back(a);
  for (std::uint32_t a : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu, 0xDEADBEEFu, 4294967040u,
                          65535u, 65536u, 16777215u, 16777216u}) {
    for (std::uint32_t delta = 0; delta < 3; ++delta) values.push_back(a - delta);
  }
  for (std::uint32_t d = 1; d < 256; ++d) {
    const std::uint32_t top = 0xFFFFFFFFu - 0xFFFFFFFFu % d;  // the largest multiple of d
    values.insert(values.end(), {top, top - 1, top - d, top - d + 1});
  }
  return values;
}

TEST(SmallModTest, RemainderAndDivisibilityMatchTheOperators) {
  const std::vector<std::uint32_t> values = UnsignedSamples();
  for (std::uint32_t d = 1; d < kSmallModLimit; ++d) {
    for (std::uint32_t a : values) {
      ASSERT_EQ(SmallMod(a, d), a % d) << a << " % " << d;
      ASSERT_EQ(SmallDivides(d, a), a % d == 0) << d << " | " << a;
    }
  }
  for (std::uint32_t d : {256u, 257u, 1000u, 65537u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    for (std::uint32_t a : values) ASSERT_EQ(UnsignedMod(a, d), a % d) << a << " % " << d;
  }
}

// The play loop's test of a stat's turn, with every sign a damaged board
// can give the index, the tick and the cycle.
TEST(SmallModTest, SameIntModMatchesTheOperatorsForEverySign) {
  std::vector<int> values;
  for (int a = -300; a <= 700; ++a) values.push_back(a);
  values.insert(values.end(), {32767, -32768, INT_MAX, INT_MAX - 1, INT_MIN + 1, 65535, 1 << 20});
  std::vector<int> cycles;
  for (int d = -300; d <= 300; ++d) {
    if (d != 0) cycles.push_back(d);
  }
  cycles.insert(cycles.end(), {32767, -32768, INT_MAX});
  const std::vector<int> ticks{0, 1, 2, 3, 5, 7, 60, 255, 256, 419, 420, 32767, -1, -2, -7, -32768};
  for (int d : cycles) {
    for (int a : values) {
      for (int b : ticks) ASSERT_EQ(SameIntMod(a, b, d), a % d == b % d) << a << " " << b << " " << d;
    }
  }
  EXPECT_TRUE(SameIntMod(INT_MIN, 3, -1));
}

}  // namespace
}  // namespace yrk
