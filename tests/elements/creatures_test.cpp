// Walking creatures, the slime and the spinning gun. Behaviour that depends
// on chance is checked by its rates over many turns with a fixed seed.
#include <gtest/gtest.h>

#include <vector>

#include "elements/creatures.h"
#include "elements/creatures_fixture.h"
#include "world/play_state.h"

namespace yrk {
namespace {

using testing::ArtLegend;
using testing::LoadBoardArt;

const ArtLegend kLegend = {
    {'@', {PLAYER, 0x1F}}, {'#', {SOLID, 0x0E}},  {'L', {LION, 0x0C}},    {'T', {TIGER, 0x0B}},
    {'B', {BEAR, 0x06}},   {'R', {RUFFIAN, 0x0D}}, {'S', {SLIME, 0x02}},  {'~', {WATER, 0x19}},
    {'^', {SHARK, 0x07}},  {'G', {SPINNINGGUN, 0x0E}}, {'=', {BREAKABLE, 0x03}},
};

class CreatureTest : public testing::CreaturesTest {
 protected:
  // Share of turns, out of `turns`, after which `moved` holds; the board is
  // rebuilt from `art` before each turn and stat 1 is given p1 and p2.
  template <typename Moved>
  double Rate(const std::vector<std::string_view>& art, int p1, int p2, Moved moved,
              int turns = 3000) {
    int hits = 0;
    for (int n = 0; n < turns; ++n) {
      LoadBoardArt(art, kLegend);
      StatNo(1).P1 = static_cast<std::uint8_t>(p1);
      StatNo(1).P2 = static_cast<std::uint8_t>(p2);
      Tick(1);
      if (moved()) ++hits;
    }
    return static_cast<double>(hits) / turns;
  }
};

// Lion at (3, 1), player on its row far east: a seeking step always goes
// east, a random one with probability 1/3.
TEST_F(CreatureTest, LionSeeksByItsIntelligence) {
  const std::vector<std::string_view> art = {"", "", "  L          @"};
  const struct {
    int p1;
    double seek;
  } cases[] = {{0, 0.1}, {5, 0.6}, {9, 1.0}, {200, 1.0}};
  for (const auto& c : cases) {
    const double east = c.seek + (1 - c.seek) / 3;
    const double rate = Rate(art, c.p1, 0, [] { return At(4, 3).Element == LION; });
    EXPECT_NEAR(rate, east, 0.04) << "P1 " << c.p1;
  }
}

TEST_F(CreatureTest, LionNextToThePlayerAttacksWhenItSeeks) {
  LoadBoardArt({"L@"}, kLegend);
  StatNo(1).P1 = 9;
  Tick(1);
  EXPECT_EQ(TheWorld.Info.Health, 100 - WorldSettings[kOuchDamage]);
  EXPECT_EQ(Count(), 0);  // the lion dies in the attack
}

// Tiger at (3, 3), player in its column: an aimed shot goes north.
TEST_F(CreatureTest, TigerFiresByItsRateAndThrowsStarsWithBit7) {
  const std::vector<std::string_view> art = {"  @", "", "  T", "###", "# #"};
  const struct {
    int p2;
    ElementId projectile;
    double rate;
  } cases[] = {{0, BULLET, 0.1}, {128, STAR, 0.1}, {9, BULLET, 0.4}, {27, BULLET, 1.0}};
  for (const auto& c : cases) {
    const double rate = Rate(art, 9, c.p2, [&] {
      return At(3, 2).Element == c.projectile && StatNo(Count()).StepY == -1;
    });
    EXPECT_NEAR(rate, c.rate, 0.04) << "P2 " << c.p2;
  }
}

struct BearCase {
  int p1;
  int player_x, player_y;
  int want_x, want_y;
};

// Bear at (10, 10).
TEST_F(CreatureTest, BearMovesWithinItsSensitivity) {
  const BearCase cases[] = {
      {8, 15, 10, 11, 10},  // same row, s = 0
      {8, 10, 15, 10, 11},  // same column
      {8, 15, 11, 10, 10},  // off by one: no reaction
      {9, 11, 10, 10, 10},  // s = -1: never moves
      {0, 15, 18, 11, 10},  // within 8 rows: steps across
      {0, 19, 19, 10, 10},  // too far both ways
      {0, 18, 19, 10, 11},  // within 8 columns: steps down
      {4, 14, 10, 11, 10},
  };
  for (const BearCase& c : cases) {
    LoadBoardArt({}, kLegend);
    StatNo(0).X = static_cast<std::uint8_t>(c.player_x);
    StatNo(0).Y = static_cast<std::uint8_t>(c.player_y);
    At(c.player_x, c.player_y) = Tile{PLAYER, 0x1F};
    AddStat(10, 10, BEAR, 0x06, 3, DefaultStatTemplate());
    StatNo(1).P1 = static_cast<std::uint8_t>(c.p1);
    Tick(1);
    EXPECT_EQ(StatNo(1).X, c.want_x) << "P1 " << c.p1 << " player " << c.player_x << "," << c.player_y;
    EXPECT_EQ(StatNo(1).Y, c.want_y) << "P1 " << c.p1 << " player " << c.player_x << "," << c.player_y;
  }
}

// A bear out of reach takes no step, and then its turn changes nothing: not
// its cell, not what it covers, not the screen, nor the random sequence;
// also where a customisation made bears walkable (a step onto its own cell
// would be the only move left to it).
TEST_F(CreatureTest, ABearThatTakesNoStepChangesNothing) {
  for (const bool walkable : {false, true}) {
    LoadBoardArt({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "@"}, kLegend);
    AddStat(10, 10, BEAR, 0x06, 3, DefaultStatTemplate());
    StatNo(1).UnderTile = Tile{FAKE, 0x1E};
    StatNo(1).P1 = 0;  // reach 8: the player is 9 columns and 10 rows away
    ElementDefs[BEAR].walkable = walkable;
    RandomSeed(77);
    const int draw_before = Random(1000);
    RandomSeed(77);
    const ScreenFrame screen_before = ScreenCells();
    std::vector<Tile> tiles_before;
    for (int x = 0; x <= kBoardWidth + 1; ++x) {
      for (int y = 0; y <= kBoardHeight + 1; ++y) tiles_before.push_back(At(x, y));
    }
    Tick(1);
    EXPECT_EQ(StatNo(1).X, 10) << walkable;
    EXPECT_EQ(StatNo(1).Y, 10) << walkable;
    EXPECT_EQ(StatNo(1).UnderTile, (Tile{FAKE, 0x1E})) << walkable;
    EXPECT_EQ(Count(), 1) << walkable;
    EXPECT_TRUE(ScreenCells().Cells == screen_before.Cells) << walkable;
    std::vector<Tile> tiles_after;
    for (int x = 0; x <= kBoardWidth + 1; ++x) {
      for (int y = 0; y <= kBoardHeight + 1; ++y) tiles_after.push_back(At(x, y));
    }
    EXPECT_TRUE(tiles_after == tiles_before) << walkable;
    EXPECT_EQ(Random(1000), draw_before) << walkable << ": the turn drew nothing";
  }
}

TEST_F(CreatureTest, BearBreaksAWallByDyingOnIt) {
  LoadBoardArt({"B=  @"}, kLegend);
  Tick(1);
  EXPECT_EQ(At(2, 1).Element, EMPTY);
  EXPECT_EQ(Count(), 0);
}

TEST_F(CreatureTest, RuffianRestsAndWalksByItsParameters) {
  // Resting with P2 0: starts walking when Random(17) >= 8, 9 times in 17.
  const double start = Rate({"R", "", "", "         @"}, 9, 0,
                            [] { return StatNo(1).StepX != 0 || StatNo(1).StepY != 0; });
  EXPECT_NEAR(start, 9.0 / 17, 0.04);
  EXPECT_EQ(StatNo(1).X, 1);  // the turn it picks a direction it does not move

  // Walking into a wall: it stops.
  LoadBoardArt({"R#", "", "   @"}, kLegend);
  StatNo(1).StepX = 1;
  Tick(1);
  EXPECT_EQ(StatNo(1).X, 1);
  EXPECT_EQ(StatNo(1).StepX, 0);

  // Walking with P2 9 never rests (Random(17) never reaches 17).
  LoadBoardArt({"R", "", "", "", "", "", "", "", "", "", "         @"}, kLegend);
  StatNo(1).StepY = 1;
  StatNo(1).P2 = 9;
  StatNo(1).P1 = 0;
  for (int turn = 0; turn < 5; ++turn) Tick(1);
  EXPECT_EQ(StatNo(1).Y, 6);
  EXPECT_EQ(StatNo(1).StepY, 1);
}

TEST_F(CreatureTest, SharksStayInWater) {
  LoadBoardArt({"~~~~~", "~~^~~", "~~~~~", "     ", "  @  "}, kLegend);
  for (int turn = 0; turn < 200; ++turn) {
    StatNo(1).P1 = static_cast<std::uint8_t>(turn % 10);
    Tick(1);
    ASSERT_LE(StatNo(1).Y, 3) << "turn " << turn;
    ASSERT_EQ(StatNo(1).UnderTile.Element, WATER);
  }
  EXPECT_EQ(TheWorld.Info.Health, 100);
}

TEST_F(CreatureTest, SlimeWithFourFreeSidesBecomesFourSlimesAndOneWall) {
  LoadBoardArt({"#####", "#   #", "# S #", "#   #", "#####", "", "@"}, kLegend);
  ASSERT_EQ(Count(), 1);
  StatNo(1).P2 = 4;
  StatNo(1).P1 = 4;
  Tick(1);
  EXPECT_EQ(Art(kLegend, 5, 5), Rows({"#####", "# S #", "#S=S#", "# S #", "#####"}));
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(StatNo(1).Y, 2);  // north first: the slime itself moved there
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(StatNo(i).P2, 4) << "slime " << i;
    EXPECT_EQ(StatNo(i).P1, 0) << "slime " << i;
    EXPECT_EQ(At(StatNo(i).X, StatNo(i).Y).Colour & 0x0F, 0x02);
  }
  EXPECT_EQ(At(3, 3), (Tile{BREAKABLE, 0x02}));
}

TEST_F(CreatureTest, SlimeWaitsItsDelayAndAtTheStatLimitOnlyMoves) {
  LoadBoardArt({"   ", " S ", "   ", "", "@"}, kLegend);
  StatNo(1).P2 = 2;
  Tick(1);
  Tick(1);
  EXPECT_EQ(StatNo(1).P1, 2);
  EXPECT_EQ(At(2, 2).Element, SLIME);

  WorldSettings[kMaxStatsSetting] = Count();
  const Stat player_before = StatNo(0);
  Tick(1);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Art(kLegend, 3, 3), Rows({" S ", " = ", "   "}));
  EXPECT_EQ(StatNo(0).P2, player_before.P2);
}

TEST_F(CreatureTest, BoxedSlimeTurnsIntoAWall) {
  LoadBoardArt({"###", "#S#", "###", "", "@"}, kLegend);
  Tick(1);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(At(2, 2), (Tile{BREAKABLE, 0x02}));
}

TEST_F(CreatureTest, TouchingASlimeKillsItAndLeavesAWall) {
  LoadBoardArt({"@S"}, kLegend);
  std::int16_t dx = 1;
  std::int16_t dy = 0;
  ElementDefs[SLIME].touchProc(2, 1, 0, dx, dy);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(At(2, 1), (Tile{BREAKABLE, 0x02}));
  EXPECT_EQ(TheWorld.Info.Health, 100);

  At(2, 1) = Tile{SLIME, 0x05};  // no stat: still a wall, nothing else hurt
  ElementDefs[SLIME].touchProc(2, 1, 0, dx, dy);
  EXPECT_EQ(At(2, 1), (Tile{BREAKABLE, 0x05}));
  EXPECT_EQ(TheWorld.Info.Health, 100);
}

TEST_F(CreatureTest, SpinningGunShootsByItsRateAndTurnsItsGlyph) {
  // P2 9 > Random(9) always; P1 9 always aims: the player is north.
  const std::vector<std::string_view> art = {" @", "", " G"};
  EXPECT_EQ(Rate(art, 9, 9, [] { return At(2, 2).Element == BULLET; }, 200), 1.0);
  // P2 0 never shoots.
  EXPECT_EQ(Rate(art, 9, 0, [] { return Count() > 1; }, 200), 0.0);
  // P2 128 + 9: stars.
  EXPECT_EQ(Rate(art, 9, 137, [] { return At(2, 2).Element == STAR; }, 200), 1.0);

  const std::uint8_t arrows[8] = {24, 24, 26, 26, 25, 25, 27, 27};
  for (int tick = 0; tick < 16; ++tick) {
    Play.CurrentTick = static_cast<std::int16_t>(tick);
    std::uint8_t glyph = 0;
    DrawSpinningGun(1, 1, glyph);
    EXPECT_EQ(glyph, arrows[tick % 8]);
  }
}

}  // namespace
}  // namespace yrk

namespace yrk {
namespace {

// Damaged boards: wild stored steps, cells holding element numbers past the
// table, stats on the ring. Every behaviour must stay inside the board.
TEST_F(CreatureTest, DamagedBoardsKeepEveryBehaviourInsideTheGrid) {
  const ElementId kinds[] = {LION,   TIGER,       RUFFIAN, BEAR,      HEAD,       SEGMENT,
                             SHARK,  SLIME,       SPINNINGGUN, PUSHER, BLINKWALL, BULLET,
                             STAR,   DUPLICATOR,  TRANSPORTER, CLOCKWISE, COUNTER};
  const std::int16_t steps[][2] = {{300, -7}, {-1, 0}, {0, 0}, {2, 2}, {-32768, 32767}};
  for (const ElementId kind : kinds) {
    for (const auto& step : steps) {
      for (const int x : {0, 1, 60, 61}) {
        LoadBoardArt({"", "", "", "", "", "", "", "", "", "          @"}, kLegend);
        const int y = x == 0 || x == 61 ? 5 : 1;
        At(x == 1 ? 2 : 59, y) = Tile{200, 0x07};
        At(x, y + 1) = Tile{201, 0x07};
        AddStat(x, y, kind, 0x0F, 1, DefaultStatTemplate());
        const int id = Count();
        ASSERT_GE(id, 1);
        StatNo(id).StepX = step[0];
        StatNo(id).StepY = step[1];
        StatNo(id).P1 = 9;
        StatNo(id).P2 = 137;
        StatNo(id).P3 = 1;
        StatNo(id).Follower = 250;
        StatNo(id).Leader = -1;
        for (int turn = 0; turn < 12 && Count() >= id; ++turn) {
          Play.CurrentStatTicked = static_cast<std::int16_t>(id);
          ElementDefs[kind].tickProc(id);
          std::uint8_t glyph = 0;
          if (ElementDefs[kind].hasDrawProc) ElementDefs[kind].drawProc(x, y, glyph);
        }
        std::int16_t dx = step[0];
        std::int16_t dy = step[1];
        ElementDefs[kind].touchProc(x, y, 0, dx, dy);
        ASSERT_GE(Count(), 0);
      }
    }
  }
}

}  // namespace
}  // namespace yrk
