#include "platform/audio/speaker_output.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace yrk {
namespace {

// A one-pole low-pass at this corner takes the click off each edge of the
// square wave and leaves the tones of the speaker's range (up to a few
// kilohertz) almost untouched, like a small cone that cannot move at once.
constexpr float kFilterCornerHz = 6000.0F;

}  // namespace

SpeakerOutput::SpeakerOutput(int volume, bool filter, int sample_rate)
    : gain_(static_cast<float>(std::clamp(volume, 0, kMaxVolume)) / kDefaultVolume),
      filter_(filter),
      smoothing_(1.0F - std::exp(-2.0F * std::numbers::pi_v<float> * kFilterCornerHz /
                                 static_cast<float>(std::max(1, sample_rate)))) {}

void SpeakerOutput::Process(std::int16_t* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    float value = static_cast<float>(samples[i]);
    if (filter_) {
      level_ += smoothing_ * (value - level_);
      value = level_;
    }
    value = std::clamp(value * gain_, -32768.0F, 32767.0F);
    samples[i] = static_cast<std::int16_t>(std::lround(value));
  }
}

}  // namespace yrk
