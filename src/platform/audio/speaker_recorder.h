#pragma once
// Square-wave synthesis of speaker events, sample-accurate from their time
// stamps, and the WAV file of a whole run (mono 16-bit PCM, 44100 Hz).
#include <cstdint>
#include <string>
#include <vector>

namespace yrk {

struct SpeakerEvent {
  std::uint64_t AtUs = 0;
  std::uint32_t FreqHz = 0;  // 0 = silent
};

class SpeakerRecorder {
 public:
  void Record(std::uint32_t freq_hz, std::uint64_t at_us);
  // Renders everything from time 0 to end_us and writes it as a WAV file.
  bool WriteWav(const std::string& path, std::uint64_t end_us, std::string* error) const;
  const std::vector<SpeakerEvent>& Events() const { return events_; }

 private:
  std::vector<SpeakerEvent> events_;
};

}  // namespace yrk
