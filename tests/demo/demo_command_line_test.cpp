// Recording, playback, timedemo and refusal through the command line, headless.
#include <gtest/gtest.h>

#include <regex>

#include "demo/demo_support.h"

namespace yrk {
namespace {

using demo_test::DemoDir;
using demo_test::ReadFile;
using demo_test::WriteFile;

// Into the first board, a few steps among its creatures, and a save.
constexpr const char* kTour =
    "WAIT:20 P WAIT:50 DOWN WAIT:30 RIGHT RIGHT WAIT:40 LEFT WAIT:60 S WAIT:30 ENTER WAIT:30";

class DemoCommandLineTest : public ::testing::Test {
 protected:
  DemoCommandLineTest() : dir_("yrk_demo_cli") {}

  // Records kTour headless with seed; keeps the dump and the save.
  void Record(const std::string& seed_args) {
    int status = -1;
    const std::string out = dir_.Run("--headless " + seed_args + " --keys '" + std::string(kTour) +
                                         "' --record-demo tour.demo --dump-screen rec.txt DEFAULT",
                                     &status);
    ASSERT_EQ(status, 0) << out;
    recorded_save_ = ReadFile(dir_.File("SAVED.SAV"));
    ASSERT_FALSE(recorded_save_.empty());
    std::filesystem::remove(dir_.File("SAVED.SAV"));
  }

  DemoDir dir_;
  std::string recorded_save_;
};

TEST_F(DemoCommandLineTest, PlaybackGivesTheRecordedScreenAndSave) {
  Record("--seed 99");
  const std::string demo = ReadFile(dir_.File("tour.demo"));
  EXPECT_EQ(demo.rfind("yrk-demo 1\nworld DEFAULT.YRK\nsha256 ", 0), 0u) << demo;
  EXPECT_NE(demo.find("\nseed 99\n"), std::string::npos);
  EXPECT_NE(demo.find("\nstartup 1 ACCESSIBLE\n"), std::string::npos);
  int status = -1;
  const std::string out =
      dir_.Run("--headless --play-demo tour.demo --linger 0 --dump-screen play.txt", &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(ReadFile(dir_.File("play.txt")), ReadFile(dir_.File("rec.txt")));
  EXPECT_EQ(ReadFile(dir_.File("SAVED.SAV")), recorded_save_);
}

// Without --seed the seed comes from the clock; the demo keeps it, and the
// world is found by its name from another folder when given there.
TEST_F(DemoCommandLineTest, PlaybackFromAnotherFolderWithTheWorldGiven) {
  Record("");
  std::filesystem::create_directories(dir_.File("elsewhere"));
  int status = -1;
  const std::string out = dir_.RunIn(
      "elsewhere", "--headless --play-demo ../tour.demo ../DEFAULT.YRK --linger 0 --dump-screen play.txt",
      &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(ReadFile(dir_.File("elsewhere/play.txt")), ReadFile(dir_.File("rec.txt")));
}

TEST_F(DemoCommandLineTest, TimedemoPrintsTicksWallTimeAndRate) {
  Record("--seed 5");
  int status = -1;
  const std::string out = dir_.Run("--timedemo tour.demo", &status);
  ASSERT_EQ(status, 0) << out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      out, m, std::regex(R"(timedemo: (\d+) ticks in ([0-9.]+) s wall time, ([0-9.]+) ticks per second)")))
      << out;
  // 3.9 s of recorded virtual time plus the linger: 18.2 ticks a second.
  EXPECT_GT(std::stoi(m[1]), 60);
}

// A world that changed is refused unless --force; the message names the demo.
TEST_F(DemoCommandLineTest, AnotherWorldIsRefusedUnlessForced) {
  Record("--seed 1");
  std::string world = ReadFile(dir_.File("DEFAULT.YRK"));
  world.back() = static_cast<char>(world.back() ^ 1);
  WriteFile(dir_.File("DEFAULT.YRK"), world);
  int status = -1;
  const std::string out = dir_.Run("--headless --play-demo tour.demo", &status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(out.find("tour.demo: recorded on another world"), std::string::npos) << out;
  dir_.Run("--headless --play-demo tour.demo --force", &status);
  EXPECT_EQ(status, 0);
}

// Bad demo files: each a one-line message and exit status 2.
TEST_F(DemoCommandLineTest, BadDemoFilesAreRefusedWithOneLine) {
  Record("--seed 1");
  const std::string good = ReadFile(dir_.File("tour.demo"));
  const struct {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2 + 3), "line"},
      {"no end", good.substr(0, good.rfind("end ")), "cut short"},
      {"version", "yrk-demo 9" + good.substr(good.find('\n')), "unknown demo version 9"},
      {"not a demo", "hello\n", "not a demo file"},
      {"empty", "", "not a demo file"},
      {"bad key", good.substr(0, good.rfind("end ")) + "key x 1 0\n" + good.substr(good.rfind("end ")),
       "key needs"},
      {"no such world", std::regex_replace(good, std::regex("world DEFAULT.YRK"), "world NOPE.YRK"),
       "cannot be found"},
  };
  for (const auto& c : cases) {
    WriteFile(dir_.File("bad.demo"), c.text);
    int status = -1;
    const std::string out = dir_.Run("--headless --play-demo bad.demo", &status);
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.name << ": " << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.name << ": " << out;
  }
  int status = -1;
  EXPECT_NE(dir_.Run("--headless --play-demo missing.demo", &status).find("cannot read the demo file"),
            std::string::npos);
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST_F(DemoCommandLineTest, RecordingNeedsAWorldAndPlaybackTakesNoKeys) {
  int status = -1;
  EXPECT_NE(dir_.Run("--headless --record-demo x.demo", &status).find("needs the WORLD"), std::string::npos);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  dir_.Run("--headless --play-demo x.demo --keys P", &status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace yrk
