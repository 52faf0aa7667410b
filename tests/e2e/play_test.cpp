// Play of the empty world through the whole program, headless: the game
// starts paused, the first walkable step unpauses it, the pause key and a
// wall, and the way back to the title screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "store/store.h"
#include "support/headless_run.h"
#include "support/world_builder.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/model.h"
#include "world/world_file.h"

namespace yrk::test {
namespace {

const std::vector<std::pair<std::string, std::string>> kSkipToTitle = {
    {"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"}};

constexpr Cell kPlayer{0x02, 0x1F};
constexpr Cell kFloor{' ', 0x0F};
constexpr Cell kWall{0xB2, 0x0E};

// Board cell (x, y) on screen.
Cell BoardCell(const HeadlessRun& run, int x, int y) { return run.At(x - 1, y - 1); }

HeadlessRun Play(const std::string& keys) {
  // P starts the game; the wait lets the board come in before the first step.
  return RunHeadless({"--seed", "3", "--keys", "P WAIT:50 " + keys}, kSkipToTitle);
}

bool OnPlaySidebar(const HeadlessRun& run) { return run.Row(7, 64, 8) == " Health:"; }
std::string PauseRow(const HeadlessRun& run) { return run.Row(5, 64, 10); }

TEST(PlayTest, GameStartsPausedAndTheFirstStepUnpauses) {
  const HeadlessRun paused = Play("");
  EXPECT_EQ(paused.ExitStatus, 0) << paused.Stderr;
  ASSERT_TRUE(paused.Screen);
  EXPECT_TRUE(OnPlaySidebar(paused));
  EXPECT_EQ(PauseRow(paused), "Pausing...");
  const Cell start = BoardCell(paused, 30, 12);
  EXPECT_TRUE(start == kPlayer || start == kFloor) << "the paused player blinks in his cell";

  // Two steps left, one down: the player leaves his cell, and what lay under
  // him (the floor) comes back.
  const HeadlessRun moved = Play("LEFT WAIT:20 LEFT WAIT:20 DOWN WAIT:20");
  ASSERT_TRUE(moved.Screen) << moved.Stderr;
  EXPECT_EQ(BoardCell(moved, 28, 13), kPlayer);
  for (auto [x, y] : {std::pair{30, 12}, {29, 12}, {28, 12}}) {
    EXPECT_EQ(BoardCell(moved, x, y), kFloor) << x << "," << y;
  }
  EXPECT_EQ(moved.Row(5, 61, 19), std::string(19, ' ')) << "unpaused: the pause message is gone";
}

TEST(PlayTest, WallBlocksAPausedPlayerWithoutUnpausing) {
  // Up to the row below the top wall (the first step unpauses), pause with
  // the pause key, then try the wall.
  std::string to_wall;
  for (int i = 0; i < 10; ++i) to_wall += "UP WAIT:15 ";
  const std::string paused_at_wall = to_wall + "P WAIT:30 UP WAIT:30 UP WAIT:30";

  const HeadlessRun blocked = Play(paused_at_wall);
  ASSERT_TRUE(blocked.Screen) << blocked.Stderr;
  EXPECT_EQ(BoardCell(blocked, 30, 1), kWall) << "the wall stays";
  const Cell at = BoardCell(blocked, 30, 2);
  EXPECT_TRUE(at == kPlayer || at == kFloor) << "the player is still below the wall, blinking";
  EXPECT_EQ(PauseRow(blocked), "Pausing...") << "walking into the wall does not unpause";

  const HeadlessRun walked = Play(paused_at_wall + " DOWN WAIT:30");
  ASSERT_TRUE(walked.Screen) << walked.Stderr;
  EXPECT_EQ(BoardCell(walked, 30, 3), kPlayer);
  EXPECT_EQ(walked.Row(5, 64, 10), std::string(10, ' ')) << "the step away unpauses";
}

TEST(PlayTest, EscAsksToEndTheGameAndYesReturnsToTheTitle) {
  struct Case {
    const char* keys;
    bool on_title;
  };
  const Case cases[] = {
      {"ESC WAIT:20 Y WAIT:50", true},                    // paused
      {"LEFT WAIT:20 ESC WAIT:20 Y WAIT:50", true},       // running
      {"LEFT WAIT:20 ESC WAIT:20 N WAIT:50", false},      // no: play goes on
      {"LEFT WAIT:20 Q WAIT:20 Y WAIT:50", true},         // Q is the same question
  };
  for (const Case& c : cases) {
    const HeadlessRun run = Play(c.keys);
    EXPECT_EQ(run.ExitStatus, 0) << c.keys << ": " << run.Stderr;
    ASSERT_TRUE(run.Screen) << c.keys;
    EXPECT_EQ(run.Row(5, 62, 15) == "Pick a command:", c.on_title) << c.keys;
    EXPECT_EQ(OnPlaySidebar(run), !c.on_title) << c.keys;
  }
}

TEST(PlayTest, AfterAGameTheTitleShowsBoardZeroAndQuitEndsWithStatusZero) {
  const HeadlessRun run =
      Play("LEFT WAIT:20 ESC WAIT:20 Y WAIT:50 Q WAIT:20 Y WAIT:20 P WAIT:50");
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  ASSERT_TRUE(run.Screen);
  EXPECT_FALSE(OnPlaySidebar(run)) << "the program ended before the last P";
  EXPECT_EQ(BoardCell(run, 29, 12), (Cell{' ', 0x07})) << "the monitor stands where the player left";
  EXPECT_EQ(BoardCell(run, 30, 12), kFloor);
}

// The bytes of the empty world under another name with a gem left of the
// player, saved by the engine.
std::string GemWorldFile(const std::string& name) {
  testing::BeginWorld(name);
  TheWorld.Board.Tiles[29][12] = Tile{GEM, ElementDefs[GEM].colour};
  return testing::SavedWorldBytes(name, "yrk_play_");
}

TEST(PlayTest, WorldNamedAtStartIsLoadedAndPlayReloadsItOnceItWasPlayed) {
  auto files = kSkipToTitle;
  files.emplace_back("CASTLE.YRK", GemWorldFile("CASTLE"));

  const HeadlessRun title = RunHeadless({"CASTLE"}, files);
  EXPECT_EQ(title.ExitStatus, 0) << title.Stderr;
  ASSERT_TRUE(title.Screen);
  EXPECT_EQ(title.Row(8, 69, 8), "CASTLE  ") << "the name from the command line, without .YRK";
  EXPECT_EQ(title.At(69, 8).Attr, 0x1F);

  // Played once (the step left takes the gem and unpauses), ended, then P
  // again: the world is read from its file, so the gem is back.
  const HeadlessRun again = RunHeadless(
      {"CASTLE", "--keys", "P WAIT:50 LEFT WAIT:30 ESC WAIT:20 Y WAIT:50 P WAIT:50"}, files);
  ASSERT_TRUE(again.Screen) << again.Stderr;
  EXPECT_TRUE(OnPlaySidebar(again));
  EXPECT_EQ(PauseRow(again), "Pausing...");
  EXPECT_EQ(BoardCell(again, 29, 12).Char, ElementDefs[GEM].glyph) << "the gem is back";
  EXPECT_EQ(again.Row(10, 64, 10), "   Gems:0 ");
  const Cell start = BoardCell(again, 30, 12);
  EXPECT_TRUE(start == kPlayer || start == kFloor);
}

}  // namespace
}  // namespace yrk::test
