#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/audio/speaker_recorder.h"

namespace yrk {

HeadlessPlatform::HeadlessPlatform(const FrontendOptions& options) : options_(options) {
  stop_us_ = std::min(options_.MaxTimeUs, options_.Keys.EndUs + options_.LingerUs);
  SetNow(0);
  NoteNextEvent();
  AdvanceTo(0);  // keys scripted at time 0 are in the buffer from the start
}

std::unique_ptr<Platform> MakeHeadlessPlatform(const FrontendOptions& options) {
  return std::make_unique<HeadlessPlatform>(options);
}

void HeadlessPlatform::Present(const ScreenFrame& frame) {
  if (options_.KeepLastFrame) last_frame_ = frame;
  ++present_count_;
}

// The time of day runs on from a fixed start (noon unless set), so seeds and
// clock reads stay reproducible.
TimeOfDay HeadlessPlatform::WallClock() {
  // Each unit from the one below it: a short division by a constant each.
  const std::uint64_t hsec = options_.ClockStartHsec + now_us_ / 10000;
  const std::uint64_t seconds = hsec / 100;
  const std::uint64_t minutes = seconds / 60;
  const std::uint64_t hours = minutes / 60;
  TimeOfDay t;
  t.Hour = static_cast<int>(hours % 24);
  t.Minute = static_cast<int>(minutes - hours * 60);
  t.Second = static_cast<int>(seconds - minutes * 60);
  t.Hundredths = static_cast<int>(hsec - seconds * 100);
  return t;
}

// The same clock: the hundredths within the minute are those of the day
// modulo 6000, two short divisions by constants.
std::uint16_t HeadlessPlatform::WallClockInMinute() {
  const std::uint64_t hsec = options_.ClockStartHsec + now_us_ / 10000;
  return static_cast<std::uint16_t>(hsec % 6000);
}

// Tick k falls at k * 65536 / 1193182 s, computed exactly so ticks never drift.
std::uint64_t HeadlessPlatform::TickTimeUs(std::uint64_t tick) const {
  return tick * 65536ULL * 1000000ULL / 1193182ULL;
}

std::uint64_t HeadlessPlatform::CheckpointUs() const {
  const std::vector<ScreenCheckpoint>& checks = options_.Keys.Checkpoints;
  return next_check_ < checks.size() && checks[next_check_].AtUs <= stop_us_ ? checks[next_check_].AtUs
                                                                              : UINT64_MAX;
}

std::uint64_t HeadlessPlatform::KeyUs() const {
  const std::vector<ScriptedKey>& keys = options_.Keys.Keys;
  return next_key_ < keys.size() ? keys[next_key_].AtUs : UINT64_MAX;
}

// Kept after every change to what comes next, so that the common advance,
// a poll or a wait with nothing due, needs one compare.
void HeadlessPlatform::NoteNextEvent() {
  other_event_us_ = std::min({CheckpointUs(), stopped_ ? UINT64_MAX : stop_us_, KeyUs()});
  NoteNextTick();
}

void HeadlessPlatform::NoteNextTick() {
  next_tick_us_ = TickTimeUs(next_tick_);
  next_event_us_ = std::min(other_event_us_, next_tick_us_);
}

// How far an advance may go now: to its target, and as a wait no further
// than the stop (when it began before it) and the next key, or the first
// key it delivered.
std::uint64_t HeadlessPlatform::AdvanceLimit(std::uint64_t target_us, bool as_wait, bool before_stop,
                                             std::size_t first_key) const {
  if (!as_wait) return target_us;
  const std::vector<ScriptedKey>& keys = options_.Keys.Keys;
  if (next_key_ > first_key) return std::min(target_us, keys[next_key_ - 1].AtUs);
  std::uint64_t until = before_stop ? std::min(target_us, stop_us_) : target_us;
  if (next_key_ < keys.size()) until = std::min(until, std::max(keys[next_key_].AtUs, now_us_));
  return until;
}

// Events at the same time come in this order: checkpoints, the stop, the
// key, the tick. Nothing past the stop is a checkpoint any more.
void HeadlessPlatform::AdvanceTo(std::uint64_t target_us, bool as_wait) {
  ++changes_;
  const bool before_stop = now_us_ < stop_us_;
  const std::size_t first_key = next_key_;
  // The callbacks below may add keys or move the stop (NoteNextEvent again)
  // or advance the clock themselves, so every round reads the state anew.
  // A tick alone moves nothing the limit depends on (it comes before the
  // next key and the stop), so the limit is worked out again only after
  // another event or a change made inside the tick handler.
  std::uint64_t limit = AdvanceLimit(target_us, as_wait, before_stop, first_key);
  while (next_event_us_ <= limit) {
    if (next_tick_us_ < other_event_us_) {
      SetNow(std::max(now_us_, next_tick_us_));
      ++next_tick_;
      NoteNextTick();
      const std::uint64_t changes = ++changes_;
      if (tick_handler_) tick_handler_();
      if (changes == changes_) continue;
    } else {
      RunNextEvent();
    }
    limit = AdvanceLimit(target_us, as_wait, before_stop, first_key);
  }
  SetNow(std::max(now_us_, limit));
  if (!overrun_called_ && now_us_ > stop_us_ + kOverrunGraceUs) Overran();
}

void HeadlessPlatform::RunNextEvent() {
  const std::uint64_t event_us = next_event_us_;
  SetNow(std::max(now_us_, event_us));
  if (CheckpointUs() == event_us) {
    if (options_.OnCheckpoint) options_.OnCheckpoint(next_check_);
    ++next_check_;
    NoteNextEvent();
  } else if (!stopped_ && stop_us_ == event_us) {
    stopped_ = true;
    NoteNextEvent();
    if (options_.OnStop) options_.OnStop();
  } else if (KeyUs() == event_us) {
    buffer_.push_back(options_.Keys.Keys[next_key_].Key);
    ++next_key_;
    NoteNextEvent();
  } else {
    ++next_tick_;
    NoteNextTick();
    if (tick_handler_) tick_handler_();
  }
}

void HeadlessPlatform::Overran() {
  overrun_called_ = true;
  if (options_.OnOverrun) options_.OnOverrun();
  std::fputs("yrk: the headless run did not end after its stop\n", stderr);
  std::exit(3);
}

// Only input that arrives during the wait ends it early: keys already in the
// buffer do not, or a loop waiting for time with keys pending would spin.
void HeadlessPlatform::WaitUntil(std::uint64_t deadline_us) {
  if (deadline_us <= now_us_) return;
  AdvanceTo(WaitTarget(deadline_us), true);
}

std::uint64_t HeadlessPlatform::WaitTarget(std::uint64_t deadline_us) const {
  if (deadline_us <= now_us_) return now_us_;
  std::uint64_t target = deadline_us;
  if (now_us_ < stop_us_) {
    target = std::min(target, stop_us_);
  } else {
    // Past the stop nothing more arrives; bound the jump so a wait without
    // end still reaches the overrun check.
    target = std::min(target, stop_us_ + kOverrunGraceUs + 1);
  }
  const std::vector<ScriptedKey>& keys = options_.Keys.Keys;
  if (next_key_ < keys.size()) target = std::min(target, std::max(keys[next_key_].AtUs, now_us_));
  return target;
}

void HeadlessPlatform::InsertKey(std::uint64_t at_us, KeyPress key) {
  std::vector<ScriptedKey>& keys = options_.Keys.Keys;
  const std::uint64_t when = std::max(at_us, now_us_);
  const auto after = std::upper_bound(keys.begin() + static_cast<std::ptrdiff_t>(next_key_), keys.end(), when,
                                      [](std::uint64_t t, const ScriptedKey& k) { return t < k.AtUs; });
  keys.insert(after, ScriptedKey{when, key});
  ++changes_;
  NoteNextEvent();
}

void HeadlessPlatform::StopAt(std::uint64_t at_us) {
  stop_us_ = std::min(stop_us_, at_us);
  ++changes_;
  SetNow(now_us_);
  NoteNextEvent();
}

std::vector<ScriptedKey> HeadlessPlatform::DeliveredKeys() const {
  const std::vector<ScriptedKey>& keys = options_.Keys.Keys;
  return {keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(next_key_)};
}

std::optional<KeyPress> HeadlessPlatform::PollKey() {
  const std::uint64_t target_us = now_us_ + kPollUs;
  if (next_event_us_ > target_us) {
    // Nothing falls within the poll, most polls: AdvanceTo's end alone.
    ++changes_;
    SetNow(target_us);
    if (!overrun_called_ && now_us_ > stop_us_ + kOverrunGraceUs) Overran();
  } else {
    AdvanceTo(target_us);
  }
  if (CloseRequested()) {
    buffer_.clear();
    return std::nullopt;
  }
  if (buffer_.empty()) return std::nullopt;
  const KeyPress key = buffer_.front();
  buffer_.pop_front();
  // The shift keys read as they were at the press of the last key taken.
  shift_ = key.Shift;
  return key;
}

void HeadlessPlatform::Speaker(std::uint32_t freq_hz, std::uint64_t at_us) {
  if (options_.Recorder != nullptr) options_.Recorder->Record(freq_hz, at_us);
}

}  // namespace yrk
