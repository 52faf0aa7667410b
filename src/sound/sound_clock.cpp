#include <mutex>

#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/sound_lock.h"

namespace yrk {

namespace {

// The clock probe: settles, during the first 18 probes, whether the DOS clock
// ticks in hundredths (then it measures time) or not (the tick count does).
void ProbeClockLocked(std::uint16_t minute_hsec) {
  auto& q = SoundQueue;
  if (q.ClockProbeCount <= 0 || q.ClockProbeCount % 2 == 0) return;
  const int hundredths = minute_hsec % 100;
  --q.ClockProbeCount;
  if (q.LastClockHundredths != 0 && hundredths != q.LastClockHundredths) {
    q.ClockProbeCount = 0;
    q.UseClockTime = true;
  }
  q.LastClockHundredths = static_cast<std::int16_t>(hundredths);
}

struct ClockReading {
  std::uint16_t now = 0;
  std::uint16_t elapsed = 0;  // hundredths since the mark
};

// The clock TimeElapsed measures with: the time of day in hundredths (within
// the minute) once the probe found it ticking, else the timer tick count, 6
// hundredths each.
ClockReading ReadClockLocked(std::uint16_t minute_hsec, std::int16_t mark) {
  ClockReading reading;
  if (SoundQueue.UseClockTime) {
    reading.now = minute_hsec;
    reading.elapsed = static_cast<std::uint16_t>(
        static_cast<std::uint16_t>(reading.now - static_cast<std::uint16_t>(mark) + 6000) % 6000);
  } else {
    reading.now = static_cast<std::uint16_t>(SoundQueue.TickCount * 6);
    reading.elapsed = static_cast<std::uint16_t>(reading.now - static_cast<std::uint16_t>(mark));
  }
  return reading;
}

// The probe and the reading, which share the queue fields with the tick.
ClockReading ProbeAndReadLocked(std::uint16_t minute_hsec, std::int16_t mark) {
  ProbeClockLocked(minute_hsec);
  return ReadClockLocked(minute_hsec, mark);
}

// With another thread about, the same under the lock; out of line, so the
// one-thread path, twice a tick, saves no registers for it.
[[gnu::noinline]] ClockReading ProbeAndReadGuarded(std::uint16_t minute_hsec, std::int16_t mark) {
  std::lock_guard lock(sound_detail::QueueMutex());
  return ProbeAndReadLocked(minute_hsec, mark);
}

}  // namespace

int TimeElapsedOrLeft(std::int16_t& mark, std::int8_t duration) {
  // Read before locking: no platform call is made under the queue lock.
  const std::uint16_t minute_hsec = CurrentPlatform().WallClockInMinute();
  // Nothing to exclude with one thread (sound_lock.h).
  const ClockReading reading = sound_detail::OnlyOneThread() ? ProbeAndReadLocked(minute_hsec, mark)
                                                             : ProbeAndReadGuarded(minute_hsec, mark);
  if (duration < 0 || reading.elapsed >= duration) {
    mark = static_cast<std::int16_t>(reading.now);
    return 0;
  }
  return duration - reading.elapsed;
}

bool TimeElapsed(std::int16_t& mark, std::int8_t duration) { return TimeElapsedOrLeft(mark, duration) == 0; }

int TimeUntilElapsed(std::int16_t mark, std::int8_t duration) {
  if (duration <= 0) return 0;
  const std::uint16_t minute_hsec = CurrentPlatform().WallClockInMinute();
  ClockReading reading;
  {
    sound_detail::QueueGuard lock;
    reading = ReadClockLocked(minute_hsec, mark);
  }
  return reading.elapsed >= duration ? 0 : duration - reading.elapsed;
}

}  // namespace yrk
