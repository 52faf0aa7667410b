#pragma once
// The headless front-end: virtual time that advances only when the engine
// polls or waits, scripted keys delivered into a keyboard buffer at their
// script times, the 18.2 Hz tick driven by the virtual clock, and a stop
// condition after which CloseRequested() is true. Deterministic and fast.
// Screen checkpoints of the script and the stop itself are announced to the
// program (FrontendOptions) at their virtual time, while the engine waits.
#include <cstdint>
#include <deque>
#include <functional>

#include "platform/frontends.h"
#include "platform/platform.h"

namespace yrk {

// Virtual time a poll of the controls takes.
constexpr std::uint64_t kPollUs = 1000;
// How long after the stop the engine may keep running before OnOverrun.
constexpr std::uint64_t kOverrunGraceUs = 60000000;

class HeadlessPlatform final : public Platform {
 public:
  explicit HeadlessPlatform(const FrontendOptions& options);

  void Present(const ScreenFrame& frame) override;
  std::uint64_t NowUs() override { return now_us_; }
  TimeOfDay WallClock() override;
  void WaitUntil(std::uint64_t deadline_us) override;
  std::optional<KeyPress> PollKey() override;
  std::uint8_t ShiftState() override { return shift_; }
  StickReading ReadStick() override { return {}; }
  PointerReading ReadPointer() override { return {}; }
  void SetKeyRepeat(int, int) override {}
  void Speaker(std::uint32_t freq_hz, std::uint64_t at_us) override;
  void SetTickHandler(std::function<void()> handler) override { tick_handler_ = std::move(handler); }
  bool CloseRequested() override { return now_us_ >= stop_us_; }
  std::string Name() const override { return "headless"; }

  const ScreenFrame& LastFrame() const { return last_frame_; }
  std::uint64_t StopUs() const { return stop_us_; }
  int PresentCount() const { return present_count_; }

 private:
  void AdvanceTo(std::uint64_t target_us);
  std::uint64_t TickTimeUs(std::uint64_t tick) const;

  FrontendOptions options_;
  std::uint64_t now_us_ = 0;
  std::uint64_t stop_us_ = 0;
  std::size_t next_key_ = 0;
  std::size_t next_check_ = 0;
  bool stopped_ = false;
  std::uint64_t next_tick_ = 1;
  std::deque<KeyPress> buffer_;
  std::uint8_t shift_ = 0;
  std::function<void()> tick_handler_;
  ScreenFrame last_frame_{};
  int present_count_ = 0;
  bool overrun_called_ = false;
};

}  // namespace yrk
