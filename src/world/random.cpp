#include "world/random.h"

#include <random>

namespace yrk {
namespace {
constexpr std::uint32_t kDefaultSeed = 5489u;
std::mt19937 generator{kDefaultSeed};
RandomSource source = nullptr;  // nullptr: EngineRandom
}  // namespace

void RandomSeed(std::uint32_t seed) { generator.seed(seed); }

int EngineRandom(int n) {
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

int Random(int n) {
  if (n <= 0) return 0;
  return source != nullptr ? source(n) : EngineRandom(n);
}

void SetRandomSource(RandomSource new_source) { source = new_source; }

void ResetRandom() {
  source = nullptr;
  generator.seed(kDefaultSeed);
}

}  // namespace yrk
