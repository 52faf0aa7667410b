// The creatures' steps are worked out with masks instead of branches; each
// must give the steps, and leave the generator, exactly as the plain
// branching form does, for every kind of position and random state.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "board/step.h"
#include "frame/engine_reset.h"
#include "support/board_fixture.h"
#include "world/model.h"
#include "world/random.h"

namespace yrk {
namespace {

using Step = std::pair<int, int>;

std::int16_t PlainSign(int value) { return static_cast<std::int16_t>(value > 0 ? 1 : (value < 0 ? -1 : 0)); }

// SeekStep as a chain of branches.
void PlainSeekStep(int x, int y, std::int16_t& dx, std::int16_t& dy) {
  const Stat& player = TheWorld.Board.Stats[0];
  dx = 0;
  dy = 0;
  if (Random(2) == 0 || player.Y == y) dx = PlainSign(player.X - x);
  if (dx == 0) dy = PlainSign(player.Y - y);
  if (TheWorld.Info.EnergizerTicks > 0) {
    dx = static_cast<std::int16_t>(-dx);
    dy = static_cast<std::int16_t>(-dy);
  }
}

// RandomStep as a chain of branches.
void PlainRandomStep(std::int16_t& dx, std::int16_t& dy) {
  dx = static_cast<std::int16_t>(Random(3) - 1);
  dy = 0;
  if (dx == 0) dy = static_cast<std::int16_t>(Random(2) * 2 - 1);
}

// Skips draws so that a case meets the generator at every place of its
// block, the end (a new block) included.
void SeedAndSkip(std::uint32_t seed, int skip) {
  RandomSeed(seed);
  for (int i = 0; i < skip; ++i) Random(1000);
}

class StepSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    testing::LoadBoardArt({}, {});
    TheWorld.Board.Stats[0].X = 30;
    TheWorld.Board.Stats[0].Y = 12;
  }
};

// Movers around the player at (30, 12): on his cell, row and column, in
// each quadrant, next to him and far off.
constexpr struct {
  int x, y;
} kMovers[] = {{30, 12}, {10, 12}, {50, 12}, {30, 1}, {30, 25}, {29, 11}, {31, 13},
               {1, 25}, {60, 1}, {29, 12}, {30, 13}, {45, 3}};

TEST_F(StepSelectTest, WanderOrSeekStepMatchesTheBranchingForm) {
  for (const int energizer : {0, 5}) {
    TheWorld.Info.EnergizerTicks = static_cast<std::int16_t>(energizer);
    for (const bool wander : {false, true}) {
      for (const auto& m : kMovers) {
        for (int skip = 0; skip < 1300; skip += 13) {
          const std::uint32_t seed = static_cast<std::uint32_t>(skip * 7 + 1);
          SeedAndSkip(seed, skip);
          std::int16_t want_dx = 9, want_dy = 9;
          if (wander) {
            PlainRandomStep(want_dx, want_dy);
          } else {
            PlainSeekStep(m.x, m.y, want_dx, want_dy);
          }
          const int want_next = Random(1 << 30);

          SeedAndSkip(seed, skip);
          std::int16_t dx = 9, dy = 9;
          WanderOrSeekStep(wander, m.x, m.y, dx, dy);
          ASSERT_EQ(Step(dx, dy), Step(want_dx, want_dy))
              << "wander " << wander << " energizer " << energizer << " at " << m.x << "," << m.y << " skip " << skip;
          ASSERT_EQ(Random(1 << 30), want_next) << "the draws differ, skip " << skip;
        }
      }
    }
  }
}

TEST_F(StepSelectTest, SeekAndRandomStepMatchTheBranchingForms) {
  for (const int energizer : {0, 3}) {
    TheWorld.Info.EnergizerTicks = static_cast<std::int16_t>(energizer);
    for (const auto& m : kMovers) {
      for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        RandomSeed(seed);
        std::int16_t want_dx = 0, want_dy = 0, want_rx = 0, want_ry = 0;
        PlainSeekStep(m.x, m.y, want_dx, want_dy);
        PlainRandomStep(want_rx, want_ry);
        const int want_next = Random(1 << 30);
        RandomSeed(seed);
        std::int16_t dx = 0, dy = 0, rx = 0, ry = 0;
        SeekStep(m.x, m.y, dx, dy);
        RandomStep(rx, ry);
        ASSERT_EQ(Step(dx, dy), Step(want_dx, want_dy)) << m.x << "," << m.y << " seed " << seed;
        ASSERT_EQ(Step(rx, ry), Step(want_rx, want_ry)) << m.x << "," << m.y << " seed " << seed;
        ASSERT_EQ(Random(1 << 30), want_next);
      }
    }
  }
}

TEST(RandomTwoOrThreeTest, DrawsAsRandomOfTwoOrThree) {
  for (const bool three : {false, true}) {
    for (int skip = 0; skip < 1400; ++skip) {
      SeedAndSkip(11, skip);
      const int want = Random(three ? 3 : 2);
      const int want_next = Random(1 << 30);
      SeedAndSkip(11, skip);
      ASSERT_EQ(RandomTwoOrThree(three), want) << three << " " << skip;
      ASSERT_EQ(Random(1 << 30), want_next);
    }
  }
}

TEST(RandomTwoOrThreeTest, AnInstalledSourceIsAskedForTheSameRange) {
  static int asked = 0;
  SetRandomSource([](int n) {
    asked = n;
    return n - 1;
  });
  EXPECT_EQ(RandomTwoOrThree(true), 2);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(RandomTwoOrThree(false), 1);
  EXPECT_EQ(asked, 2);
  SetRandomSource(nullptr);
}

}  // namespace
}  // namespace yrk
