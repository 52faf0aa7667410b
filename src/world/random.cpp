#include "world/random.h"

namespace yrk {
namespace {
constexpr std::uint32_t kDefaultSeed = 5489u;
}  // namespace

namespace random_detail {
Twister generator{kDefaultSeed};
RandomSource source = nullptr;
}  // namespace random_detail

void RandomSeed(std::uint32_t seed) { random_detail::generator.Seed(seed); }

void SetRandomSource(RandomSource new_source) { random_detail::source = new_source; }

void ResetRandom() {
  random_detail::source = nullptr;
  random_detail::generator.Seed(kDefaultSeed);
}

}  // namespace yrk
