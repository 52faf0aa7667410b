#pragma once
// Remainders by divisors below 256, and divisibility by them, without a division instruction: a
// precomputed factor ceil(2^64 / d) turns a % d into two multiplications
// (Lemire, Kaser and Kurz, "Faster remainder by direct computation"), exact
// for every 32-bit a. The play loop and the random draw take such remainders
// tens of times a tick, and a hardware division costs tens of cycles.
#include <array>
#include <cstdint>

namespace yrk {

constexpr std::uint32_t kSmallModLimit = 256;

inline constexpr std::array<std::uint64_t, kSmallModLimit> kSmallModFactors = [] {
  std::array<std::uint64_t, kSmallModLimit> factors{};
  for (std::uint32_t d = 1; d < kSmallModLimit; ++d) factors[d] = UINT64_MAX / d + 1;
  return factors;
}();

// a % d, for 1 <= d < kSmallModLimit.
inline std::uint32_t SmallMod(std::uint32_t a, std::uint32_t d) {
  __extension__ using Wide = unsigned __int128;
  const std::uint64_t low = kSmallModFactors[d] * a;
  return static_cast<std::uint32_t>((static_cast<Wide>(low) * d) >> 64);
}

// Whether d divides a, for 1 <= d < kSmallModLimit: a * ceil(2^64 / d)
// wraps to below that factor exactly when it does.
inline bool SmallDivides(std::uint32_t d, std::uint32_t a) {
  return a * kSmallModFactors[d] <= kSmallModFactors[d] - 1;
}

// a % d for any d != 0, by SmallMod where d is in its range.
inline std::uint32_t UnsignedMod(std::uint32_t a, std::uint32_t d) {
  return d < kSmallModLimit ? SmallMod(a, d) : a % d;
}

// a % d == b % d as C++ computes it for ints (d != 0). For a, b >= 0 both
// remainders are the least ones, so they are equal exactly when |d|
// divides a - b: one multiplication where |d| is small.
inline bool SameIntMod(int a, int b, int d) {
  const std::int64_t magnitude = d < 0 ? -std::int64_t{d} : d;
  if (a >= 0 && b >= 0 && magnitude < kSmallModLimit) {
    const std::int64_t diff = std::int64_t{a} - b;
    return SmallDivides(static_cast<std::uint32_t>(magnitude),
                        static_cast<std::uint32_t>(diff < 0 ? -diff : diff));
  }
  if (magnitude == 1) return true;  // also INT_MIN % -1, which would trap
  return a % d == b % d;
}

}  // namespace yrk
