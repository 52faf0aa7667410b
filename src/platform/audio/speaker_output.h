#pragma once
// What the listener's device gets from the square-wave synthesiser: the
// chosen volume and, optionally, the edges of the wave rounded as a small
// speaker cone rounds them. Recordings take the synthesiser's own wave; only
// live output passes through here.
#include <cstddef>
#include <cstdint>

namespace yrk {

constexpr int kDefaultVolume = 50;  // the synthesiser's own level
constexpr int kMaxVolume = 100;     // twice that

class SpeakerOutput {
 public:
  // volume 0..100 (clamped); filter: the gentle low-pass.
  SpeakerOutput(int volume, bool filter, int sample_rate);
  // Turns count synthesised samples into output samples, in place.
  void Process(std::int16_t* samples, std::size_t count);

 private:
  float gain_;
  bool filter_;
  float smoothing_;  // the low-pass's share of each new sample
  float level_ = 0;  // the low-pass's state
};

}  // namespace yrk
