#include <atomic>

#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/speaker_events.h"
#include "video/video.h"

namespace yrk {

namespace {
std::atomic<bool> muted{false};
}

namespace sound_detail {
void SpeakerAt(std::uint32_t freq_hz, std::uint64_t at_us) {
  if (freq_hz != 0 && freq_hz <= 18) return;  // leaves the speaker as it was
  if (muted) return;
  CurrentPlatform().Speaker(freq_hz, at_us);
}
}  // namespace sound_detail

void SpeakerOn(std::uint16_t freq_hz) {
  if (freq_hz == 0) return;  // 0 is at most 18 Hz: ignored like the others
  sound_detail::SpeakerAt(freq_hz, CurrentPlatform().NowUs());
}

void SpeakerOff() { sound_detail::SpeakerAt(0, CurrentPlatform().NowUs()); }

void DelayMs(std::uint16_t delay_ms) {
  ScreenPresent();
  Platform& platform = CurrentPlatform();
  const std::uint64_t deadline_us = platform.NowUs() + std::uint64_t{delay_ms} * 1000;
  // WaitUntil may return early when input arrives; each call sleeps.
  while (platform.NowUs() < deadline_us && !platform.CloseRequested()) {
    platform.WaitUntil(deadline_us);
  }
}

void SoundSetMuted(bool is_muted) { muted = is_muted; }
bool SoundMuted() { return muted; }

}  // namespace yrk
