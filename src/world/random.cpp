#include "world/random.h"

#include <random>

namespace yrk {
namespace {
std::mt19937 generator{5489u};
}

void RandomSeed(std::uint32_t seed) { generator.seed(seed); }

int Random(int n) {
  if (n <= 0) return 0;
  // std::uniform_int_distribution differs between standard libraries; this
  // draw is fixed: reject the top partial range of 2^32 % n values, then
  // reduce. In 32 bits: (2^32 - n) % n is 2^32 % n, and a power of two
  // leaves no partial range and reduces by a mask.
  const auto range = static_cast<std::uint32_t>(n);
  if ((range & (range - 1)) == 0) return static_cast<int>(generator() & (range - 1));
  const std::uint32_t partial = (0u - range) % range;
  const std::uint32_t last_kept = 0xFFFFFFFFu - partial;
  std::uint32_t value = 0;
  do {
    value = static_cast<std::uint32_t>(generator());
  } while (value > last_kept);
  return static_cast<int>(value % range);
}

}  // namespace yrk
