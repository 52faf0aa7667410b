#pragma once
// The 32-bit Mersenne Twister (MT19937), giving exactly std::mt19937's
// outputs for a seed. Its state is kept in 32-bit words and regenerated a
// block at a time, each word tempered as it is made: the random draw is
// taken tens of times a tick and is then one load.
#include <array>
#include <cstdint>

namespace yrk {

namespace twister_detail {
constexpr std::uint32_t kWords = 624;
// Makes the next block of kWords state words in place and their outputs,
// with the vectors of UsedVectorLevel().
void RegenerateBlock(std::uint32_t* state, std::uint32_t* tempered);
// The same with plain loops only: the form every vector one must match.
void RegenerateBlockPlain(std::uint32_t* state, std::uint32_t* tempered);
}  // namespace twister_detail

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

  static constexpr std::uint32_t kWords = twister_detail::kWords;  // the outputs of one block

  // The next output, when it lies in the current block before place limit
  // (at most kWords); false, and nothing taken, when it does not.
  bool TakeBefore(std::uint32_t limit, std::uint32_t& value) {
    if (next_ >= limit) return false;
    value = tempered_[next_++];
    return true;
  }

 private:
  // Out of line: the draw is inlined where it is taken, this once in 624.
  // The widest vectors UsedVectorLevel allows make the block; every form
  // gives the same words (twister.cpp).
  [[gnu::noinline]] void Regenerate() {
    twister_detail::RegenerateBlock(state_.data(), tempered_.data());
    next_ = 0;
  }

  std::array<std::uint32_t, kWords> state_{};
  std::array<std::uint32_t, kWords> tempered_{};  // the outputs of the current block
  std::uint32_t next_ = kWords;
};

}  // namespace yrk
