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
  // draw is fixed: reject the top partial range, then reduce.
  const std::uint64_t range = static_cast<std::uint64_t>(n);
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % range);
  std::uint64_t value = 0;
  do {
    value = generator();
  } while (value >= limit);
  return static_cast<int>(value % range);
}

}  // namespace yrk
