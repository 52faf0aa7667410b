#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "sound/fake_platform.h"
#include "sound/sound.h"
#include "sound/sound_lock.h"
#include "world/random.h"

namespace yrk {
namespace {

using testing::FakePlatformScope;

std::vector<int> Bytes(const SoundPattern& p) {
  std::vector<int> out;
  for (const char c : p) out.push_back(static_cast<std::uint8_t>(c));
  return out;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RandomSeed(1234);
    SoundSetMuted(false);
    SoundStartup();
    Fake().recorder = SpeakerRecorder{};  // forget the start-up silence
  }
  void TearDown() override {
    SoundShutdown();
    SoundSilence();
  }
  std::vector<SpeakerEvent> Events() const { return scope_.platform.recorder.Events(); }
  testing::FakePlatform& Fake() { return scope_.platform; }

  FakePlatformScope scope_;
};

TEST_F(SoundTest, NotationGivesNoteAndLengthPairs) {
  struct Case {
    const char* notation;
    std::vector<int> pattern;
  };
  const Case cases[] = {
      {"tcf+cf+c", {48, 1, 53, 1, 64, 1, 69, 1, 80, 1}},
      {"s.-cd#e", {32, 3, 35, 3, 36, 3}},
      {"q3c", {48, 2}},              // 3 is the triplet mark, not drum 3
      {"--c!", {15, 1}},             // octave 1, C lowered: silent entry 15
      {"---c", {16, 1}},             // octave stops at 1
      {"++++c", {96, 1}},            // and at 6
      {"QxC z D", {0, 8, 48, 8, 50, 8}},  // rest; unknown characters ignored
      {"0159", {240, 1, 241, 1, 245, 1, 249, 1}},
      {"h..g#", {56, 36}},
      {"w......c", {48, 108}},       // length 546 kept in 8 bits
      {"c!#", {47, 1}},              // only one accidental is consumed
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bytes(NotationToPattern(c.notation)), c.pattern) << c.notation;
  }
}

TEST_F(SoundTest, NotationIsCutAt255BytesAndKeepsTheEchoText) {
  const std::string long_tune(200, 'c');
  const SoundPattern p = NotationToPattern(long_tune);
  EXPECT_EQ(p.size(), 255u);
  EXPECT_EQ(SoundQueue.SoundEchoText, std::string(50, 'c'));
  EXPECT_EQ(SoundQueue.SoundEchoTimer, 16);
  SoundQueue.SoundEchoTimer = 3;
  NotationToPattern("tc");
  EXPECT_EQ(SoundQueue.SoundEchoText, "tc");
  EXPECT_EQ(SoundQueue.SoundEchoTimer, 16);
}

TEST_F(SoundTest, ToneTableEntries) {
  EXPECT_EQ(ToneFrequency[1 * 16 + 0], 64);
  EXPECT_EQ(ToneFrequency[3 * 16 + 0], 256);
  EXPECT_EQ(ToneFrequency[3 * 16 + 9], 430);
  EXPECT_EQ(ToneFrequency[6 * 16 + 11], 3866);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ToneFrequency[i], 0) << "octave 0, tone " << i;
  for (int octave = 1; octave < 16; ++octave) {
    for (int tone = 12; tone < 16; ++tone) EXPECT_EQ(ToneFrequency[octave * 16 + tone], 0);
  }
  for (int n = 1; n < 6 * 16 + 12; ++n) {
    if (ToneFrequency[n] != 0 && ToneFrequency[n + 1] != 0) {
      EXPECT_LT(ToneFrequency[n], ToneFrequency[n + 1]);
    }
  }
}

TEST_F(SoundTest, DrumTable) {
  ASSERT_EQ(DrumSets[0].Count, 1);
  EXPECT_EQ(DrumSets[0].Freqs[0], 3200);
  for (int d = 1; d < 10; ++d) EXPECT_EQ(DrumSets[d].Count, 14) << d;
  for (int i = 1; i <= 14; ++i) {
    const int s = i - 1;
    EXPECT_EQ(DrumSets[1].Freqs[s], 1000 + 100 * i);
    EXPECT_EQ(DrumSets[2].Freqs[s], 1600 + 1600 * (i % 2) + 1600 * (i % 4));
    EXPECT_EQ(DrumSets[3].Freqs[s], 0);
    EXPECT_EQ(DrumSets[6].Freqs[s], 880 + 880 * (i % 2) + 440 * (i % 3));
    EXPECT_EQ(DrumSets[7].Freqs[s], 700 - 12 * i);
    EXPECT_GE(DrumSets[4].Freqs[s], 500);
    EXPECT_LT(DrumSets[4].Freqs[s], 5500);
    if (i % 2 == 1) {
      EXPECT_EQ(DrumSets[5].Freqs[s], 1600);
    } else {
      EXPECT_GE(DrumSets[5].Freqs[s], 800);
      EXPECT_LT(DrumSets[5].Freqs[s], 2400);
    }
    EXPECT_LE(DrumSets[8].Freqs[s], 1200 + 20 * i);
    EXPECT_GT(DrumSets[8].Freqs[s], 1200 + 20 * i - 40 * i);
    EXPECT_GE(DrumSets[9].Freqs[s], 220);
    EXPECT_LT(DrumSets[9].Freqs[s], 660);
  }
  // Drawn once: the tick does not change them.
  const auto before = DrumSets;
  SoundPlayPattern(1, NotationToPattern("4"));
  Fake().RunTicks(3);
  for (int d = 0; d < 10; ++d) EXPECT_EQ(DrumSets[d].Freqs, before[d].Freqs);
}

TEST_F(SoundTest, PriorityDecidesBetweenPlayingAndNewPatterns) {
  enum Outcome { kReplaced, kDropped, kAppended };
  struct Case {
    int playing, incoming;
    Outcome outcome;
  };
  const Case cases[] = {
      {3, 2, kDropped}, {3, 3, kReplaced}, {3, 4, kReplaced}, {3, -1, kAppended},
      {-1, 0, kDropped}, {-1, 10, kDropped}, {-1, -1, kAppended},
  };
  for (const Case& c : cases) {
    SoundSilence();
    SoundPlayPattern(static_cast<std::int16_t>(c.playing), NotationToPattern("qcde"));
    Fake().RunTicks(1);  // C played: position moves to D
    SoundPlayPattern(static_cast<std::int16_t>(c.incoming), NotationToPattern("tg"));
    const std::vector<int> buffer = Bytes(SoundQueue.PatternBuffer);
    switch (c.outcome) {
      case kReplaced:
        EXPECT_EQ(buffer, (std::vector<int>{55, 1})) << c.playing << " " << c.incoming;
        EXPECT_EQ(SoundQueue.PatternPriority, c.incoming);
        EXPECT_EQ(SoundQueue.NoteTicksLeft, 1);
        break;
      case kDropped:
        EXPECT_EQ(buffer, (std::vector<int>{48, 8, 50, 8, 52, 8})) << c.playing << " " << c.incoming;
        EXPECT_EQ(SoundQueue.PatternPos, 3);
        break;
      case kAppended:
        EXPECT_EQ(buffer, (std::vector<int>{50, 8, 52, 8, 55, 1})) << c.playing << " " << c.incoming;
        EXPECT_EQ(SoundQueue.PatternPos, 1);
        EXPECT_EQ(SoundQueue.PatternPriority, c.playing);
        EXPECT_EQ(SoundQueue.NoteTicksLeft, 8);
        break;
    }
    EXPECT_TRUE(SoundQueue.PatternPlaying);
    EXPECT_TRUE(SoundPatternPlaying());
  }
}

TEST_F(SoundTest, NothingIsQueuedWhenEmptyLockedOrTooLongToAppend) {
  SoundPlayPattern(1, "");
  EXPECT_FALSE(SoundQueue.PatternPlaying);
  EXPECT_FALSE(SoundPatternPlaying());
  SoundQueue.SoundLocked = true;
  SoundPlayPattern(1, NotationToPattern("c"));
  EXPECT_FALSE(SoundQueue.PatternPlaying);
  SoundQueue.SoundLocked = false;

  SoundPlayPattern(-1, NotationToPattern(std::string(100, 'c')));  // 200 bytes
  SoundPlayPattern(-1, std::string(55, '\x30'));  // together 255: dropped
  EXPECT_EQ(SoundQueue.PatternBuffer.size(), 200u);
  SoundPlayPattern(-1, std::string(54, '\x30'));  // together 254: appended
  EXPECT_EQ(SoundQueue.PatternBuffer.size(), 254u);
}

TEST_F(SoundTest, TickPlaysTonesRestsAndDrumsWithTimeStamps) {
  SoundPlayPattern(1, NotationToPattern("sc x t1"));
  Fake().RunTicks(6);
  const std::uint64_t t1 = kTickUs, t3 = 3 * kTickUs, t5 = 5 * kTickUs, t6 = 6 * kTickUs;
  std::vector<SpeakerEvent> expected = {{t1, 0}, {t1, 256}, {t3, 0}, {t5, 0}};
  for (int i = 0; i < 14; ++i) expected.push_back({t5 + i * 1000ull, static_cast<std::uint32_t>(1100 + 100 * i)});
  expected.push_back({t5 + 14000, 0});
  expected.push_back({t6, 0});  // no pair left: off and stopped
  const auto events = Events();
  ASSERT_EQ(events.size(), expected.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].AtUs, expected[i].AtUs) << i;
    EXPECT_EQ(events[i].FreqHz, expected[i].FreqHz) << i;
  }
  EXPECT_FALSE(SoundQueue.PatternPlaying);
  EXPECT_EQ(SoundQueue.TickCount, 6);
}

TEST_F(SoundTest, SoundOffStopsAtTheNextTickAndDoesNotResume) {
  SoundPlayPattern(1, NotationToPattern("wc"));
  Fake().RunTicks(2);
  SoundQueue.SoundOn = false;
  Fake().RunTicks(1);
  EXPECT_FALSE(SoundQueue.PatternPlaying);
  EXPECT_EQ(Events().back().FreqHz, 0u);
  SoundQueue.SoundOn = true;
  const std::size_t count = Events().size();
  Fake().RunTicks(40);
  EXPECT_FALSE(SoundQueue.PatternPlaying);
  EXPECT_EQ(Events().size(), count);
}

TEST_F(SoundTest, SilenceEmptiesTheQueueAndMuteSendsNothing) {
  SoundPlayPattern(-1, NotationToPattern("wc"));
  Fake().RunTicks(1);
  SoundSilence();
  EXPECT_FALSE(SoundQueue.PatternPlaying);
  EXPECT_TRUE(SoundQueue.PatternBuffer.empty());
  EXPECT_EQ(Events().back().FreqHz, 0u);

  const std::size_t count = Events().size();
  SoundSetMuted(true);
  SoundPlayPattern(1, NotationToPattern("tcdefg"));
  Fake().RunTicks(10);
  SpeakerOn(440);
  EXPECT_EQ(Events().size(), count);
  EXPECT_FALSE(SoundQueue.PatternPlaying);  // still played through, in time
  SoundSetMuted(false);
}

TEST_F(SoundTest, SpeakerIgnoresEighteenHertzOrLess) {
  SpeakerOn(18);
  SpeakerOn(0);
  EXPECT_TRUE(Events().empty());
  SpeakerOn(19);
  SpeakerOff();
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[0].FreqHz, 19u);
  EXPECT_EQ(Events()[1].FreqHz, 0u);
}

TEST_F(SoundTest, DelayPresentsThenWaitsThroughThePlatform) {
  Fake().now_us = 500;
  DelayMs(25);
  EXPECT_EQ(Fake().now_us, 25500u);
  EXPECT_GE(Fake().presents, 1);
  EXPECT_GE(Fake().waits, 1);
}

TEST_F(SoundTest, TimeElapsedOnTheTickCount) {
  std::int16_t mark = 0;
  EXPECT_TRUE(TimeElapsed(mark, 0));
  EXPECT_TRUE(TimeElapsed(mark, -5));
  EXPECT_EQ(SoundQueue.UseClockTime, false);
  EXPECT_FALSE(TimeElapsed(mark, 12));
  Fake().RunTicks(1);  // 6 hundredths
  EXPECT_FALSE(TimeElapsed(mark, 12));
  EXPECT_EQ(mark, 0);
  Fake().RunTicks(1);
  EXPECT_TRUE(TimeElapsed(mark, 12));
  EXPECT_EQ(mark, 12);
  // Wrapping tick count: now below mark still measures forward.
  SoundQueue.TickCount = 2;
  mark = static_cast<std::int16_t>(static_cast<std::uint16_t>(65530));
  EXPECT_TRUE(TimeElapsed(mark, 18));  // 12 - 65530 mod 65536 = 18
}

TEST_F(SoundTest, ClockProbeChoosesTheClockWhenItsHundredthsMove) {
  Fake().clock = [](std::uint64_t now_us) {
    const int hsec = static_cast<int>(now_us / 10000);
    return TimeOfDay{12, 0, (hsec / 100) % 60, hsec % 100};
  };
  std::int16_t mark = 0;
  for (int i = 0; i < 40 && !SoundQueue.UseClockTime; ++i) {
    TimeElapsed(mark, 0);
    Fake().RunTicks(1);
  }
  EXPECT_TRUE(SoundQueue.UseClockTime);
  EXPECT_EQ(SoundQueue.ClockProbeCount, 0);

  // Across a minute: mark 59.90 s, now 0.10 s.
  Fake().clock = [](std::uint64_t) { return TimeOfDay{12, 1, 0, 10}; };
  mark = 5990;
  EXPECT_FALSE(TimeElapsed(mark, 21));
  EXPECT_TRUE(TimeElapsed(mark, 20));
  EXPECT_EQ(mark, 10);
}

// The wait before a tick asks how long TimeElapsed still needs: on either
// clock the answer must reach 0 exactly when TimeElapsed turns true.
TEST_F(SoundTest, TimeUntilElapsedCountsDownToTimeElapsedOnBothClocks) {
  std::int16_t mark = 0;
  EXPECT_EQ(TimeUntilElapsed(mark, 0), 0);
  EXPECT_EQ(TimeUntilElapsed(mark, -3), 0);
  EXPECT_EQ(TimeUntilElapsed(mark, 12), 12);
  Fake().RunTicks(1);  // 6 hundredths on the tick count
  EXPECT_EQ(TimeUntilElapsed(mark, 12), 6);
  EXPECT_FALSE(TimeElapsed(mark, 12));
  Fake().RunTicks(1);
  EXPECT_EQ(TimeUntilElapsed(mark, 12), 0);
  EXPECT_EQ(mark, 0);  // asking moves no mark
  EXPECT_TRUE(TimeElapsed(mark, 12));

  // The time of day, across a minute: mark 59.90 s, now 0.05 s.
  SoundQueue.UseClockTime = true;
  Fake().clock = [](std::uint64_t) { return TimeOfDay{12, 1, 0, 5}; };
  mark = 5990;
  EXPECT_EQ(TimeUntilElapsed(mark, 20), 5);
  EXPECT_FALSE(TimeElapsed(mark, 20));
  Fake().clock = [](std::uint64_t) { return TimeOfDay{12, 1, 0, 10}; };
  EXPECT_EQ(TimeUntilElapsed(mark, 20), 0);
  EXPECT_TRUE(TimeElapsed(mark, 20));
}

// The play loop's one read before it waits: 0 and the mark moved exactly
// when TimeElapsed would say so, else what TimeUntilElapsed says, on both
// clocks and across the minute, including the probe that switches clocks.
TEST_F(SoundTest, TimeElapsedOrLeftIsTimeElapsedThenTimeUntilElapsed) {
  struct Case {
    bool clock_time;
    TimeOfDay now;
    int ticks;  // timer ticks run first (6 hundredths each on the tick count)
    std::int16_t mark;
    std::int8_t duration;
    int left;
    const char* what;
  };
  const Case cases[] = {
      {false, {}, 0, 0, 12, 12, "nothing passed"},
      {false, {}, 1, 0, 12, 6, "one tick of two"},
      {false, {}, 2, 0, 12, 0, "two ticks: elapsed"},
      {false, {}, 0, 0, 0, 0, "no duration"},
      {false, {}, 0, 0, -3, 0, "a negative duration"},
      {true, {12, 1, 0, 5}, 0, 5990, 20, 5, "across the minute, 15 of 20 passed"},
      {true, {12, 1, 0, 10}, 0, 5990, 20, 0, "across the minute, elapsed"},
  };
  for (const Case& c : cases) {
    SetUp();
    SoundQueue.ClockProbeCount = 0;
    SoundQueue.UseClockTime = c.clock_time;
    const TimeOfDay now = c.now;
    Fake().clock = [now](std::uint64_t) { return now; };
    Fake().RunTicks(c.ticks);
    std::int16_t mark = c.mark;
    EXPECT_EQ(TimeUntilElapsed(mark, c.duration), c.left) << c.what;
    std::int16_t elapsed_mark = c.mark;
    const bool elapsed = TimeElapsed(elapsed_mark, c.duration);
    EXPECT_EQ(TimeElapsedOrLeft(mark, c.duration), c.left) << c.what;
    EXPECT_EQ(elapsed, c.left == 0) << c.what;
    EXPECT_EQ(mark, elapsed_mark) << c.what << ": the mark moves as TimeElapsed moves it";
    TearDown();
  }
  // The probe runs as in TimeElapsed: a clock whose hundredths move is taken
  // up, and the figure is read on it.
  SetUp();
  int hundredths = 40;
  Fake().clock = [&hundredths](std::uint64_t) { return TimeOfDay{12, 0, 0, hundredths}; };
  std::int16_t mark = 0;
  TimeElapsedOrLeft(mark, 100);  // no probe on an even count
  Fake().RunTicks(1);
  TimeElapsedOrLeft(mark, 100);  // the first probe notes 40
  Fake().RunTicks(1);
  hundredths = 47;
  mark = 30;
  EXPECT_EQ(TimeElapsedOrLeft(mark, 20), 3) << "17 of 20 hundredths on the time of day";
  EXPECT_TRUE(SoundQueue.UseClockTime);
}

TEST_F(SoundTest, ClockProbeKeepsTheTickCountForAStillClockAndStopsAfter18Probes) {
  Fake().clock = [](std::uint64_t) { return TimeOfDay{12, 0, 0, 50}; };
  std::int16_t mark = 0;
  for (int i = 0; i < 60; ++i) {
    TimeElapsed(mark, 0);
    TimeElapsed(mark, 0);  // a second call in the same tick does not probe
    Fake().RunTicks(1);
  }
  EXPECT_FALSE(SoundQueue.UseClockTime);
  EXPECT_EQ(SoundQueue.ClockProbeCount, 0);
}

// The tick and the game clock take a path of their own while the process
// has one thread and the guarded one once it has two: both give the same
// tick counts, probe, clock choice, marks and answers, on a still clock and
// on a ticking one, with sound on, off and playing. (Run alone, as ctest
// runs every test, the first pass is the one-thread path; glibc never goes
// back to one thread once a second one was started.)
TEST_F(SoundTest, OneThreadPathsGiveWhatTheGuardedOnesGive) {
  const auto run = [this](bool ticking_clock) {
    testing::FakePlatform fake;
    SetCurrentPlatform(&fake);
    RandomSeed(1234);
    SoundStartup();
    fake.clock = [ticking_clock](std::uint64_t now_us) {
      const int hsec = ticking_clock ? static_cast<int>(now_us / 10000) : 50;
      return TimeOfDay{12, 0, (hsec / 100) % 60, hsec % 100};
    };
    std::vector<int> seen;
    std::int16_t mark = 0;
    for (int i = 0; i < 80; ++i) {
      if (i == 10) SoundPlayPattern(1, NotationToPattern("tcdefg"));
      if (i == 30) SoundQueue.SoundOn = false;
      if (i == 35) SoundQueue.SoundOn = true;
      seen.push_back(TimeElapsedOrLeft(mark, static_cast<std::int8_t>(i % 13)));
      seen.push_back(TimeUntilElapsed(mark, 7));
      fake.RunTicks(1 + i % 2);
      seen.insert(seen.end(),
                  {mark, SoundQueue.TickCount, SoundQueue.ClockProbeCount, SoundQueue.UseClockTime,
                   SoundQueue.PatternPlaying, SoundQueue.LastClockHundredths});
    }
    for (const SpeakerEvent& e : fake.recorder.Events()) {
      seen.insert(seen.end(), {static_cast<int>(e.AtUs), static_cast<int>(e.FreqHz)});
    }
    SoundShutdown();
    SetCurrentPlatform(&Fake());
    return seen;
  };
  for (const bool ticking_clock : {false, true}) {
    const bool alone = sound_detail::OnlyOneThread();
    const std::vector<int> first = run(ticking_clock);
    std::atomic<bool> done{false};
    std::thread idle([&] {
      while (!done) std::this_thread::yield();
    });
    ASSERT_FALSE(sound_detail::OnlyOneThread());
    const std::vector<int> guarded = run(ticking_clock);
    done = true;
    idle.join();
    EXPECT_EQ(first, guarded) << (alone ? "one thread against the lock" : "the lock twice")
                              << (ticking_clock ? ", ticking clock" : ", still clock");
  }
}

TEST_F(SoundTest, StartupInstallsTheTickAndShutdownRemovesIt) {
  EXPECT_TRUE(static_cast<bool>(Fake().tick));
  SoundShutdown();
  EXPECT_FALSE(static_cast<bool>(Fake().tick));
  SoundStartup();
  EXPECT_TRUE(static_cast<bool>(Fake().tick));
  EXPECT_EQ(SoundQueue.ClockProbeCount, 36);
  EXPECT_TRUE(SoundQueue.SoundOn);
}

TEST_F(SoundTest, TickOnAnotherThreadAndGameThreadShareTheQueue) {
  SoundSetMuted(true);  // the fake's recorder is not thread-safe; the queue is
  std::atomic<bool> stop{false};
  std::thread ticker([&] {
    for (int i = 0; i < 20000 && !stop; ++i) SoundTick();
  });
  std::int16_t mark = 0;
  for (int i = 0; i < 3000; ++i) {
    SoundPlayPattern(static_cast<std::int16_t>(i % 3 - 1), NotationToPattern("tcdefgab+c"));
    if (i % 7 == 0) SoundSilence();
    TimeElapsed(mark, 1);
  }
  stop = true;
  ticker.join();
  SoundSetMuted(false);
  EXPECT_LE(SoundQueue.PatternBuffer.size(), kPatternCapacity);
  EXPECT_GE(SoundQueue.PatternPos, 1);
  EXPECT_LE(SoundQueue.PatternPos, static_cast<int>(SoundQueue.PatternBuffer.size()) + 1);
}

// With a second thread in the process the queue lock is really taken: the
// other thread cannot get it while the game thread holds the guard, and can
// once the guard is gone. (Alone, the process takes no lock at all.)
TEST_F(SoundTest, QueueGuardExcludesAnotherThreadWhileHeld) {
  std::atomic<int> asked{0};
  std::atomic<int> answer{-1};
  std::thread other([&] {
    for (int round = 1; round <= 2; ++round) {
      while (asked.load() < round) std::this_thread::yield();
      const bool got = sound_detail::QueueMutex().try_lock();
      if (got) sound_detail::QueueMutex().unlock();
      answer = got ? 1 : 0;
    }
  });
  EXPECT_FALSE(sound_detail::OnlyOneThread());
  {
    sound_detail::QueueGuard guard;
    asked = 1;
    while (answer.load() < 0) std::this_thread::yield();
    EXPECT_EQ(answer.load(), 0) << "the guard holds the lock";
  }
  answer = -1;
  asked = 2;
  while (answer.load() < 0) std::this_thread::yield();
  EXPECT_EQ(answer.load(), 1) << "the guard let it go";
  other.join();
}

}  // namespace
}  // namespace yrk
