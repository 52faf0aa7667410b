#include "platform/demo/paced_platform.h"

#include <algorithm>

namespace yrk {
namespace {

// Virtual time may fall this far behind the wall clock (a slow step, a
// suspended process) before the pacing lets the difference go: the game
// then resumes at its speed instead of racing to catch up.
constexpr std::uint64_t kMaxLagUs = 100000;

}  // namespace

FrontendOptions PacedClockOptions(const FrontendOptions& options, PacedMode mode) {
  FrontendOptions clock = options;
  if (mode != PacedMode::kPlayback) {
    clock.LingerUs = kNoStopUs;
    clock.MaxTimeUs = kNoStopUs;
  }
  return clock;
}

FrontendOptions PacedInnerOptions(const FrontendOptions& options) {
  FrontendOptions inner = options;
  inner.Keys = {};
  inner.Recorder = nullptr;
  inner.OnCheckpoint = nullptr;
  inner.OnStop = nullptr;
  inner.OnOverrun = nullptr;
  return inner;
}

PacedPlatform::PacedPlatform(std::unique_ptr<Platform> inner, const FrontendOptions& options, PacedMode mode)
    : inner_(std::move(inner)), clock_(PacedClockOptions(options, mode)), mode_(mode) {
  offset_us_ = inner_->NowUs();
}

std::uint64_t PacedPlatform::WallVirtualNow() {
  const std::uint64_t inner_now = inner_->NowUs();
  const std::uint64_t now = clock_.NowUs();
  if (inner_now < InnerTimeOf(now)) return now;
  const std::uint64_t lag = inner_now - InnerTimeOf(now);
  if (lag > kMaxLagUs) offset_us_ += lag - kMaxLagUs;
  return inner_now - offset_us_;
}

void PacedPlatform::SleepToward(std::uint64_t virtual_us) { inner_->WaitUntil(InnerTimeOf(virtual_us)); }

// A key typed now enters the model just after the present virtual time, so
// that everything the model has already run stays before it, as it would
// in a headless run given the key at that time. A close becomes the stop at
// that same moment.
void PacedPlatform::TakeTypedInput() {
  const std::uint64_t at_us = clock_.NowUs() + 1;
  while (const auto key = inner_->PollKey()) {
    if (mode_ != PacedMode::kPlayback) clock_.InsertKey(at_us, *key);
  }
  if (inner_->CloseRequested()) clock_.StopAt(at_us);
}

// The wait ends where a headless one given the same keys and stop would:
// at its deadline, at the first key that comes in, or at the stop.
void PacedPlatform::WaitUntil(std::uint64_t deadline_us) {
  TakeTypedInput();
  if (deadline_us <= clock_.NowUs()) return;
  const std::size_t delivered = clock_.DeliveredCount();
  const bool before_stop = clock_.NowUs() < clock_.StopUs();
  for (;;) {
    const std::uint64_t target = clock_.WaitTarget(deadline_us);
    // Past the stop nothing is shown or heard any more: no pacing.
    if (clock_.Stopped() || WallVirtualNow() >= target) {
      clock_.AdvanceTo(target, true);
      return;
    }
    // The wall clock is behind: run what is due so far (ticks play their
    // sound on time), then sleep until the next tick or the target.
    clock_.AdvanceTo(WallVirtualNow(), true);
    if (clock_.DeliveredCount() > delivered || (before_stop && clock_.NowUs() >= clock_.StopUs())) return;
    SleepToward(std::min(target, clock_.NextTickUs()));
    TakeTypedInput();
  }
}

std::optional<KeyPress> PacedPlatform::PollKey() {
  TakeTypedInput();
  // A poll takes the model's step of virtual time; the wall clock must have
  // come that far first, or a loop that only polls would run fast.
  const std::uint64_t after_us = clock_.NowUs() + kPollUs;
  if (!clock_.Stopped() && WallVirtualNow() < after_us) SleepToward(after_us);
  return clock_.PollKey();
}

StickReading PacedPlatform::ReadStick() {
  return mode_ == PacedMode::kPlay ? inner_->ReadStick() : StickReading{};
}

PointerReading PacedPlatform::ReadPointer() {
  return mode_ == PacedMode::kPlay ? inner_->ReadPointer() : PointerReading{};
}

// Recorded audio keeps the virtual stamps; the audio device gets the real
// front-end's time of the same moment.
void PacedPlatform::Speaker(std::uint32_t freq_hz, std::uint64_t at_us) {
  clock_.Speaker(freq_hz, at_us);
  inner_->Speaker(freq_hz, InnerTimeOf(at_us));
}

}  // namespace yrk
