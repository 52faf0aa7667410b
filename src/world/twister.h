#pragma once
// The 32-bit Mersenne Twister (MT19937), giving exactly std::mt19937's
// outputs for a seed. Its state is kept in 32-bit words and regenerated in
// three loops without index wrapping, which the compiler vectorises, each
// word tempered as it is made: the random draw is taken tens of times a
// tick and is then one load.
#include <array>
#include <cstdint>

namespace yrk {

class Twister {
 public:
  explicit Twister(std::uint32_t seed) { Seed(seed); }

  void Seed(std::uint32_t seed) {
    state_[0] = seed;
    for (std::uint32_t i = 1; i < kWords; ++i) {
      state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + i;
    }
    next_ = kWords;
  }

  std::uint32_t operator()() {
    if (next_ >= kWords) Regenerate();
    return tempered_[next_++];
  }

  static constexpr std::uint32_t kWords = 624;  // the outputs of one block

  // The next output, when it lies in the current block before place limit
  // (at most kWords); false, and nothing taken, when it does not.
  bool TakeBefore(std::uint32_t limit, std::uint32_t& value) {
    if (next_ >= limit) return false;
    value = tempered_[next_++];
    return true;
  }

 private:
  static constexpr std::uint32_t kShift = 397;

  static std::uint32_t Twist(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
    const std::uint32_t y = (upper & 0x80000000u) | (lower & 0x7FFFFFFFu);
    // A mask from the low bit rather than a product (SSE2 has no 32-bit
    // multiply), spread by two shifts.
    const auto low_bit = static_cast<std::uint32_t>(static_cast<std::int32_t>(y << 31) >> 31);
    return far ^ (y >> 1) ^ (low_bit & 0x9908B0DFu);
  }

  // Out of line: the draw is inlined where it is taken, this once in 624.
  // Two vectors a round, so the loops' own counting is halved.
  [[gnu::noinline]] void Regenerate() {
    std::uint32_t i = 0;
#pragma GCC unroll 2
    for (; i < kWords - kShift; ++i) Put(i, Twist(state_[i], state_[i + 1], state_[i + kShift]));
#pragma GCC unroll 2
    for (; i < kWords - 1; ++i) Put(i, Twist(state_[i], state_[i + 1], state_[i + kShift - kWords]));
    Put(kWords - 1, Twist(state_[kWords - 1], state_[0], state_[kShift - 1]));
    next_ = 0;
  }

  // A new state word and its output, in the same pass.
  void Put(std::uint32_t i, std::uint32_t word) {
    state_[i] = word;
    tempered_[i] = Temper(word);
  }

  static std::uint32_t Temper(std::uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
  }

  std::array<std::uint32_t, kWords> state_{};
  std::array<std::uint32_t, kWords> tempered_{};  // the outputs of the current block
  std::uint32_t next_ = kWords;
};

}  // namespace yrk
