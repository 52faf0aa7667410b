#include "platform/audio/speaker_recorder.h"

namespace yrk {

void SpeakerRecorder::Record(std::uint32_t freq_hz, std::uint64_t at_us) {
  events_.push_back({at_us, freq_hz});
}

// Stand-in until the synthesiser lands.
bool SpeakerRecorder::WriteWav(const std::string&, std::uint64_t, std::string* error) const {
  if (error != nullptr) *error = "audio recording is not available in this build";
  return false;
}

}  // namespace yrk
