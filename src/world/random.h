#pragma once
// The engine-wide random generator: a 32-bit Mersenne Twister with a fixed,
// platform-independent draw (rejection sampling), so a seed gives the same
// sequence everywhere.
#include <cstdint>

namespace yrk {

void RandomSeed(std::uint32_t seed);
// Uniform in 0..n-1; n <= 0 gives 0 (and draws nothing).
int Random(int n);

}  // namespace yrk
