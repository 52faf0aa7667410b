#pragma once
// The engine-wide random generator: every draw goes through Random. The
// engine's own source is a 32-bit Mersenne Twister with a fixed,
// platform-independent draw (rejection sampling), so a seed gives the same
// sequence everywhere; a test or a replay may put another source in its place.
#include <cstdint>

#include "world/small_mod.h"
#include "world/twister.h"

namespace yrk {

// A source of draws: uniform in 0..n-1, called only with n >= 1.
using RandomSource = int (*)(int n);

namespace random_detail {
extern Twister generator;
extern RandomSource source;  // nullptr: the engine's own draw
// How far into the generator's block Random draws inline: the whole block
// while the engine's own source is current, none while another is, so one
// compare asks both whether the block is used up and whether a source is
// installed.
extern std::uint32_t inline_limit;

// std::uniform_int_distribution differs between standard libraries; this
// draw is fixed: reject the top partial range, 2^32 % n values from the
// top, then reduce. That range starts above 2^32 - n, so a value at or
// below it is taken without working the range out. Inline, as a busy board
// draws tens of times a tick.
inline int Reduce(std::uint64_t value, int n) {
  const std::uint64_t range = static_cast<std::uint64_t>(n);
  constexpr std::uint64_t kValues = std::uint64_t{1} << 32;
  while (value > kValues - range && value >= kValues - kValues % range) value = generator();
  return static_cast<int>(UnsignedMod(static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(n)));
}
inline int Draw(int n) { return Reduce(generator(), n); }
// A draw from the installed source, or the engine's from a new block.
[[gnu::noinline]] int RandomOutOfLine(int n);
}  // namespace random_detail

void RandomSeed(std::uint32_t seed);
// Uniform in 0..n-1 from the current source; n <= 0 gives 0 (and draws nothing).
inline int Random(int n) {
  if (n <= 0) return 0;
  std::uint32_t value = 0;
  if (!random_detail::generator.TakeBefore(random_detail::inline_limit, value)) {
    return random_detail::RandomOutOfLine(n);
  }
  return random_detail::Reduce(value, n);
}
// Random(three ? 3 : 2), the same draw, with both remainders taken by
// constants and one selected: a range chosen at random would otherwise
// cost a general remainder (or a branch on the choice).
inline int RandomTwoOrThree(bool three) {
  std::uint32_t value = 0;
  if (!random_detail::generator.TakeBefore(random_detail::inline_limit, value)) {
    return random_detail::RandomOutOfLine(2 + static_cast<int>(three));
  }
  // A 2 never rejects; a 3 rejects only 2^32 - 1 (see Reduce).
  if (three & (value == UINT32_MAX)) [[unlikely]] return random_detail::Reduce(value, 3);
  const auto by_three = static_cast<int>(value % 3);
  const auto by_two = static_cast<int>(value & 1);
  return by_two ^ ((by_two ^ by_three) & -static_cast<int>(three));  // a mask, not a branch
}
// The engine's own draw from the seeded generator, whatever source is current.
inline int EngineRandom(int n) { return n <= 0 ? 0 : random_detail::Draw(n); }
// Makes source the one Random draws from; nullptr puts the engine's own back.
void SetRandomSource(RandomSource source);
// The engine's own source, seeded as at start (5489).
void ResetRandom();

}  // namespace yrk
