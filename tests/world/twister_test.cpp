#include "world/twister.h"

#include <gtest/gtest.h>

#include <random>

namespace yrk {
namespace {

// Several regenerations of the state, from seeds that set high and low bits,
// after a reseed in the middle of a block too.
TEST(TwisterTest, GivesTheStandardGeneratorsOutputs) {
  for (std::uint32_t seed : {0u, 1u, 5489u, 0x80000000u, 0xFFFFFFFFu, 0xDEADBEEFu}) {
    Twister twister{7};
    for (int i = 0; i < 100; ++i) twister();
    twister.Seed(seed);
    std::mt19937 reference{seed};
    for (int i = 0; i < 624 * 5 + 3; ++i) {
      ASSERT_EQ(twister(), static_cast<std::uint32_t>(reference())) << "seed " << seed << " draw " << i;
    }
  }
}

}  // namespace
}  // namespace yrk
