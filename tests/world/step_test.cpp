/*
 * Checks the one-cell steps of the board's creatures by rewinding the generator: a test seeds it,
 * draws the numbers itself to work out the answer, seeds it again and calls the step function.
 * Where the draw after that is compared too, it shows whether the function used as many numbers as
 * expected. SeekStep reads the player and the energizer from the shared TheWorld, which the
 * fixture resets. StepToward and PathStep take the target cell in dx and dy and overwrite it with
 * the step.
 */
#include "board/step.h"
#include "frame/engine_reset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "support/board_fixture.h"
#include "world/element_defs.h"
#include "world/model.h"
#include "world/random.h"

namespace yrk {
namespace {

using testing::LoadBoardArt;
using Step = std::pair<int, int>;

// '+' gives the same tile as a blank, so it only marks the target for the reader; PathStep gets
// the cell as numbers.
const testing::ArtLegend kLegend = {
    {'#', {SOLID, 0x0E}}, {'@', {PLAYER, 0x1F}}, {'L', {LION, 0x0C}}, {'+', {EMPTY, 0}}};

// Seeds the generator so that PathStep's first draw, random(9), is non-zero
// (want_random = false) or zero (true); returns the seed used.
std::uint32_t SeedForPathDraw(bool want_random, std::uint32_t from = 1) {
  for (std::uint32_t seed = from;; ++seed) {
    RandomSeed(seed);
    if ((Random(9) == 0) == want_random) {
      // The trial draw has used up a number, so the seed is set again and PathStep meets that same
      // draw first.
      RandomSeed(seed);
      return seed;
    }
  }
}

bool IsUnitStep(int dx, int dy) { return std::abs(dx) + std::abs(dy) == 1; }

class StepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    LoadBoardArt({}, kLegend);
    TheWorld.Info.EnergizerTicks = 0;
  }
};

// Art counts from 0 and board cells from 1, so the top row's L at column 1 lands on Tiles[2][1].
// The player gets stat 0 although a lion precedes him in the art; the lions follow in reading
// order.
TEST(BoardArtTest, PlacesTilesAndGivesStatCarryingCellsTheirStats) {
  const int stats = LoadBoardArt({"#L ",
                                  " @L"},
                                 kLegend);
  const Board& board = TheWorld.Board;
  EXPECT_EQ(stats, 3);
  EXPECT_EQ(board.Tiles[1][1], (Tile{SOLID, 0x0E}));
  EXPECT_EQ(board.Tiles[3][1], (Tile{EMPTY, 0}));
  EXPECT_EQ(board.Tiles[0][1], (Tile{EDGE, 0}));
  EXPECT_EQ(board.Tiles[61][26], (Tile{EDGE, 0}));
  EXPECT_EQ(Step(board.Stats[0].X, board.Stats[0].Y), Step(2, 2));
  EXPECT_EQ(Step(board.Stats[1].X, board.Stats[1].Y), Step(2, 1));
  EXPECT_EQ(Step(board.Stats[2].X, board.Stats[2].Y), Step(3, 2));
  EXPECT_EQ(board.Stats[1].Cycle, ElementDefs[LION].cycle);
  EXPECT_EQ(board.Stats[1].UnderTile, (Tile{EMPTY, 0}));
}

TEST(SignTest, SignAndAbsDiff) {
  const struct { std::int16_t a, b, sign_a, diff; } cases[] = {
      {0, 0, 0, 0}, {7, 3, 1, 4}, {-7, 3, -1, 10}, {3, 7, 1, 4}, {-32768, -32768, -1, 0},
      {32767, 0, 1, 32767},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(c.a), c.sign_a) << c.a;
    EXPECT_EQ(AbsDiff(c.a, c.b), c.diff) << c.a << " " << c.b;
    EXPECT_EQ(AbsDiff(c.b, c.a), c.diff) << c.a << " " << c.b;
  }
}

TEST_F(StepTest, RandomStepIsAlwaysOneAxisWithHorizontalTwiceAsLikely) {
  RandomSeed(1234);
  std::map<Step, int> counts;
  constexpr int kDraws = 6000;
  for (int i = 0; i < kDraws; ++i) {
    std::int16_t dx = 9, dy = 9;
    RandomStep(dx, dy);
    ASSERT_TRUE(IsUnitStep(dx, dy)) << dx << "," << dy;
    ++counts[{dx, dy}];
  }
  // Checked before the lookups below, because indexing the map adds a missing step with count 0.
  ASSERT_EQ(counts.size(), 4u);
  // Of 6000 draws about 2000 should go to either horizontal step and 1000 to either vertical one,
  // give or take 300.
  EXPECT_NEAR(counts[Step(-1, 0)], kDraws / 3, kDraws / 20);
  EXPECT_NEAR(counts[Step(1, 0)], kDraws / 3, kDraws / 20);
  EXPECT_NEAR(counts[Step(0, -1)], kDraws / 6, kDraws / 20);
  EXPECT_NEAR(counts[Step(0, 1)], kDraws / 6, kDraws / 20);
}

TEST_F(StepTest, RandomStepDrawsOnceForHorizontalAndTwiceForVertical) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    RandomSeed(seed);
    const int r = Random(3);
    // Only the middle value, 1, leaves dx at 0 and costs a second draw: 0 then means up (-1) and 1
    // down (+1).
    const int second = r == 1 ? Random(2) : -1;
    const int next = Random(1000);
    RandomSeed(seed);
    std::int16_t dx = 0, dy = 0;
    RandomStep(dx, dy);
    EXPECT_EQ(dx, r - 1);
    EXPECT_EQ(dy, r == 1 ? second * 2 - 1 : 0);
    EXPECT_EQ(Random(1000), next) << "RandomStep drew a different number of values";
  }
}

// Which steps SeekStep may return, over many draws, for a mover at (10, 10).
TEST_F(StepTest, SeekStepHeadsForThePlayerOrFleesWhenEnergized) {
  const struct { int px, py; bool energized; std::set<Step> expected; } cases[] = {
      {20, 10, false, {{1, 0}}},           // same row: always horizontal
      {3, 10, false, {{-1, 0}}},
      {10, 2, false, {{0, -1}}},           // same column: the x step is 0
      {15, 15, false, {{1, 0}, {0, 1}}},   // diagonal: either axis
      {10, 10, false, {{0, 0}}},
      {20, 10, true, {{-1, 0}}},
      {15, 15, true, {{-1, 0}, {0, -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.px << "," << c.py << " energized " << c.energized);
    TheWorld.Board.Stats[0].X = static_cast<std::uint8_t>(c.px);
    TheWorld.Board.Stats[0].Y = static_cast<std::uint8_t>(c.py);
    TheWorld.Info.EnergizerTicks = c.energized ? 5 : 0;
    RandomSeed(77);
    // Comparing whole sets fails both on a step that must not occur and on an expected one that 60
    // draws did not give.
    std::set<Step> seen;
    for (int i = 0; i < 60; ++i) {
      std::int16_t dx = 0, dy = 0;
      SeekStep(10, 10, dx, dy);
      seen.insert({dx, dy});
    }
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(StepTest, StepTowardIgnoresTheEnergizerAndDrawsOnce) {
  TheWorld.Info.EnergizerTicks = 5;
  RandomSeed(5);
  // The target lies on a diagonal, so this one draw picks the axis: 0 goes right, 1 goes down.
  const int first = Random(2);
  const int next = Random(1000);
  RandomSeed(5);
  std::int16_t dx = 15, dy = 15;  // the target cell
  StepToward(10, 10, dx, dy);
  EXPECT_EQ(Step(dx, dy), first == 0 ? Step(1, 0) : Step(0, 1));
  EXPECT_EQ(Random(1000), next);
}

TEST_F(StepTest, PathStepGoesAroundAWallOnTheLaterOfEqualArms) {
  // Target '+' four rows above the mover, a three-cell wall just above it:
  // the up arm is blocked and the left and right arms both get within 2.
  LoadBoardArt({"         ",
                "    +    ",
                "         ",
                "         ",
                "   ###   ",
                "    L    "},
               kLegend);
  // A zero first draw would make PathStep step at random, whatever the walls and the target.
  SeedForPathDraw(false);
  std::int16_t dx = 5, dy = 2;
  PathStep(5, 6, dx, dy);
  // With both side arms at 2 the tie must go to the right. PathGridAt takes offsets from the
  // mover, not board cells.
  EXPECT_EQ(Step(dx, dy), Step(1, 0));
  EXPECT_EQ(PathGridAt(-1, 0), 2);
  EXPECT_EQ(PathGridAt(1, 0), 2);
  EXPECT_EQ(PathGridAt(0, -1), kPathBlocked);
}

TEST_F(StepTest, PathStepInOpenGroundReachesTheTargetAlongTheRightArm) {
  SeedForPathDraw(false);
  std::int16_t dx = 15, dy = 6;  // five right and four up from (10, 10)
  PathStep(10, 10, dx, dy);
  EXPECT_EQ(Step(dx, dy), Step(1, 0));
  EXPECT_EQ(PathGridAt(0, 0), 0);
}

TEST_F(StepTest, PathStepBoxedInTakesTheTieBreakOnTheDistanceToThePlayer) {
  LoadBoardArt({"      ",
                "  #   ",
                " #L#  ",
                "  #   ",
                "      ",
                "    @ "},
               kLegend);
  std::set<Step> seen;
  std::uint32_t seed = 0;
  for (int i = 0; i < 30; ++i) {
    seed = SeedForPathDraw(false, seed + 1);
    Random(9);
    // The mover is at (3, 3) and the player at (5, 6), so the range is 5. A draw of 3 or 4 exceeds
    // the column distance 2 and gives down; 0 to 2 gives right. The target (1, 1) lies the other
    // way.
    const int r = Random(3 + 2);  // |y - player y| + |x - player x|
    const int next = Random(1000);
    RandomSeed(seed);
    std::int16_t dx = 1, dy = 1;
    PathStep(3, 3, dx, dy);
    EXPECT_EQ(Step(dx, dy), 2 < r ? Step(0, 1) : Step(1, 0)) << "seed " << seed;
    seen.insert({dx, dy});
    EXPECT_EQ(Random(1000), next) << "seed " << seed;
  }
  EXPECT_EQ(seen, (std::set<Step>{{1, 0}, {0, 1}}));
}

TEST_F(StepTest, PathStepSometimesIgnoresTheTarget) {
  const std::uint32_t seed = SeedForPathDraw(true);
  // Uses up the zero that picks the random step, so RandomStep starts here from the same number as
  // inside PathStep.
  Random(9);
  std::int16_t want_dx = 0, want_dy = 0;
  RandomStep(want_dx, want_dy);
  RandomSeed(seed);
  std::int16_t dx = 15, dy = 6;
  PathStep(10, 10, dx, dy);
  EXPECT_EQ(Step(dx, dy), Step(want_dx, want_dy));

  // Counts the bare draw, not PathStep calls: one in nine of 9000 is about 1000.
  int random_steps = 0;
  RandomSeed(99);
  for (int i = 0; i < 9000; ++i) random_steps += Random(9) == 0;
  EXPECT_NEAR(random_steps, 1000, 150);
}

TEST_F(StepTest, PathStepAtTheBoardCornersStaysInsideTheGrid) {
  LoadBoardArt({"@"}, kLegend);
  // Around a mover in a corner, cells on two sides lie off the board. The direction is left open;
  // the step must only be one cell along one axis.
  const struct { int x, y, tx, ty; } cases[] = {
      {1, 1, 60, 25}, {60, 25, 1, 1}, {1, 25, 60, 1}, {60, 1, 1, 25}, {2, 2, 1, 1}};
  for (const auto& c : cases) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
      RandomSeed(seed);
      std::int16_t dx = static_cast<std::int16_t>(c.tx), dy = static_cast<std::int16_t>(c.ty);
      PathStep(c.x, c.y, dx, dy);
      EXPECT_TRUE(IsUnitStep(dx, dy)) << c.x << "," << c.y << " -> " << dx << "," << dy;
    }
  }
}

}  // namespace
}  // namespace yrk
