#include "platform/audio/square_synth.h"

#include <algorithm>

namespace yrk {

SquareSynth::SquareSynth(std::uint64_t start_us, std::int16_t amplitude)
    : start_us_(start_us), amplitude_(amplitude) {}

std::uint64_t SquareSynth::SampleIndexOf(std::uint64_t at_us) const {
  if (at_us <= start_us_) return 0;
  const std::uint64_t d = at_us - start_us_;
  // Split to keep the product within 64 bits for any stamp.
  const std::uint64_t whole_s = d / 1000000, rest_us = d % 1000000;
  return whole_s * kRate + (rest_us * kRate + 999999) / 1000000;
}

std::uint64_t SquareSynth::SamplesRendered() const {
  std::lock_guard lock(mutex_);
  return next_sample_;
}

void SquareSynth::Push(std::uint64_t at_us, std::uint32_t freq_hz) {
  std::lock_guard lock(mutex_);
  const auto later = std::upper_bound(
      pending_.begin(), pending_.end(), at_us,
      [](std::uint64_t t, const SpeakerEvent& e) { return t < e.AtUs; });
  pending_.insert(later, SpeakerEvent{at_us, freq_hz});
}

void SquareSynth::Render(std::int16_t* out, std::size_t count) {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < count; ++i, ++next_sample_) {
    while (!pending_.empty() && SampleIndexOf(pending_.front().AtUs) <= next_sample_) {
      freq_hz_ = pending_.front().FreqHz;
      pending_.pop_front();
    }
    if (freq_hz_ == 0) {
      out[i] = 0;
      continue;
    }
    out[i] = phase_ < kRate / 2 ? amplitude_ : static_cast<std::int16_t>(-amplitude_);
    phase_ = static_cast<std::uint32_t>((phase_ + freq_hz_) % kRate);
  }
}

}  // namespace yrk
