#include "world/random.h"

#include "world/small_mod.h"
#include "world/twister.h"

namespace yrk {
namespace {
constexpr std::uint32_t kDefaultSeed = 5489u;
Twister generator{kDefaultSeed};
RandomSource source = nullptr;  // nullptr: EngineRandom
}  // namespace

void RandomSeed(std::uint32_t seed) { generator.Seed(seed); }

namespace {
// std::uniform_int_distribution differs between standard libraries; this
// draw is fixed: reject the top partial range, 2^32 % n values from the
// top, then reduce. That range starts above 2^32 - n, so a value at or
// below it is taken without working the range out.
inline int Draw(int n) {
  const std::uint64_t range = static_cast<std::uint64_t>(n);
  constexpr std::uint64_t kValues = std::uint64_t{1} << 32;
  std::uint64_t value = generator();
  while (value > kValues - range && value >= kValues - kValues % range) value = generator();
  return static_cast<int>(UnsignedMod(static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(n)));
}
}  // namespace

int EngineRandom(int n) { return n <= 0 ? 0 : Draw(n); }

int Random(int n) {
  if (n <= 0) return 0;
  return source != nullptr ? source(n) : Draw(n);
}

void SetRandomSource(RandomSource new_source) { source = new_source; }

void ResetRandom() {
  source = nullptr;
  generator.Seed(kDefaultSeed);
}

}  // namespace yrk
