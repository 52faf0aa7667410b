/*
 * Turns time-stamped pitch changes into a stream of square-wave samples. Push queues changes in
 * stamp order, and Render applies those that are due before it writes each sample. Both sides
 * share one mapping from microseconds to sample numbers, an anchor pair that AlignNextSample
 * moves. IndexOfLocked expects the mutex to be held already.
 */
#include "platform/audio/square_synth.h"

#include <algorithm>

namespace yrk {

SquareSynth::SquareSynth(std::uint64_t start_us, std::int16_t amplitude)
    : anchor_us_(start_us), amplitude_(amplitude) {}

std::uint64_t SquareSynth::IndexOfLocked(std::uint64_t at_us) const {
  // Split to keep the products within 64 bits for any stamp.
  if (at_us < anchor_us_) {
    const std::uint64_t d = anchor_us_ - at_us;
    // Rounding the distance back down rounds the index up, the same direction as for stamps after
    // the anchor.
    const std::uint64_t back = d / 1000000 * kRate + d % 1000000 * kRate / 1000000;
    return back >= anchor_sample_ ? 0 : anchor_sample_ - back;
  }
  const std::uint64_t d = at_us - anchor_us_;
  // Adding 999999 rounds up to the first sample not before the stamp: 1000 us past the anchor is
  // 44.1 samples, so 45.
  return anchor_sample_ + d / 1000000 * kRate + (d % 1000000 * kRate + 999999) / 1000000;
}

std::uint64_t SquareSynth::SampleIndexOf(std::uint64_t at_us) const {
  std::lock_guard lock(mutex_);
  return IndexOfLocked(at_us);
}

void SquareSynth::AlignNextSample(std::uint64_t at_us) {
  std::lock_guard lock(mutex_);
  anchor_us_ = at_us;
  anchor_sample_ = next_sample_;
}

std::uint64_t SquareSynth::NextSampleUs() const {
  std::lock_guard lock(mutex_);
  const std::uint64_t d = next_sample_ - anchor_sample_;
  return anchor_us_ + d / kRate * 1000000 + d % kRate * 1000000 / kRate;
}

std::uint64_t SquareSynth::LateChanges() const {
  std::lock_guard lock(mutex_);
  return late_changes_;
}

std::uint64_t SquareSynth::MaxLateSamples() const {
  std::lock_guard lock(mutex_);
  return max_late_samples_;
}

std::uint64_t SquareSynth::SamplesRendered() const {
  std::lock_guard lock(mutex_);
  return next_sample_;
}

void SquareSynth::Push(std::uint64_t at_us, std::uint32_t freq_hz) {
  std::lock_guard lock(mutex_);
  // Inserting after equal stamps keeps arrival order, so the last one pushed wins.
  const auto later = std::upper_bound(
      pending_.begin(), pending_.end(), at_us,
      [](std::uint64_t t, const SpeakerEvent& e) { return t < e.AtUs; });
  pending_.insert(later, SpeakerEvent{at_us, freq_hz});
}

void SquareSynth::Render(std::int16_t* out, std::size_t count) {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < count; ++i, ++next_sample_) {
    while (!pending_.empty()) {
      // Worked out at render time, so moving the anchor also moves changes already queued.
      const std::uint64_t due = IndexOfLocked(pending_.front().AtUs);
      if (due > next_sample_) break;
      if (due < next_sample_) {
        ++late_changes_;
        max_late_samples_ = std::max(max_late_samples_, next_sample_ - due);
      }
      freq_hz_ = pending_.front().FreqHz;
      pending_.pop_front();
    }
    if (freq_hz_ == 0) {
      out[i] = 0;
      continue;
    }
    out[i] = phase_ < kRate / 2 ? amplitude_ : static_cast<std::int16_t>(-amplitude_);
    // At 441 Hz the phase wraps after 100 samples: 50 high, then 50 low.
    phase_ = static_cast<std::uint32_t>((phase_ + freq_hz_) % kRate);
  }
}

}  // namespace yrk
