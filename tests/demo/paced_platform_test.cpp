// The paced clock against the headless one: a run recorded on a real
// front-end whose keys come at odd wall times, and whose every call costs
// some wall time, is repeated call for call by a headless run given the
// recorded keys.
#include "platform/demo/paced_platform.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "support/quiet_platform.h"

namespace yrk {
namespace {

// A real front-end with a wall clock of its own: each call takes a little
// wall time (jitter), waits end early when a typed key arrives, and the
// window closes at close_us.
class FakeFrontend final : public testing::QuietPlatform {
 public:
  struct Typed {
    std::uint64_t WallUs;
    KeyPress Key;
  };
  FakeFrontend(std::vector<Typed> typed, std::uint64_t close_us, unsigned seed)
      : typed_(std::move(typed)), close_us_(close_us), random_(seed) {}

  void Present(const ScreenFrame&) override {}
  std::uint64_t NowUs() override { return wall_us_; }
  void WaitUntil(std::uint64_t deadline_us) override {
    Spend();
    if (!arrived_.empty() || CloseRequested()) return;
    std::uint64_t wake = deadline_us;
    if (next_ < typed_.size()) wake = std::min(wake, typed_[next_].WallUs);
    wall_us_ = std::max(wall_us_, wake);
    Arrive();
  }
  std::optional<KeyPress> PollKey() override {
    Spend();
    if (arrived_.empty()) return std::nullopt;
    const KeyPress key = arrived_.front();
    arrived_.erase(arrived_.begin());
    return key;
  }
  bool CloseRequested() override { return wall_us_ >= close_us_; }
  std::string Name() const override { return "fake"; }

 private:
  void Spend() {
    wall_us_ += std::uniform_int_distribution<std::uint64_t>(0, 700)(random_);
    Arrive();
  }
  void Arrive() {
    while (next_ < typed_.size() && typed_[next_].WallUs <= wall_us_) arrived_.push_back(typed_[next_++].Key);
  }

  std::vector<Typed> typed_;
  std::size_t next_ = 0;
  std::vector<KeyPress> arrived_;
  std::uint64_t close_us_;
  std::uint64_t wall_us_ = 5000;
  std::mt19937 random_;
};

// An engine in miniature: a tick handler that waits inside the tick now and
// then (as drums do), polls, waits of several lengths chosen by what came
// in, until the platform closes. Returns the log of what it saw, when.
std::string Drive(Platform& platform) {
  std::ostringstream log;
  int ticks = 0;
  platform.SetTickHandler([&] {
    ++ticks;
    log << "tick " << platform.NowUs() << "\n";
    if (ticks % 5 == 0) platform.WaitUntil(platform.NowUs() + 1000);
  });
  std::uint64_t wait_us = 20000;
  for (int turn = 0; turn < 100000 && !platform.CloseRequested(); ++turn) {
    if (const auto key = platform.PollKey()) {
      log << "key " << key->Code << " at " << platform.NowUs() << " shift " << int{platform.ShiftState()}
          << "\n";
      wait_us = 1000 + key->Code * 700;
    }
    if (turn % 3 == 0) platform.PollKey();  // a poll that takes nothing
    platform.WaitUntil(platform.NowUs() + wait_us);
  }
  log << "closed at " << platform.NowUs() << "\n";
  platform.SetTickHandler({});
  return log.str();
}

TEST(PacedPlatformTest, RecordedRunRepeatsHeadlessCallForCall) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 random(seed);
    std::vector<FakeFrontend::Typed> typed;
    std::uint64_t at = 10000;
    for (int i = 0; i < 40; ++i) {
      at += std::uniform_int_distribution<std::uint64_t>(0, 90000)(random);  // some at once
      typed.push_back({at, KeyPress{static_cast<std::uint16_t>(40 + i), static_cast<std::uint8_t>(i % 3)}});
    }
    FrontendOptions options;
    PacedPlatform paced(std::make_unique<FakeFrontend>(typed, at + 300000, seed),
                        PacedClockOptions(options, PacedMode::kRecord), PacedMode::kRecord);
    const std::string recorded = Drive(paced);
    const HeadlessPlatform& clock = paced.Clock();
    ASSERT_EQ(clock.DeliveredKeys().size(), typed.size()) << "seed " << seed;

    FrontendOptions replay;
    replay.Keys.Keys = clock.DeliveredKeys();
    replay.Keys.EndUs = clock.StopUs();
    replay.LingerUs = 0;
    HeadlessPlatform headless(replay);
    EXPECT_EQ(Drive(headless), recorded) << "seed " << seed;
  }
}

// Virtual time keeps to the wall clock: never ahead of it by more than a
// poll, and behind it by no more than the allowed lag plus a wait's step.
TEST(PacedPlatformTest, VirtualTimeFollowsTheWallClock) {
  auto inner = std::make_unique<FakeFrontend>(std::vector<FakeFrontend::Typed>{}, 3000000, 7);
  FakeFrontend* fake = inner.get();
  FrontendOptions options;
  PacedPlatform paced(std::move(inner), PacedClockOptions(options, PacedMode::kPlay), PacedMode::kPlay);
  const std::uint64_t offset = fake->NowUs();
  int ticks = 0;
  paced.SetTickHandler([&] { ++ticks; });
  while (!paced.CloseRequested()) {
    paced.PollKey();
    paced.WaitUntil(paced.NowUs() + 30000);
    const std::uint64_t wall = fake->NowUs() - offset;
    ASSERT_LE(paced.NowUs(), wall + kPollUs);
    ASSERT_GE(paced.NowUs() + 100000 + 30000, wall);
  }
  paced.SetTickHandler({});
  // About 3 s of ticks at 18.2 Hz.
  EXPECT_NEAR(ticks, 54, 2);
}

// A playback takes only its own keys and stops at their end plus the linger.
TEST(PacedPlatformTest, PlaybackDropsTypedKeysAndStopsAfterTheLinger) {
  FrontendOptions options;
  options.Keys.Keys = {{50000, KeyPress{'a', 0}}};
  options.Keys.EndUs = 200000;
  options.LingerUs = 100000;
  PacedPlatform paced(std::make_unique<FakeFrontend>(
                          std::vector<FakeFrontend::Typed>{{20000, KeyPress{'z', 0}}}, UINT64_MAX, 3),
                      PacedClockOptions(options, PacedMode::kPlayback), PacedMode::kPlayback);
  std::string taken;
  while (!paced.CloseRequested()) {
    if (const auto key = paced.PollKey()) taken.push_back(static_cast<char>(key->Code));
    paced.WaitUntil(paced.NowUs() + 10000);
  }
  EXPECT_EQ(taken, "a");
  EXPECT_EQ(paced.NowUs(), 300000u);
}

}  // namespace
}  // namespace yrk
