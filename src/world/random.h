#pragma once
// The engine-wide random generator: every draw goes through Random. The
// engine's own source is a 32-bit Mersenne Twister with a fixed,
// platform-independent draw (rejection sampling), so a seed gives the same
// sequence everywhere; a test or a replay may put another source in its place.
#include <cstdint>

namespace yrk {

// A source of draws: uniform in 0..n-1, called only with n >= 1.
using RandomSource = int (*)(int n);

void RandomSeed(std::uint32_t seed);
// Uniform in 0..n-1 from the current source; n <= 0 gives 0 (and draws nothing).
int Random(int n);
// The engine's own draw from the seeded generator, whatever source is current.
int EngineRandom(int n);
// Makes source the one Random draws from; nullptr puts the engine's own back.
void SetRandomSource(RandomSource source);
// The engine's own source, seeded as at start (5489).
void ResetRandom();

}  // namespace yrk
