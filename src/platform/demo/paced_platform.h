#pragma once
// The clock of the window and terminal front-ends: the headless clock model
// (virtual time that moves on at waits and by a fixed step a poll, the
// 18.2 Hz tick and the keys as events of that time) paced to the wall clock.
// A wait sleeps on the real front-end until the wall clock catches up with
// its virtual deadline or a key is typed; a typed key enters the model at the
// virtual time it was seen. The engine's behaviour then depends only on the
// keys and their virtual times, which is what a demo records and what a
// headless run given those keys reproduces exactly.
#include <cstdint>
#include <memory>

#include "platform/frontends.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace yrk {

enum class PacedMode {
  kPlay,      // typed keys, stick and mouse as the real front-end reads them
  kRecord,    // typed keys only: stick and mouse read as absent
  kPlayback,  // the keys of options.Keys only; typed keys are dropped
};

// Far enough that a run never reaches it, small enough that sums never wrap.
constexpr std::uint64_t kNoStopUs = UINT64_MAX / 4;

class PacedPlatform final : public Platform {
 public:
  // inner: a started window or terminal front-end, made without script keys,
  // recorder or callbacks (options carries those for the clock model).
  PacedPlatform(std::unique_ptr<Platform> inner, const FrontendOptions& options, PacedMode mode);

  void Present(const ScreenFrame& frame) override { inner_->Present(frame); }
  std::uint64_t NowUs() override { return clock_.NowUs(); }
  TimeOfDay WallClock() override { return clock_.WallClock(); }
  void WaitUntil(std::uint64_t deadline_us) override;
  std::optional<KeyPress> PollKey() override;
  std::uint8_t ShiftState() override { return clock_.ShiftState(); }
  StickReading ReadStick() override;
  PointerReading ReadPointer() override;
  void SetKeyRepeat(int delay_ms, int rate_ms) override { inner_->SetKeyRepeat(delay_ms, rate_ms); }
  void Speaker(std::uint32_t freq_hz, std::uint64_t at_us) override;
  void SetTickHandler(std::function<void()> handler) override { clock_.SetTickHandler(std::move(handler)); }
  bool CloseRequested() override { return clock_.CloseRequested(); }
  const bool* CloseRequestedFlag() const override { return clock_.CloseRequestedFlag(); }
  std::string Name() const override { return inner_->Name(); }

  const HeadlessPlatform& Clock() const { return clock_; }

 private:
  // Moves the typed keys into the model, and a close into its stop.
  void TakeTypedInput();
  // The real front-end's time of virtual time virtual_us.
  std::uint64_t InnerTimeOf(std::uint64_t virtual_us) const { return virtual_us + offset_us_; }
  // The virtual time the wall clock stands at, never before NowUs().
  std::uint64_t WallVirtualNow();
  // Sleeps on the real front-end until the wall clock reaches virtual_us or
  // input arrives.
  void SleepToward(std::uint64_t virtual_us);

  std::unique_ptr<Platform> inner_;
  HeadlessPlatform clock_;
  PacedMode mode_;
  std::uint64_t offset_us_ = 0;
};

// The options of the clock model for a paced front-end in mode: the playback
// stops at the end of the keys plus the linger, the others only when closed.
FrontendOptions PacedClockOptions(const FrontendOptions& options, PacedMode mode);
// The options of the real front-end under it: no keys, recorder or callbacks.
FrontendOptions PacedInnerOptions(const FrontendOptions& options);

}  // namespace yrk
