// The demo file's writer and reader: round trips and refusals.
#include "platform/demo/demo_file.h"

#include <gtest/gtest.h>

namespace yrk {
namespace {

// A demo whose values sit at the edges of what the reader takes. The seed is the largest 32-bit
// number, and the clock is 24 * 60 * 60 * 100 - 1; the damage cases below add one to each and
// expect a refusal.
DemoFile Sample() {
  DemoFile demo;
  demo.WorldName = "CAVE.YRK";
  demo.WorldSha256 = std::string(64, 'c');
  demo.Seed = 4294967295U;
  demo.ClockStartHsec = 8639999;
  demo.StartupLines[1] = "ACCESSIBLE";
  // The space, the percent sign, the control byte and the byte above 0x7F all have to be escaped
  // to survive on a line of text.
  demo.StartupLines[3] = "SPEED 3 %\x01\xE9";
  // Two keys share time 5, so equal times must be accepted, and the last key falls exactly on the
  // end time.
  demo.Keys = {{0, {80, 0}}, {5, {200, 2}}, {5, {13, 0}}, {kMaxScriptUs, {255, 255}}};
  demo.EndUs = kMaxScriptUs;
  return demo;
}

TEST(DemoFileTest, RoundTripKeepsEveryField) {
  const DemoFile demo = Sample();
  const std::string text = FormatDemo(demo);
  EXPECT_NE(text.find("\nstartup 3 SPEED%203%20%25%01%E9\n"), std::string::npos) << text;
  DemoFile back;
  std::string error;
  ASSERT_TRUE(ParseDemo(text, &back, &error)) << error;
  EXPECT_EQ(back.WorldName, demo.WorldName);
  EXPECT_EQ(back.WorldSha256, demo.WorldSha256);
  EXPECT_EQ(back.Seed, demo.Seed);
  EXPECT_EQ(back.ClockStartHsec, demo.ClockStartHsec);
  EXPECT_EQ(back.StartupLines, demo.StartupLines);
  // The sizes must match before the loop, which indexes back.Keys by the length of demo.Keys.
  ASSERT_EQ(back.Keys.size(), demo.Keys.size());
  for (std::size_t i = 0; i < demo.Keys.size(); ++i) {
    EXPECT_EQ(back.Keys[i].AtUs, demo.Keys[i].AtUs);
    EXPECT_EQ(back.Keys[i].Key.Code, demo.Keys[i].Key.Code);
    EXPECT_EQ(back.Keys[i].Key.Shift, demo.Keys[i].Key.Shift);
  }
  EXPECT_EQ(back.EndUs, demo.EndUs);
}

TEST(DemoFileTest, CommentsBlankLinesAndCrLfAreRead) {
  // The comment and the blank line come before the version line, so the reader has to skip them
  // before it looks for the header.
  std::string text = "# made by hand\r\n\r\n" + FormatDemo(Sample());
  DemoFile back;
  std::string error;
  EXPECT_TRUE(ParseDemo(text, &back, &error)) << error;
}

// Each damage to a good file, and the words its message must hold.
TEST(DemoFileTest, DamagedFilesAreRefusedNamingTheLine) {
  const std::string good = FormatDemo(Sample());
  // Changes the first match only. If from is not in the text, find gives npos and string::replace
  // throws, so a case that no longer fits the format cannot pass as an undamaged file.
  const auto replace = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {"", "line 1: not a demo file"},
      {replace("yrk-demo 1", "yrk-demo 2"), "line 1: unknown demo version 2"},
      {replace("yrk-demo 1", "yrk-demo x"), "version is not a number"},
      {replace("yrk-demo 1", "demo 1"), "not a demo file"},
      {replace("world CAVE.YRK", "world dir/CAVE.YRK"), "line 2: world needs a file name"},
      {replace("sha256 c", "sha256 C"), "line 3: sha256 needs"},
      {replace("seed 4294967295", "seed 4294967296"), "line 4: seed needs"},
      {replace("clock 8639999", "clock 8640000"), "line 5: clock needs"},
      {replace("startup 1", "startup 6"), "startup needs a line number"},
      {replace("ACCESSIBLE", "ACCESS%2"), "startup text"},
      {replace("key 0 80", "key 6 80"), "line 9: keys must come in time order"},
      {replace("key 5 200 2", "key 5 256 2"), "key needs"},
      {replace("key 5 200 2", "key 5  200 2"), "key needs"},
      {replace("\nend ", "\nseed 1\nend "), "a line given twice"},
      {good + "key 1 1 1\n", "nothing may follow the end line"},
      {good.substr(0, good.find("\nend ") + 1), "cut short"},
      {good.substr(0, good.find("\nkey 5 200") + 6), "cut short"},
      {replace("seed 4294967295\n", ""), "lines are all needed"},
      {replace("key 0 80", "kee 0 80"), "unknown line 'kee'"},
  };
  for (const auto& c : cases) {
    DemoFile demo;
    std::string error;
    EXPECT_FALSE(ParseDemo(c.text, &demo, &error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.says << " -- got: " << error;
    // The message has to stay on one line, even when it quotes part of the damaged file.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace yrk
