#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/sound_lock.h"

namespace yrk {

namespace {

// The clock probe: settles, during the first 18 probes, whether the DOS clock
// ticks in hundredths (then it measures time) or not (the tick count does).
void ProbeClockLocked(int hundredths) {
  auto& q = SoundQueue;
  if (q.ClockProbeCount <= 0 || q.ClockProbeCount % 2 == 0) return;
  --q.ClockProbeCount;
  if (q.LastClockHundredths != 0 && hundredths != q.LastClockHundredths) {
    q.ClockProbeCount = 0;
    q.UseClockTime = true;
  }
  q.LastClockHundredths = static_cast<std::int16_t>(hundredths);
}

}  // namespace

bool TimeElapsed(std::int16_t& mark, std::int8_t duration) {
  // Read before locking: no platform call is made under the queue lock.
  const TimeOfDay clock = CurrentPlatform().WallClock();
  std::uint16_t now = 0;
  std::uint16_t elapsed = 0;
  {
    std::lock_guard lock(sound_detail::QueueMutex());
    ProbeClockLocked(clock.Hundredths);
    if (SoundQueue.UseClockTime) {
      now = static_cast<std::uint16_t>(clock.Second * 100 + clock.Hundredths);
      elapsed = static_cast<std::uint16_t>(
          static_cast<std::uint16_t>(now - static_cast<std::uint16_t>(mark) + 6000) % 6000);
    } else {
      now = static_cast<std::uint16_t>(SoundQueue.TickCount * 6);
      elapsed = static_cast<std::uint16_t>(now - static_cast<std::uint16_t>(mark));
    }
  }
  if (duration < 0 || elapsed >= duration) {
    mark = static_cast<std::int16_t>(now);
    return true;
  }
  return false;
}

}  // namespace yrk
