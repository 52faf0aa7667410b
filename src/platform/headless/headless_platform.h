#pragma once
// The headless front-end: virtual time that advances only when the engine
// polls or waits, scripted keys delivered into a keyboard buffer at their
// script times, the 18.2 Hz tick driven by the virtual clock, and a stop
// condition after which CloseRequested() is true. Deterministic and fast.
// Screen checkpoints of the script and the stop itself are announced to the
// program (FrontendOptions) at their virtual time, while the engine waits.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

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
  std::uint64_t VirtualNowUs() const { return now_us_; }
  TimeOfDay WallClock() override;
  std::uint16_t WallClockInMinute() override;
  void WaitUntil(std::uint64_t deadline_us) override;
  std::optional<KeyPress> PollKey() override;
  std::uint8_t ShiftState() override { return shift_; }
  StickReading ReadStick() override { return {}; }
  PointerReading ReadPointer() override { return {}; }
  void SetKeyRepeat(int, int) override {}
  void Speaker(std::uint32_t freq_hz, std::uint64_t at_us) override;
  void SetTickHandler(std::function<void()> handler) override { tick_handler_ = std::move(handler); }
  bool CloseRequested() override { return closed_; }
  const bool* CloseRequestedFlag() const override { return &closed_; }
  std::string Name() const override { return "headless"; }

  // The last presented frame; an empty one unless the options keep frames.
  const ScreenFrame& LastFrame() const { return last_frame_; }
  std::uint64_t StopUs() const { return stop_us_; }
  int PresentCount() const { return present_count_; }
  // Ticks fired so far.
  std::uint64_t TickCount() const { return next_tick_ - 1; }

  // The clock model, for a front-end that paces it to the wall clock and
  // feeds it keys as they are typed (platform/demo/paced_platform.h).
  // Runs every event due at or before target_us. As a wait, it ends
  // earlier: at the stop when it began before it, and at the first key
  // delivered, also when the stop or the key is set while it runs (by a wait
  // inside the tick handler).
  void AdvanceTo(std::uint64_t target_us, bool as_wait = false);
  // Where WaitUntil(deadline_us) would move virtual time to now.
  std::uint64_t WaitTarget(std::uint64_t deadline_us) const;
  std::uint64_t NextTickUs() const { return next_tick_us_; }
  // Adds a key arriving at at_us, which must not lie before NowUs(); it goes
  // after the keys already due at that time.
  void InsertKey(std::uint64_t at_us, KeyPress key);
  // Moves the stop to at_us when that is earlier (at_us not before NowUs()).
  void StopAt(std::uint64_t at_us);
  bool Stopped() const { return stopped_; }
  std::uint32_t ClockStartHsec() const { return options_.ClockStartHsec; }
  // The keys delivered into the buffer so far, with their times.
  std::vector<ScriptedKey> DeliveredKeys() const;
  std::size_t DeliveredCount() const { return next_key_; }

 private:
  std::uint64_t TickTimeUs(std::uint64_t tick) const;
  // The times of the next checkpoint and the next key (UINT64_MAX: none).
  std::uint64_t CheckpointUs() const;
  std::uint64_t KeyUs() const;
  void NoteNextEvent();
  void NoteNextTick();
  std::uint64_t AdvanceLimit(std::uint64_t target_us, bool as_wait, bool before_stop,
                             std::size_t first_key) const;
  void RunNextEvent();
  [[noreturn, gnu::cold]] void Overran();

  FrontendOptions options_;
  // The clock and the stop change only through SetNow and StopAt, which
  // keep closed_ (now at or past the stop) true to them.
  void SetNow(std::uint64_t us) {
    now_us_ = us;
    closed_ = now_us_ >= stop_us_;
  }
  std::uint64_t now_us_ = 0;
  std::uint64_t stop_us_ = 0;
  bool closed_ = false;
  std::size_t next_key_ = 0;
  std::size_t next_check_ = 0;
  bool stopped_ = false;
  std::uint64_t next_tick_ = 1;
  // The time of the next tick, of the next event other than a tick, and of
  // the next event of any kind.
  std::uint64_t next_tick_us_ = 0;
  std::uint64_t other_event_us_ = 0;
  std::uint64_t next_event_us_ = 0;
  // Counts the calls that may move what an advance's limit depends on (the
  // clock, the keys, the stop), so an advance can tell whether its tick
  // handler made one.
  std::uint64_t changes_ = 0;
  std::deque<KeyPress> buffer_;
  std::uint8_t shift_ = 0;
  std::function<void()> tick_handler_;
  ScreenFrame last_frame_{};
  int present_count_ = 0;
  bool overrun_called_ = false;
};

}  // namespace yrk
