// Large blocks on either side of the size where they leave the heap: each
// holds every byte it was asked for, apart from the others.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "store/large_block.h"

namespace yrk {
namespace {

TEST(LargeBlockTest, EveryByteOfEachSizeIsItsOwn) {
  constexpr std::size_t kTwoMiB = std::size_t{2} << 20;
  const std::size_t sizes[] = {1, 4095, 4097, kTwoMiB - 1, kTwoMiB, kTwoMiB + 1, 16 * kTwoMiB + 12345};
  std::vector<LargeBlock> blocks;
  for (const std::size_t size : sizes) {
    blocks.push_back(AllocateLargeBlock(size));
    ASSERT_NE(blocks.back(), nullptr) << size;
    std::uint8_t* block = blocks.back().get();
    for (std::size_t at = 0; at < size; at += 4093) block[at] = static_cast<std::uint8_t>(at / 4093 + size);
    block[size - 1] = 0xA5;
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const std::size_t size = sizes[i];
    const std::uint8_t* block = blocks[i].get();
    for (std::size_t at = 0; at + 1 < size; at += 4093) {
      ASSERT_EQ(block[at], static_cast<std::uint8_t>(at / 4093 + size)) << size << " at " << at;
    }
    EXPECT_EQ(block[size - 1], 0xA5) << size;
  }
  EXPECT_EQ(AllocateLargeBlock(0), nullptr);
}

}  // namespace
}  // namespace yrk
