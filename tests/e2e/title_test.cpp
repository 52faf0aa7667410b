// The title screen of the empty world, run through the whole program headless
// and compared with a golden dump by the program's --expect-screen.
// YRK_UPDATE_GOLDEN=1 rewrites the dump instead (read the diff before
// committing it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/golden_screen.h"
#include "support/headless_run.h"

namespace yrk::test {
namespace {

const char* const kGoldenPath = YRK_GOLDEN_DIR "/title_empty.txt";

// A start-up file whose lines 2 and 3 skip every start-up question and the
// licence window.
const std::vector<std::pair<std::string, std::string>> kSkipToTitle = {
    {"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"}};

// Runs the program with the golden dump as its expected screen: the
// program's own comparison prints any difference on stderr and exits with 4.
HeadlessRun RunAgainstGolden(std::vector<std::string> arguments,
                             const std::vector<std::pair<std::string, std::string>>& files) {
  const std::vector<std::string> golden = GoldenScreenArguments(kGoldenPath);
  arguments.insert(arguments.end(), golden.begin(), golden.end());
  return RunHeadless(arguments, files);
}

struct Text {
  int x, y;
  const char* text;
  std::uint8_t attr;
};

TEST(TitleScreenTest, EmptyWorldTitleMatchesTheGoldenDump) {
  const HeadlessRun run = RunAgainstGolden({"--seed", "1"}, kSkipToTitle);
  EXPECT_EQ(run.ExitStatus, 0) << "title of the empty world: " << run.Stderr;
  ASSERT_TRUE(run.Screen);

  // The title table's sidebar, in the default theme.
  const Text texts[] = {
      {62, 5, "Pick a command:", 0x1C},  // light red on blue
      {62, 7, " W ", 0x30},              // on cyan
      {65, 7, " World:", 0x1E},
      {69, 8, "Untitled", 0x1F},
      {62, 11, " P ", 0x70},
      {65, 11, " Play", 0x1F},
      {65, 12, " Restore game", 0x1E},
      {65, 13, " Quit", 0x1E},
      {65, 16, " License Info", 0x1F},
      {65, 17, " High Scores", 0x1E},
      {62, 21, " S ", 0x70},
      {66, 21, "Game speed:", 0x1E},
      {66, 23, "F....:....S", 0x1E},
  };
  for (const Text& t : texts) {
    const std::string text(t.text);
    EXPECT_EQ(run.Row(t.y, t.x, static_cast<int>(text.size())), text) << t.x << "," << t.y;
    for (std::size_t i = 0; i < text.size(); ++i) {
      EXPECT_EQ(run.At(t.x + static_cast<int>(i), t.y).Attr, t.attr) << t.text << " at " << i;
    }
  }
  // The slider's marker at the default speed 4: column 66 + 4 + 1.
  EXPECT_EQ(run.At(71, 22), (Cell{0x1F, 0x1F}));
}

TEST(TitleScreenTest, StartUpQuestionsAnsweredByKeysReachTheSameTitle) {
  // Without kelpoyrk.cfg: K(eyboard) and C(olour) answer the two questions;
  // Esc closes the licence window opened at the first entry.
  const HeadlessRun run = RunAgainstGolden({"--seed", "1", "--keys", "K C WAIT:50 ESC WAIT:50"}, {});
  EXPECT_EQ(run.ExitStatus, 0) << "title after the start-up questions: " << run.Stderr;
}

TEST(TitleScreenTest, QuitQuestionEndsTheProgramOnlyOnYes) {
  struct Case {
    const char* keys;
    bool still_running;  // the P typed afterwards started a game
  };
  const Case cases[] = {
      {"Q WAIT:20 Y WAIT:20 P WAIT:50", false},
      {"Q WAIT:20 y WAIT:20 P WAIT:50", false},
      {"ESC WAIT:20 Y WAIT:20 P WAIT:50", false},
      {"Q WAIT:20 N WAIT:20 P WAIT:50", true},
      {"Q WAIT:20 ESC WAIT:20 P WAIT:50", true},
  };
  for (const Case& c : cases) {
    const HeadlessRun run = RunHeadless({"--keys", c.keys}, kSkipToTitle);
    EXPECT_EQ(run.ExitStatus, 0) << c.keys << ": " << run.Stderr;
    ASSERT_TRUE(run.Screen) << c.keys;
    const bool playing = run.Row(7, 64, 8) == " Health:";
    EXPECT_EQ(playing, c.still_running) << c.keys;
    EXPECT_EQ(run.Row(5, 61, 19), c.still_running ? "   Pausing...      " : "                   ")
        << c.keys << ": the question was taken off row 5";
  }
}

TEST(TitleScreenTest, KeysThatOnlyRestartTheTitlePass) {
  // N ends the title pass, which starts again with nothing changed; a key
  // outside the table is ignored. A is the licence window, closed by Esc; E
  // the editor, left by Esc with nothing changed.
  for (const char* keys : {"N WAIT:20", "X WAIT:20", "A WAIT:50 ESC WAIT:50", "E WAIT:20 ESC WAIT:50"}) {
    const HeadlessRun run = RunAgainstGolden({"--seed", "1", "--keys", keys}, kSkipToTitle);
    EXPECT_EQ(run.ExitStatus, 0) << keys << ": " << run.Stderr;
  }
}

TEST(TitleScreenTest, SpeedSliderMovesTheMarker) {
  const HeadlessRun run = RunHeadless({"--keys", "S WAIT:10 RIGHT RIGHT WAIT:10 ENTER WAIT:20"},
                                      kSkipToTitle);
  ASSERT_TRUE(run.Screen) << run.Stderr;
  EXPECT_EQ(run.At(73, 22), (Cell{0x1F, 0x1F})) << "speed 6: marker at 66 + 6 + 1";
  EXPECT_EQ(run.At(71, 22).Char, ' ');
}

}  // namespace
}  // namespace yrk::test
