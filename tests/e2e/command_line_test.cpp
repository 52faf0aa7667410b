// The program run as a whole, headless, through its command line.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_run.h"

namespace yrk::test {
namespace {

// The empty world as the title screen shows it. Legend: '#' a wall (code
// B2h, yellow on black), 'M' stat 0 as the title screen's monitor (a blank in
// grey), '.' floor (a blank).
constexpr const char* kEmptyWorld[] = {
    "############################################################",
    "#..........................................................#",
    "#............................M.............................#",
    "############################################################",
};

// A start-up file that skips the start-up questions and the licence window.
const std::vector<std::pair<std::string, std::string>> kSkipQuestions = {
    {"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"}};

HeadlessRun RunToTitle(const std::vector<std::string>& arguments) {
  return RunHeadless(arguments, kSkipQuestions);
}

void ExpectEmptyWorld(const HeadlessRun& run) {
  ASSERT_TRUE(run.Screen) << run.Stderr;
  for (int y = 0; y < 25; ++y) {
    const char* art = y == 0 || y == 24 ? kEmptyWorld[0] : y == 11 ? kEmptyWorld[2] : kEmptyWorld[1];
    for (int x = 0; x < 60; ++x) {
      const Cell cell = run.At(x, y);
      switch (art[x]) {
        case '#': EXPECT_EQ(cell, (Cell{0xB2, 0x0E})) << x << "," << y; break;
        case 'M': EXPECT_EQ(cell, (Cell{' ', 0x07})) << x << "," << y; break;
        default: EXPECT_EQ(cell.Char, ' ') << x << "," << y; break;
      }
    }
  }
}

TEST(CommandLineTest, HeadlessRunDumpsTheEmptyWorld) {
  const HeadlessRun run = RunToTitle({"--seed", "1"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  ExpectEmptyWorld(run);
}

TEST(CommandLineTest, EscEndsTheProgramNormally) {
  // Esc asks whether to quit; Y confirms.
  for (const char* keys : {"ESC Y", "a b WAIT:20 ESC y", "ESC N WAIT:30 ESC Y"}) {
    const HeadlessRun run = RunToTitle({"--keys", keys, "--linger", "100000", "--max-time", "200000"});
    EXPECT_EQ(run.ExitStatus, 0) << keys << ": " << run.Stderr;
    ExpectEmptyWorld(run);
  }
}

TEST(CommandLineTest, EscAtAStartUpQuestionEndsNormally) {
  const HeadlessRun run = RunHeadless({"--keys", "ESC"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  ASSERT_TRUE(run.Screen);
  EXPECT_NE(run.At(29, 11), (Cell{0x02, 0x1F})) << "no world was shown";
}

TEST(CommandLineTest, RunsAreDeterministic) {
  // The start-up questions answered by keys: K)eyboard, C)olour.
  const std::vector<std::string> args{"--seed", "42", "--keys", "K C UP WAIT:30 LEFT SHIFT+DOWN"};
  const HeadlessRun first = RunHeadless(args);
  const HeadlessRun second = RunHeadless(args);
  ASSERT_EQ(first.ExitStatus, 0) << first.Stderr;
  EXPECT_FALSE(first.DumpText.empty());
  EXPECT_EQ(first.DumpText, second.DumpText);
  ExpectEmptyWorld(first);
}

TEST(CommandLineTest, KeyScriptFromAFile) {
  const HeadlessRun run = RunHeadless({"--keys-file", "keys.txt"}, {{"keys.txt", "K\nC WAIT:5\nESC Y\n"}});
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  ExpectEmptyWorld(run);
}

TEST(CommandLineTest, BadArgumentsAreRefusedWithStatus2) {
  struct Case {
    std::vector<std::string> Args;
    const char* Message;
  };
  const Case cases[] = {
      {{"--headless", "--keys", "UP sideways"}, "sideways"},
      {{"--headless", "--keys", "\"unclosed"}, "unclosed"},
      {{"--headless", "--no-such-option"}, "--no-such-option"},
      {{"--headless", "--seed", "4294967296"}, "--seed"},
      {{"--headless", "--seed", "-1"}, "--seed"},
      {{"--headless", "--linger", "soon"}, "--linger"},
      {{"--headless", "--max-time", "-5"}, "--max-time"},
      {{"--frontend", "printer"}, "printer"},
      {{"--headless", "--keys-file", "missing.txt"}, "missing.txt"},
      {{"--headless", "--keys", "a", "--keys-file", "k.txt"}, "--keys"},
      {{"--headless", "one.yrk", "two.yrk"}, "two.yrk"},
      {{"--headless", "--volume", "101"}, "--volume"},
      {{"--headless", "--aspect", "16:9"}, "16:9"},
      {{"--headless", "--key-repeat", "fast"}, "fast"},
  };
  for (const Case& c : cases) {
    const HeadlessRun run = RunProgramRaw(c.Args);
    EXPECT_EQ(run.ExitStatus, 2) << c.Args.back();
    EXPECT_NE(run.Stderr.find(c.Message), std::string::npos) << run.Stderr;
  }
}

TEST(CommandLineTest, CheckpointsAreRefusedOutsideAHeadlessRun) {
  for (const char* frontend : {"window", "terminal"}) {
    const HeadlessRun run = RunProgramRaw({"--frontend", frontend, "--mute", "--keys", "WAIT:10 DUMP:x.txt"});
    EXPECT_EQ(run.ExitStatus, 2) << frontend << ": " << run.Stderr;
    EXPECT_EQ(run.Stderr, "yrk: DUMP: and EXPECT: checkpoints need a headless run (--headless)\n") << frontend;
  }
}

TEST(CommandLineTest, HelpAndVersion) {
  const HeadlessRun help = RunProgramRaw({"--help"});
  EXPECT_EQ(help.ExitStatus, 0);
  for (const char* option : {"--frontend", "--headless", "--seed", "--keys", "--keys-file", "--linger",
                             "--max-time", "--dump-screen", "--expect-screen", "--update-expected",
                             "--screenshot", "--record-audio", "DUMP:FILE", "EXPECT:FILE"})
    EXPECT_NE(help.Stdout.find(option), std::string::npos) << option;
  const HeadlessRun version = RunProgramRaw({"--version"});
  EXPECT_EQ(version.ExitStatus, 0);
  EXPECT_FALSE(version.Stdout.empty());
}

// --help lists the options in groups, in this order, and ends with where
// files go.
TEST(CommandLineTest, HelpGroupsTheOptionsAndEndsWithTheFiles) {
  const HeadlessRun help = RunProgramRaw({"--help"});
  ASSERT_EQ(help.ExitStatus, 0);
  const std::string& text = help.Stdout;
  std::size_t at = 0;
  for (const char* part : {"Play:", "--frontend", "--write-settings", "Window:", "--font", "--scale", "--aspect",
                           "--fullscreen", "--key-repeat", "Sound:", "--mute", "--volume", "--speaker-filter",
                           "--record-audio", "Headless and tests:", "--headless", "--seed", "--keys", "--dump-screen",
                           "--screenshot", "Files:", "yrk.conf", "kelpoyrk.cfg"}) {
    const std::size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << " after offset " << at << " in\n" << text;
    at = found;
  }
}

TEST(CommandLineTest, WithoutAFrontendOrTerminalTheRunIsHeadless) {
  // stdout is a file here and there is no display: the default falls back to headless.
  const HeadlessRun run = RunProgramRaw({"--keys", "ESC"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
}

// Samples in a mono 16-bit WAV file: its size less the 44-byte header, halved.
std::size_t WavSamples(const std::string& wav) { return wav.size() < 44 ? 0 : (wav.size() - 44) / 2; }

TEST(CommandLineTest, RecordingAndScreenshotCoverTheRun) {
  // The run's virtual length shows in the recording: a confirmed quit ends it at once,
  // while an empty script runs until its linger is over.
  const HeadlessRun quit = RunToTitle({"--keys", "ESC Y", "--linger", "100000", "--record-audio", "a.wav",
                                        "--screenshot", "s.png"});
  ASSERT_EQ(quit.ExitStatus, 0) << quit.Stderr;
  ASSERT_TRUE(quit.Files.count("a.wav")) << quit.Stderr;
  EXPECT_EQ(quit.Files.at("a.wav").substr(0, 4), "RIFF");
  EXPECT_LT(WavSamples(quit.Files.at("a.wav")), 44100u) << "less than a second";
  ASSERT_TRUE(quit.Files.count("s.png")) << quit.Stderr;
  EXPECT_EQ(quit.Files.at("s.png").substr(1, 3), "PNG");

  const HeadlessRun linger = RunToTitle({"--linger", "100", "--record-audio", "a.wav"});
  ASSERT_EQ(linger.ExitStatus, 0) << linger.Stderr;
  ASSERT_TRUE(linger.Files.count("a.wav"));
  EXPECT_GE(WavSamples(linger.Files.at("a.wav")), 44100u);
  EXPECT_LT(WavSamples(linger.Files.at("a.wav")), 44100u + 4410u);
}

TEST(CommandLineTest, ExitFilesThatCannotBeWritten) {
  // A screenshot or recording that fails is reported without failing the run.
  const HeadlessRun media = RunToTitle(
      {"--screenshot", "/nonexistent-dir/s.png", "--record-audio", "/nonexistent-dir/a.wav"});
  EXPECT_EQ(media.ExitStatus, 0) << media.Stderr;
  EXPECT_NE(media.Stderr.find("--screenshot"), std::string::npos);
  EXPECT_NE(media.Stderr.find("--record-audio"), std::string::npos);
  ExpectEmptyWorld(media);
  // The screen dump is what tools read: failing to write it fails the run.
  const HeadlessRun dump = RunProgramRaw({"--headless", "--dump-screen", "/nonexistent-dir/s.txt"});
  EXPECT_EQ(dump.ExitStatus, 1);
  EXPECT_NE(dump.Stderr.find("/nonexistent-dir/s.txt"), std::string::npos);
}

}  // namespace
}  // namespace yrk::test
