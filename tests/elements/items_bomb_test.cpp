// The bomb: lighting, the countdown, the two blast phases and pushing a lit bomb.
#include <gtest/gtest.h>

#include <string>

#include "elements/items.h"
#include "items_fixture.h"

namespace yrk {
namespace {

using testing::ItemsTest;

// Takes a bomb from lighting through its countdown to the blast, mostly by calling the touch, tick
// and blast routines directly on small boards drawn as art. After a step the tests read back the
// tiles, the P1 counter of the bomb's stat, the screen cell and the queued sound. The two helpers
// make that state comparable: one writes the tiles out as art again, the other finds the bomb's
// stat index, and its -1 doubles as proof that the bomb is gone.
class BombTest : public ItemsTest {
 protected:
  // The board's elements as art again over rows 1..rows, columns 1..cols.
  static std::string Art(int cols, int rows) {
    // An element missing from the legend stays '?', so a stray tile shows up in the comparison.
    // EMPTY is handled apart because the legend has no entry for it. The search does not stop at a
    // match: of several letters for one element, such as k, r and b for KEY, the last one visited
    // wins.
    std::string out;
    for (int y = 1; y <= rows; ++y) {
      for (int x = 1; x <= cols; ++x) {
        const ElementId e = At(x, y).Element;
        char ch = '?';
        if (e == EMPTY) ch = ' ';
        for (const auto& [key, tile] : testing::kItemLegend) {
          if (tile.Element == e) ch = key;
        }
        out += ch;
      }
      out += '\n';
    }
    return out;
  }
  static int BombStat() {
    // Stat 0 is the player, so the search starts at 1. It goes by the tile under the stat.
    for (int i = 1; i <= TheWorld.Board.StatCount; ++i) {
      if (At(StatNo(i).X, StatNo(i).Y).Element == BOMB) return i;
    }
    return -1;
  }
};

TEST_F(BombTest, TouchLightsTheBombAndItCountsDownToTheBlast) {
  // Bomb at (10, 4); with the default ratios the blast covers dx^2 + 2 dy^2 < 50.
  Load({"@                  ",
        "         O         ",
        "                   ",
        "        #*  l     =",
        "          =        ",
        "                   ",
        "         =         "});
  const int object = 1;
  ASSERT_EQ(At(StatNo(object).X, StatNo(object).Y).Element, OBJECT);
  // ":bombed" starts at offset 5, after "#end" and its carriage return, so a ScriptPos that moves
  // from 0 to 5 shows the label was sent.
  const std::string script = "#end\r:bombed\r";
  GiveScript(object, script);
  const int bomb = BombStat();
  ASSERT_GT(bomb, 0);

  Controls.Input.MoveDX = 1;
  std::int16_t step_x = 1, step_y = 0;
  TouchBomb(10, 4, 0, step_x, step_y);
  EXPECT_EQ(StatNo(bomb).P1, kBombLitCountdown);
  EXPECT_EQ(Message(), "Bomb activated!");
  EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::BombSndTouch));
  EXPECT_EQ(Shown(10, 4).Char, '9');

  // P1 8 down to 2: the countdown shows its digit and ticks and tocks.
  for (int left = 8; left >= 2; --left) {
    // Emptied before the tick so that the comparison sees this step's sound alone.
    QuietQueue();
    Tick(bomb);
    EXPECT_EQ(StatNo(bomb).P1, left);
    EXPECT_EQ(Shown(10, 4).Char, '0' + left);
    EXPECT_EQ(QueuedPattern(), PatternOf(left % 2 == 0 ? GameTextId::BombSndTock : GameTextId::BombSndTick));
  }
  EXPECT_EQ(StatNo(object).ScriptPos, 0) << "nothing sent before the blast";

  Tick(bomb);  // P1 1: the blast
  EXPECT_EQ(Shown(10, 4).Char, ElementDefs[BOMB].glyph);
  EXPECT_EQ(Art(19, 7), Rows({"@   ===========    ",
                              "   ======O======   ",
                              "   =============   ",
                              "  ======#*======= =",
                              "   =============   ",
                              "   =============   ",
                              "    ===========    "}))
      << "the lion is destroyed, walls and objects stay, empty cells show the blast";
  EXPECT_EQ(StatNo(object).ScriptPos, static_cast<std::int16_t>(script.find(":bombed")));
  // Row 3 held no walls before. There dy is 1, so dx^2 must stay below 48, which gives dx up to 6
  // and columns 4 to 16.
  for (int x = 4; x <= 16; ++x) {
    const std::uint8_t colour = At(x, 3).Colour;
    EXPECT_TRUE(colour >= 9 && colour <= 15) << x;
  }

  const std::uint8_t blast_colour = At(10, 7).Colour;
  // Back to the start, so that a second sending of the label would be noticed.
  StatNo(object).ScriptPos = 0;
  Tick(bomb);  // P1 0: the clean-up
  EXPECT_EQ(BombStat(), -1) << "the bomb's stat is gone";
  EXPECT_EQ(Art(19, 7), Rows({"@                  ",
                              "         O         ",
                              "                   ",
                              "        #         =",
                              "                   ",
                              "                   ",
                              "                   "}))
      << "every breakable wall of the area goes, old ones included";
  EXPECT_EQ(StatNo(object).ScriptPos, 0) << "BOMBED is sent in the first phase only";
  EXPECT_EQ(At(10, 7).Colour, blast_colour) << "a cleared wall keeps its colour byte";
}

TEST_F(BombTest, AnUnlitBombDoesNothingOnItsTick) {
  Load({"@ *"});
  const int bomb = BombStat();
  // SetUp fills the screen with dots; drawing first gives the glyph check a real picture.
  DrawAllTiles();
  Tick(bomb);
  EXPECT_EQ(StatNo(bomb).P1, 0);
  EXPECT_EQ(Shown(3, 1).Char, ElementDefs[BOMB].glyph);
  EXPECT_EQ(QueuedPattern(), "");
}

TEST_F(BombTest, TheLastCountdownStepSoundsTheBlast) {
  Load({"@         *"});
  // One tick takes P1 from 2 to 1, the blast. The bomb is at column 11, so column 9 is inside (4 <
  // 50) and the player at column 1 is outside (100).
  StatNo(1).P1 = 2;
  Tick(1);
  EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::BombSndExplode));
  EXPECT_EQ(At(9, 1).Element, BREAKABLE);
}

TEST_F(BombTest, ThePlayerInTheBlastIsHurt) {
  Load({"@*"});
  StatNo(1).P1 = 2;
  const int health = TheWorld.Info.Health;
  Tick(1);
  EXPECT_LT(TheWorld.Info.Health, health);
}

TEST_F(BombTest, TouchingALitBombPushesItInsteadOfRelightingIt) {
  Load({"@*  "});
  StatNo(1).P1 = 5;
  Turn(1, 0);
  EXPECT_EQ(StatNo(1).X, 3) << "pushed one cell on";
  EXPECT_EQ(StatNo(1).P1, 5);
  EXPECT_EQ(StatNo(0).X, 2) << "the player follows into the freed cell";
  EXPECT_EQ(Message(), "");
}

TEST_F(BombTest, TheBlastAreaFollowsTheSettings) {
  Load({"@"});
  WorldSettings[kBombSize] = 5;
  WorldSettings[kBombRatioX] = 1;
  WorldSettings[kBombRatioY] = 1;
  // No bomb is needed here. The 13 cells are the centre, four at distance 1, four diagonal ones
  // with sum 2 and four with sum 4.
  BombBlast(10, 10, 1);
  int blasted = 0;
  for (int x = 1; x <= kBoardWidth; ++x)
    for (int y = 1; y <= kBoardHeight; ++y) blasted += At(x, y).Element == BREAKABLE;
  EXPECT_EQ(blasted, 13) << "dx^2 + dy^2 < 5";
  // A sum that wraps past 32767 counts as negative, as in 16-bit arithmetic.
  Load({"@"});
  // With the vertical ratio at 0 only dx counts: 40000 becomes -25536, below the size of 5, while
  // 90000 becomes 24464, above it.
  WorldSettings[kBombRatioX] = 10000;
  WorldSettings[kBombRatioY] = 0;
  BombBlast(10, 10, 1);
  EXPECT_EQ(At(12, 5).Element, BREAKABLE) << "4 x 10000 wraps below zero";
  EXPECT_EQ(At(11, 5).Element, EMPTY) << "10000 stays above the size";
  EXPECT_EQ(At(13, 5).Element, EMPTY) << "9 x 10000 wraps to a positive sum";
}

}  // namespace
}  // namespace yrk
