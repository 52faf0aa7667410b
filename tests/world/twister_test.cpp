#include "world/twister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "world/vector_level.h"

namespace yrk {
namespace {

constexpr VectorLevel kLevels[] = {VectorLevel::None, VectorLevel::Sse2, VectorLevel::Ssse3,
                                   VectorLevel::Avx2};

// Puts the processor's own level back after a test that limits it.
class TwisterTest : public ::testing::Test {
 protected:
  void TearDown() override { LimitVectorLevel(VectorLevel::Avx2); }
};

// Several regenerations of the state, from seeds that set high and low bits,
// after a reseed in the middle of a block too, at every level of vectors the
// machine has.
TEST_F(TwisterTest, GivesTheStandardGeneratorsOutputsAtEveryLevel) {
  for (VectorLevel level : kLevels) {
    if (level > MachineVectorLevel()) continue;
    LimitVectorLevel(level);
    for (std::uint32_t seed : {0u, 1u, 5489u, 0x80000000u, 0xFFFFFFFFu, 0xDEADBEEFu}) {
      Twister twister{7};
      for (int i = 0; i < 100; ++i) twister();
      twister.Seed(seed);
      std::mt19937 reference{seed};
      for (int i = 0; i < 624 * 5 + 3; ++i) {
        ASSERT_EQ(twister(), static_cast<std::uint32_t>(reference()))
            << "level " << static_cast<int>(level) << " seed " << seed << " draw " << i;
      }
    }
  }
}

// Every vector form makes the same state and outputs as the plain one, block
// after block, from states a seed does not make (all bits set, alternating,
// words from another generator).
TEST_F(TwisterTest, VectorBlocksMatchThePlainFormOverManyBlocks) {
  using Block = std::array<std::uint32_t, twister_detail::kWords>;
  std::mt19937 fill{12345};
  std::array<Block, 4> starts{};
  starts[0].fill(0xFFFFFFFFu);
  for (std::size_t i = 0; i < Block{}.size(); ++i) starts[1][i] = i % 2 == 0 ? 0xAAAAAAAAu : 0x55555555u;
  for (Block* start : {&starts[2], &starts[3]})
    std::generate(start->begin(), start->end(), [&] { return fill(); });
  for (VectorLevel level : kLevels) {
    if (level > MachineVectorLevel()) continue;
    LimitVectorLevel(level);
    for (const Block& start : starts) {
      Block plain = start, vector = start, plain_out{}, vector_out{};
      for (int block = 0; block < 200; ++block) {
        twister_detail::RegenerateBlockPlain(plain.data(), plain_out.data());
        twister_detail::RegenerateBlock(vector.data(), vector_out.data());
        ASSERT_EQ(vector, plain) << "level " << static_cast<int>(level) << " block " << block;
        ASSERT_EQ(vector_out, plain_out) << "level " << static_cast<int>(level) << " block " << block;
      }
    }
  }
}

}  // namespace
}  // namespace yrk
