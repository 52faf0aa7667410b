#pragma once
// Speaker changes with their platform time stamps, as the tick collects them
// under the queue lock and sends them after releasing it.
#include <cstdint>

namespace yrk::sound_detail {

struct SpeakerCommand {
  std::uint32_t FreqHz = 0;  // 0 = off
  std::uint64_t AtUs = 0;
};

// SpeakerOn's rule (18 Hz or less ignored, 0 = off) at a given stamp.
void SpeakerAt(std::uint32_t freq_hz, std::uint64_t at_us);

}  // namespace yrk::sound_detail
