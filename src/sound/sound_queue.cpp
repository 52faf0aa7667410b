/*
 * Holds the pattern being played and advances it by one step per timer tick. SoundPlayPattern
 * loads or extends the buffer, and SoundTick counts down the current note and fetches the next
 * pair. Both work under the queue lock; the tick only collects speaker commands there and sends
 * them once the lock is released.
 */
#include <vector>

#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/sound_lock.h"
#include "sound/speaker_events.h"

namespace yrk {

SoundQueueState SoundQueue;

namespace sound_detail {
std::mutex& QueueMutex() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace sound_detail

namespace {

using sound_detail::QueueGuard;
using sound_detail::SpeakerCommand;

// The caller holds the lock. PatternPos may stay as it is, because the next SoundPlayPattern sets
// it to 1 when nothing is playing.
void StopPlayingLocked() {
  SoundQueue.PatternBuffer.clear();
  SoundQueue.PatternPlaying = false;
}

// Steps 4 to 7 of the tick: the next note's speaker changes, stamped from
// now_us. Drum steps are 1 ms apart in the stamps instead of sleeping.
void PlayNextNoteLocked(std::uint64_t now_us, std::vector<SpeakerCommand>& out) {
  auto& q = SoundQueue;
  if (--q.NoteTicksLeft > 0) return;
  // Ends the previous note; a rest adds nothing more, so this is what makes it silent.
  out.push_back({0, now_us});
  const auto& buffer = q.PatternBuffer;
  // The position is 1-based, so equality means at most a note byte without its length is left.
  if (q.PatternPos >= static_cast<int>(buffer.size())) {
    q.PatternPlaying = false;
    return;
  }
  const auto note = static_cast<std::uint8_t>(buffer[q.PatternPos - 1]);
  if (note > 0 && note < 240) {
    out.push_back({ToneFrequency[note], now_us});
  } else if (note >= 240) {
    // Notes 240 to 249 pick drums 0 to 9; the remainder keeps 250 to 255 inside the table.
    const Drum& drum = DrumSets[(note - 240) % DrumSets.size()];
    for (int i = 0; i < drum.Count; ++i) {
      out.push_back({drum.Freqs[i], now_us + static_cast<std::uint64_t>(i) * 1000});
    }
    out.push_back({0, now_us + static_cast<std::uint64_t>(drum.Count) * 1000});
  }
  ++q.PatternPos;
  q.NoteTicksLeft = static_cast<std::uint8_t>(buffer[q.PatternPos - 1]);
  ++q.PatternPos;
}

}  // namespace

void SoundStartup() {
  FillSoundTables();
  {
    QueueGuard lock;
    SoundQueue.ClockProbeCount = 36;
    SoundQueue.UseClockTime = false;
    SoundQueue.TickCount = 0;
    SoundQueue.LastClockHundredths = 0;
    SoundQueue.SoundOn = true;
    SoundQueue.SoundLocked = false;
  }
  // Outside the block above, since SoundSilence takes the same non-recursive lock. The handler
  // goes in last, so the first tick finds the tables filled.
  SoundSilence();
  CurrentPlatform().SetTickHandler(&SoundTick);
}

void SoundShutdown() { CurrentPlatform().SetTickHandler({}); }

void SoundPlayPattern(std::int16_t priority, std::string_view pattern) {
  if (pattern.empty() || SoundQueue.SoundLocked) return;
  pattern = pattern.substr(0, kPatternCapacity);
  QueueGuard lock;
  auto& q = SoundQueue;
  // An equal or higher priority replaces a playing effect, a lower one is dropped. While -1 music
  // plays, only more -1 music gets in.
  if (q.PatternPlaying && (priority < q.PatternPriority || q.PatternPriority == -1) &&
      priority != -1) {
    return;
  }
  if (priority >= 0 || !q.PatternPlaying) {
    q.PatternPriority = priority;
    q.PatternBuffer = std::string(pattern);
    q.PatternPos = 1;
    q.NoteTicksLeft = 1;
  } else {
    // Drops the bytes already fetched: at position 5, four go. NoteTicksLeft is untouched, so the
    // sounding note keeps its full length.
    const std::size_t played = std::min<std::size_t>(q.PatternPos - 1, q.PatternBuffer.size());
    q.PatternBuffer.erase(0, played);
    q.PatternPos = 1;
    // An addition that does not fit is left out whole: 200 + 54 bytes is accepted, 200 + 55 is
    // not.
    if (q.PatternBuffer.size() + pattern.size() < kPatternCapacity) q.PatternBuffer += pattern;
  }
  q.PatternPlaying = true;
}

void ResetSoundQueue() {
  QueueGuard lock;
  StopPlayingLocked();
  SoundQueue.SoundOn = true;
  SoundQueue.SoundLocked = false;
  SoundQueue.SoundEchoText.clear();
  SoundQueue.SoundEchoTimer = 0;
}

void SoundSilence() {
  {
    QueueGuard lock;
    StopPlayingLocked();
  }
  SpeakerOff();
}

void SoundTick() {
  auto& q = SoundQueue;
  // Most ticks with no other thread about: the count and the probe alone,
  // as the full path below would do them with nothing playing.
  if (sound_detail::OnlyOneThread() && q.SoundOn && !q.PatternPlaying) {
    ++q.TickCount;
    if (q.ClockProbeCount > 0 && q.ClockProbeCount % 2 == 0) --q.ClockProbeCount;
    return;
  }
  const std::uint64_t now_us = CurrentPlatform().NowUs();
  std::vector<SpeakerCommand> commands;
  {
    QueueGuard lock;
    ++q.TickCount;
    // The tick takes the even counts and the clock probe the odd ones, so the two alternate from
    // 36 down to 0.
    if (q.ClockProbeCount > 0 && q.ClockProbeCount % 2 == 0) --q.ClockProbeCount;
    if (!q.SoundOn) {
      q.PatternPlaying = false;
      commands.push_back({0, now_us});
    } else if (q.PatternPlaying) {
      PlayNextNoteLocked(now_us, commands);
    }
  }
  for (const SpeakerCommand& c : commands) sound_detail::SpeakerAt(c.FreqHz, c.AtUs);
}

std::uint16_t SoundTickCount() {
  QueueGuard lock;
  return SoundQueue.TickCount;
}

bool SoundPatternPlaying() {
  QueueGuard lock;
  return SoundQueue.PatternPlaying;
}

}  // namespace yrk
