/*
 * Holds the state behind Random; seeding and switching the source are independent of each other,
 * and ResetRandom does both.
 */
#include "world/random.h"

namespace yrk {
namespace {
constexpr std::uint32_t kDefaultSeed = 5489u;
}  // namespace

namespace random_detail {
Twister generator{kDefaultSeed};
RandomSource source = nullptr;
std::uint32_t inline_limit = Twister::kWords;

int RandomOutOfLine(int n) { return source != nullptr ? source(n) : Draw(n); }
}  // namespace random_detail

void RandomSeed(std::uint32_t seed) { random_detail::generator.Seed(seed); }

void SetRandomSource(RandomSource new_source) {
  random_detail::source = new_source;
  // Left at kWords, this would let Random go on drawing inline from the generator and pass over
  // the new source.
  random_detail::inline_limit = new_source != nullptr ? 0 : Twister::kWords;
}

void ResetRandom() {
  SetRandomSource(nullptr);
  random_detail::generator.Seed(kDefaultSeed);
}

}  // namespace yrk
