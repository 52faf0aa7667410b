/*
 * Drives the headless platform with key scripts and checks what an engine would see of its virtual
 * clock, which moves only when a test polls or waits. Options() turns a script and two limits into
 * the settings the platform is built from, and the earlier of the maximum time and the script's
 * end plus the linger becomes the stop. Keys, timer ticks, checkpoints and the stop are then met
 * in time order, and callbacks read the clock at the moment of their event. Times are in
 * microseconds from zero, so the expected values are exact and do not depend on the speed of the
 * machine.
 */
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/speaker_recorder.h"

namespace yrk {
namespace {

// A bad script is reported with EXPECT rather than ASSERT because ASSERT can only be used in a
// function returning void. The defaults linger half a second and cap the run at 600 s, so a test
// that needs a longer run has to raise both values.
FrontendOptions Options(std::string_view keys, std::uint64_t linger_us = 500000,
                        std::uint64_t max_time_us = 600000000) {
  FrontendOptions options;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(keys, &options.Keys, &error)) << error;
  options.LingerUs = linger_us;
  options.MaxTimeUs = max_time_us;
  return options;
}

TEST(HeadlessPlatformTest, PollsAdvanceTimeAndHandOutKeysInOrder) {
  HeadlessPlatform platform(Options("a WAIT:10 b c"));
  EXPECT_EQ(platform.NowUs(), 0u);
  std::vector<std::uint16_t> codes;
  std::vector<std::uint64_t> times;
  std::uint64_t last = 0;
  // The script ends at 130000 and lingers to 630000, so this loop finishes well before the stop,
  // after which polls hand out no keys.
  while (platform.NowUs() < 300000) {
    // A poll moves the clock before it looks for a key. So a, due at 0, is taken at 1000, and b,
    // due at 110000, is taken by the poll that ends exactly then.
    if (auto key = platform.PollKey()) {
      codes.push_back(key->Code);
      times.push_back(platform.NowUs());
    }
    EXPECT_GE(platform.NowUs(), last + kPollUs) << "every poll moves time on";
    last = platform.NowUs();
  }
  EXPECT_EQ(codes, (std::vector<std::uint16_t>{'a', 'b', 'c'}));
  // b arrives at 110 ms (a's gap plus the wait), c one gap later.
  EXPECT_EQ(times, (std::vector<std::uint64_t>{1000, 110000, 120000}));
}

// The keys fall due at 0, 10000 and 20000. The first is in the buffer before any wait begins, so
// only the other two can end one.
TEST(HeadlessPlatformTest, KeysWaitInTheBufferUntilPolled) {
  HeadlessPlatform platform(Options("1 2 3", 600000000));
  platform.WaitUntil(1000000);
  EXPECT_EQ(platform.NowUs(), 10000u) << "the wait ended when the second key arrived";
  // This wait ends at 20000 with the third key. The next finds no key still to come and runs to
  // its full deadline.
  platform.WaitUntil(1000000);
  platform.WaitUntil(1000000);
  EXPECT_EQ(platform.NowUs(), 1000000u) << "keys already buffered do not cut a wait short";
  std::string typed;
  while (auto key = platform.PollKey()) typed += static_cast<char>(key->Code);
  EXPECT_EQ(typed, "123");
}

// The stop is the script's end plus the linger, capped by the maximum time. For "a b WAIT:100"
// that is two key gaps (20000), a wait of 1000000 and the linger of 500000, or 1520000, unless a
// maximum of 300000 comes first.
TEST(HeadlessPlatformTest, StopsAfterTheScriptAndLinger) {
  struct Case {
    const char* Keys;
    std::uint64_t LingerUs, MaxTimeUs, StopUs;
  };
  const Case cases[] = {
      {"", 500000, 600000000, 500000},
      {"a b WAIT:100", 500000, 600000000, 20000 + 1000000 + 500000},
      {"a b WAIT:100", 500000, 300000, 300000},
      {"", 0, 600000000, 0},
  };
  for (const Case& c : cases) {
    HeadlessPlatform platform(Options(c.Keys, c.LingerUs, c.MaxTimeUs));
    EXPECT_EQ(platform.StopUs(), c.StopUs) << c.Keys;
    while (!platform.CloseRequested()) platform.WaitUntil(UINT64_MAX);
    EXPECT_EQ(platform.NowUs(), c.StopUs) << "a long wait ends at the stop";
    // In the "a b" cases both keys are still in the buffer here, as nothing has polled before, and
    // they must not come out after the stop.
    EXPECT_FALSE(platform.PollKey().has_value()) << "no keys once the run is over";
    platform.WaitUntil(platform.NowUs() + 5000);
    // The poll above accounts for kPollUs of this time and the wait for the other 5000.
    EXPECT_EQ(platform.NowUs(), c.StopUs + kPollUs + 5000) << "time still runs for timed loops";
  }
}

// The flag the play loop reads instead of calling CloseRequested() is the
// same answer at every step: before and at the stop, after a poll, and when
// a stop moved to the present closes the run at once.
TEST(HeadlessPlatformTest, TheCloseFlagIsCloseRequestedAtEveryStep) {
  HeadlessPlatform platform(Options("a WAIT:10", 300000));
  // The pointer is fetched once and read through for the rest of the run, so the platform must
  // keep updating the same bool.
  const bool* flag = platform.CloseRequestedFlag();
  ASSERT_NE(flag, nullptr);
  const auto same = [&](const char* what) {
    EXPECT_EQ(*flag, platform.CloseRequested()) << what;
    EXPECT_EQ(*flag, platform.NowUs() >= platform.StopUs()) << what;
  };
  same("at the start");
  EXPECT_FALSE(*flag);
  platform.PollKey();
  same("after a poll");
  // The stop is at 410000: one key gap, a wait of 100000 and the linger of 300000. This wait ends
  // at 409999 and the next one covers the last microsecond.
  platform.WaitUntil(platform.StopUs() - 1);
  same("just before the stop");
  EXPECT_FALSE(*flag);
  platform.WaitUntil(UINT64_MAX);
  same("at the stop");
  EXPECT_TRUE(*flag);

  HeadlessPlatform other(Options("", 600000000));
  other.WaitUntil(50000);
  EXPECT_FALSE(*other.CloseRequestedFlag());
  // No poll or wait follows, so StopAt itself has to update the flag.
  other.StopAt(other.NowUs());
  EXPECT_TRUE(*other.CloseRequestedFlag()) << "a stop at the present closes at once";
  EXPECT_TRUE(other.CloseRequested());
}

// Tick k falls at k * 65536 * 1000000 / 1193182 us, rounded down. The first is at 54925 and the
// eighteenth at 988657, the last one inside the first second.
TEST(HeadlessPlatformTest, TicksFollowTheVirtualClock) {
  HeadlessPlatform platform(Options("", 600000000));
  std::vector<std::uint64_t> tick_times;
  platform.SetTickHandler([&] { tick_times.push_back(platform.NowUs()); });
  platform.WaitUntil(1000000);
  ASSERT_EQ(tick_times.size(), 18u);  // 18.2 a second
  EXPECT_EQ(tick_times[0], 54925u);
  EXPECT_EQ(tick_times[17], 988657u);
  // A thousand polls carry the clock from 1 s to 2 s, so the total below also covers ticks that
  // fell due during polls.
  for (int i = 0; i < 1000; ++i) platform.PollKey();
  platform.WaitUntil(60000000);
  EXPECT_EQ(tick_times.size(), 1092u) << "60 s hold 1092 ticks, polled or waited";
}

// What a tick handler adds while the clock runs takes effect within the
// same advance: a key it inserts arrives at its time and ends the wait
// there, and a stop it moves earlier ends the next wait at the new time.
TEST(HeadlessPlatformTest, KeysAndStopsSetByATickHandlerTakeEffectInTheSameAdvance) {
  FrontendOptions options = Options("", 600000000);
  std::vector<std::uint64_t> stops;
  // The callback needs the platform, which is built from the options holding that callback. The
  // pointer is therefore null during construction, and an event at time 0 would dereference it;
  // here the stop starts out at 600 s.
  HeadlessPlatform* running = nullptr;
  options.OnStop = [&] { stops.push_back(running->NowUs()); };
  HeadlessPlatform platform(options);
  running = &platform;
  // Multiplying before dividing keeps rounding errors from adding up: tick 4 is at 219701, while
  // four times the rounded first tick would give 219700.
  const auto tick_us = [](std::uint64_t k) { return k * 65536ULL * 1000000ULL / 1193182ULL; };
  int ticks = 0;
  platform.SetTickHandler([&] {
    // The second tick is at 109850, so the key is due at 116850, before the third tick at 164776.
    if (++ticks == 2) platform.InsertKey(platform.NowUs() + 7000, KeyPress{'k', 0});
    if (ticks == 4) platform.StopAt(platform.NowUs() + 3000);
  });
  platform.WaitUntil(1000000);
  EXPECT_EQ(platform.NowUs(), tick_us(2) + 7000) << "the wait ends at the inserted key";
  ASSERT_TRUE(platform.PollKey().has_value());
  platform.WaitUntil(1000000);
  EXPECT_EQ(platform.NowUs(), tick_us(4) + 3000) << "the wait ends at the moved stop";
  EXPECT_EQ(stops, (std::vector<std::uint64_t>{tick_us(4) + 3000}));
  EXPECT_TRUE(platform.CloseRequested());
  // The fifth tick would come at 274627, after the moved stop at 222701, so a larger count means
  // that the wait ran too far.
  EXPECT_EQ(ticks, 4);
}

TEST(HeadlessPlatformTest, ShiftStateIsThatOfTheLastKeyTaken) {
  HeadlessPlatform platform(Options("SHIFT+UP UP"));
  EXPECT_EQ(platform.ShiftState(), 0);
  ASSERT_EQ(platform.PollKey()->Code, kKeyUp);
  EXPECT_EQ(platform.ShiftState(), kShiftLeft);
  platform.WaitUntil(5000);
  EXPECT_EQ(platform.ShiftState(), kShiftLeft);
  // The second key is due at 10000 and ends this wait there. Its shift state of 0 is read only
  // after the poll that takes it.
  platform.WaitUntil(100000);
  ASSERT_EQ(platform.PollKey()->Code, kKeyUp);
  EXPECT_EQ(platform.ShiftState(), 0);
}

// The recorder is declared before the platform that holds a pointer to it, so it is destroyed
// after the platform. Silence is recorded as an event of its own, with frequency 0.
TEST(HeadlessPlatformTest, RecordsSpeakerAndKeepsTheLastFrame) {
  SpeakerRecorder recorder;
  FrontendOptions options = Options("");
  options.Recorder = &recorder;
  HeadlessPlatform platform(options);
  platform.Speaker(440, 0);
  platform.WaitUntil(20000);
  platform.Speaker(0, platform.NowUs());
  ASSERT_EQ(recorder.Events().size(), 2u);
  EXPECT_EQ(recorder.Events()[1].AtUs, 20000u);
  EXPECT_EQ(recorder.Events()[1].FreqHz, 0u);

  ScreenFrame frame;
  frame.Cells[5] = Cell{'x', 0x1E};
  platform.Present(frame);
  EXPECT_EQ(platform.LastFrame().Cells[5], (Cell{'x', 0x1E}));
  EXPECT_EQ(platform.PresentCount(), 1);
}

TEST(HeadlessPlatformTest, WallClockIsVirtual) {
  struct Case {
    std::uint32_t start_hsec;  // 0: the default start, noon
    std::uint64_t after_us;
    TimeOfDay expected;
  };
  // The time of day is the start plus the whole hundredths elapsed, modulo the 8640000 in a day.
  // For example, 8639999 plus 20000 us is 8640001, which wraps to 1, a hundredth past midnight.
  const Case cases[] = {
      {0, 61230000, {12, 1, 1, 23}},
      {0, 0, {12, 0, 0, 0}},
      {8639999, 0, {23, 59, 59, 99}},
      {8639999, 20000, {0, 0, 0, 1}},                     // past midnight
      {8639999, 3600000000ULL + 9999, {0, 59, 59, 99}},   // an hour on, a part hundredth dropped
      {1, 3599990000ULL, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Both limits are two hours, since the helper's default maximum of 600 s would cut short the
    // waits of about an hour.
    FrontendOptions options = Options("", 7200000000ULL, 7200000000ULL);
    if (c.start_hsec != 0) options.ClockStartHsec = c.start_hsec;
    HeadlessPlatform platform(options);
    platform.WaitUntil(c.after_us);
    const TimeOfDay t = platform.WallClock();
    const std::string what = std::to_string(c.start_hsec) + " + " + std::to_string(c.after_us) + " us";
    EXPECT_EQ(t.Hour, c.expected.Hour) << what;
    EXPECT_EQ(t.Minute, c.expected.Minute) << what;
    EXPECT_EQ(t.Second, c.expected.Second) << what;
    EXPECT_EQ(t.Hundredths, c.expected.Hundredths) << what;
    // The game clock's own read gives what WallClock does.
    EXPECT_EQ(platform.WallClockInMinute(), t.Second * 100 + t.Hundredths) << what;
  }
}

// The game clock's read of the time within the minute, against the one made
// from WallClock, at every hundredth of a stretch across midnight and at
// times in between the hundredths.
TEST(HeadlessPlatformTest, WallClockInMinuteIsWallClocksMinute) {
  FrontendOptions options = Options("", 7200000000ULL, 7200000000ULL);
  // The clock starts 90 s before midnight and the loop covers 200 s, so the day wraps partway
  // through.
  options.ClockStartHsec = 8640000 - 9000;
  HeadlessPlatform platform(options);
  // The step is less than half a hundredth and does not divide 10000, so each hundredth is sampled
  // at least twice and at shifting offsets.
  for (std::uint64_t us = 0; us < 200000000; us += 3337) {
    platform.WaitUntil(us);
    const TimeOfDay t = platform.WallClock();
    ASSERT_EQ(platform.WallClockInMinute(), t.Second * 100 + t.Hundredths) << us << " us";
  }
}

TEST(HeadlessPlatformTest, CheckpointsAndTheStopAreAnnouncedAtTheirTimeBeforeTheEngineSeesThem) {
  // Checkpoints at 10 ms and (two) at 520 ms, the stop LingerUs after the
  // script: checkpoints at the stop's time come before it, and those past a
  // maximum time are never reached.
  struct Case {
    std::uint64_t LingerUs, MaxTimeUs;
    std::vector<std::string> Want;
  };
  const Case cases[] = {
      {300000, 600000000, {"check 0 at 10000", "check 1 at 520000", "check 2 at 520000", "stop at 820000"}},
      {0, 600000000, {"check 0 at 10000", "check 1 at 520000", "check 2 at 520000", "stop at 520000"}},
      {300000, 400000, {"check 0 at 10000", "stop at 400000"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    FrontendOptions options = Options("a DUMP:x WAIT:50 b EXPECT:y DUMP:z", c.LingerUs, c.MaxTimeUs);
    HeadlessPlatform* running = nullptr;
    options.OnCheckpoint = [&](std::size_t index) {
      seen.push_back("check " + std::to_string(index) + " at " + std::to_string(running->NowUs()));
    };
    options.OnStop = [&] {
      // The run must already count as closed when the stop is announced.
      EXPECT_TRUE(running->CloseRequested());
      seen.push_back("stop at " + std::to_string(running->NowUs()));
    };
    HeadlessPlatform platform(options);
    running = &platform;
    // The engine polls every millisecond and notices the stop only after it.
    while (!platform.CloseRequested()) {
      platform.PollKey();
      // One turn takes up to 8 ms, so events fall between the engine's own steps; the first
      // checkpoint, at 10000, comes during the turn that starts at 8000.
      platform.WaitUntil(platform.NowUs() + 7000);
    }
    // Running on past the stop must announce nothing more, even in the last case, where this
    // passes the two checkpoints at 520000.
    platform.WaitUntil(platform.NowUs() + 5000000);
    EXPECT_EQ(seen, c.Want) << c.MaxTimeUs;
  }
}

TEST(HeadlessPlatformTest, AStopAtTimeZeroIsAnnouncedAtOnce) {
  int stops = 0;
  FrontendOptions options = Options("", 0);
  // The stop at time 0 is announced from inside the constructor, so this handler must not touch
  // the platform.
  options.OnStop = [&] { ++stops; };
  HeadlessPlatform platform(options);
  EXPECT_EQ(stops, 1);
  platform.WaitUntil(1000000);
  EXPECT_EQ(stops, 1) << "only once";
}

// The loop has no way out of its own, so the platform has to end the process. EXPECT_EXIT runs the
// block in a child process, which leaves the other tests running.
TEST(HeadlessPlatformDeathTest, AnEngineThatIgnoresTheStopIsEnded) {
  EXPECT_EXIT(
      {
        bool overrun_seen = false;
        FrontendOptions options = Options("", 0);
        options.OnOverrun = [&] {
          overrun_seen = true;
          // EXPECT_EXIT matches the child's standard error, so this text shows that the handler
          // ran before the exit with status 3.
          std::fputs("overrun handler ran\n", stderr);
        };
        HeadlessPlatform platform(options);
        for (;;) platform.PollKey();
      },
      ::testing::ExitedWithCode(3), "overrun handler ran");
}

}  // namespace
}  // namespace yrk
