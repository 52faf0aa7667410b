#pragma once
// Streaming square-wave synthesis of time-stamped speaker events: each event
// takes effect at the first sample at or after its stamp, so rendering never
// depends on when the events arrived. Phase runs on across frequency changes.
// Push and Render may be called from different threads (game and audio).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/audio/speaker_recorder.h"

namespace yrk {

class SquareSynth {
 public:
  static constexpr int kRate = 44100;
  static constexpr std::int16_t kDefaultAmplitude = 6000;

  // start_us: the platform time of sample 0.
  explicit SquareSynth(std::uint64_t start_us = 0, std::int16_t amplitude = kDefaultAmplitude);

  // Queues a change to freq_hz (0 = silent) at platform time at_us. Events
  // may arrive out of order; a stamp already rendered applies at once.
  void Push(std::uint64_t at_us, std::uint32_t freq_hz);
  // Renders the next count samples.
  void Render(std::int16_t* out, std::size_t count);

  // The sample at which a change stamped at_us takes effect.
  std::uint64_t SampleIndexOf(std::uint64_t at_us) const;
  std::uint64_t SamplesRendered() const;

  // A live device: the next sample to render stands for platform time at_us
  // from now on (the device's clock drifts from the platform's, and a late
  // callback skips ahead). Rendering stays continuous; stamps already passed
  // apply at once.
  void AlignNextSample(std::uint64_t at_us);
  // The platform time the next sample to render stands for.
  std::uint64_t NextSampleUs() const;
  // Changes that took effect after their own sample (they arrived too late),
  // and the worst such delay in samples.
  std::uint64_t LateChanges() const;
  std::uint64_t MaxLateSamples() const;

 private:
  mutable std::mutex mutex_;
  std::deque<SpeakerEvent> pending_;  // sorted by stamp, equal stamps in arrival order
  std::uint64_t IndexOfLocked(std::uint64_t at_us) const;

  // Sample anchor_sample_ stands for platform time anchor_us_.
  std::uint64_t anchor_us_;
  std::uint64_t anchor_sample_ = 0;
  std::int16_t amplitude_;
  std::uint64_t late_changes_ = 0;
  std::uint64_t max_late_samples_ = 0;
  std::uint64_t next_sample_ = 0;
  std::uint32_t freq_hz_ = 0;
  std::uint32_t phase_ = 0;  // 0..kRate-1: the position within one period, in 1/kRate
};

}  // namespace yrk
