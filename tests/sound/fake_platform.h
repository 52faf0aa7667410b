#pragma once
// A scriptable platform for the sound, input and audio tests: virtual time
// that moves only through WaitUntil, Advance and key polls; scheduled keys;
// stick readings on a timeline; queued mouse readings; recorded speaker events.
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "platform/audio/speaker_recorder.h"
#include "platform/platform.h"

namespace yrk::testing {

class FakePlatform final : public Platform {
 public:
  struct TimedKey {
    std::uint64_t at_us;
    KeyPress key;
  };
  struct StickPhase {
    std::uint64_t until_us;  // the reading holds until this time
    StickReading reading;
  };

  void Present(const ScreenFrame& frame) override {
    ++presents;
    last_frame = frame;
  }
  std::uint64_t NowUs() override { return now_us; }
  TimeOfDay WallClock() override { return clock ? clock(now_us) : TimeOfDay{}; }
  void WaitUntil(std::uint64_t deadline_us) override {
    ++waits;
    std::uint64_t target = deadline_us;
    if (!keys.empty() && keys.front().at_us > now_us) target = std::min(target, keys.front().at_us);
    AdvanceTo(std::max(target, now_us));
  }
  std::optional<KeyPress> PollKey() override {
    AdvanceTo(now_us + poll_us);
    if (keys.empty() || keys.front().at_us > now_us) return std::nullopt;
    const KeyPress k = keys.front().key;
    keys.pop_front();
    return k;
  }
  std::uint8_t ShiftState() override {
    ++shift_reads;
    return shift;
  }
  StickReading ReadStick() override {
    while (!stick.empty() && stick.front().until_us <= now_us && stick.size() > 1) stick.pop_front();
    return stick.empty() ? StickReading{} : stick.front().reading;
  }
  PointerReading ReadPointer() override {
    if (pointer.empty()) return {};
    const PointerReading p = pointer.front();
    pointer.pop_front();
    return p;
  }
  void SetKeyRepeat(int delay_ms, int rate_ms) override {
    key_repeat.emplace_back(delay_ms, rate_ms);
  }
  void Speaker(std::uint32_t freq_hz, std::uint64_t at_us) override {
    recorder.Record(freq_hz, at_us);
  }
  void SetTickHandler(std::function<void()> handler) override { tick = std::move(handler); }
  bool CloseRequested() override { return close_at_us != 0 && now_us >= close_at_us; }
  std::string Name() const override { return "fake"; }

  // Moves time forward, running the tick at every multiple of kTickUs passed.
  void AdvanceTo(std::uint64_t target_us) {
    while ((next_tick_ * kTickUs) <= target_us) {
      now_us = next_tick_ * kTickUs;
      ++next_tick_;
      if (tick) tick();
    }
    now_us = target_us;
  }
  void RunTicks(int count) { AdvanceTo((next_tick_ + count - 1) * kTickUs); }
  void Type(std::uint16_t code, std::uint8_t shift_bits = 0, std::uint64_t at_us = 0) {
    keys.push_back({at_us, KeyPress{code, shift_bits}});
  }

  std::uint64_t now_us = 0;
  std::uint64_t poll_us = 0;
  std::uint64_t close_at_us = 0;
  std::function<TimeOfDay(std::uint64_t)> clock;
  std::deque<TimedKey> keys;
  std::deque<StickPhase> stick;
  std::deque<PointerReading> pointer;
  std::vector<std::pair<int, int>> key_repeat;
  std::uint8_t shift = 0;
  int shift_reads = 0;
  int presents = 0;
  int waits = 0;
  ScreenFrame last_frame{};
  SpeakerRecorder recorder;
  std::function<void()> tick;

 private:
  std::uint64_t next_tick_ = 1;
};

// Installs a fresh FakePlatform for one test and removes it afterwards.
struct FakePlatformScope {
  FakePlatform platform;
  FakePlatformScope() { SetCurrentPlatform(&platform); }
  ~FakePlatformScope() { SetCurrentPlatform(nullptr); }
};

}  // namespace yrk::testing
