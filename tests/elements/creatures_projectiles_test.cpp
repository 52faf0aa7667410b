// Bullets and stars.
#include <gtest/gtest.h>

#include <cstring>

#include "elements/creatures.h"
#include "elements/creatures_fixture.h"
#include "world/play_state.h"

namespace yrk {
namespace {

using testing::ArtLegend;
using testing::LoadBoardArt;

// The legend gives only an element and a colour. Steps, P1 and P2 live in the stat, so each test
// sets them after loading the art.
const ArtLegend kLegend = {
    {'@', {PLAYER, 0x1F}},   {'#', {SOLID, 0x0E}},    {'*', {BULLET, 0x0F}},
    {'R', {RICOCHET, 0x0A}}, {'=', {BREAKABLE, 0x03}}, {'o', {OBJECT, 0x0F}},
    {'L', {LION, 0x0C}},     {'~', {WATER, 0x19}},    {'x', {STAR, 0x0F}},
    {'O', {BOULDER, 0x07}},  {'g', {GEM, 0x0D}},
};

class ProjectileTest : public testing::CreaturesTest {
 protected:
  // The bullet: the stat of the BULLET cell.
  static int Bullet() {
    // Stat 0 is the player, so the search starts at 1. The cell under each stat tells what it is,
    // because stat numbers shift down when an earlier stat is removed.
    for (int i = 1; i <= Count(); ++i) {
      if (At(StatNo(i).X, StatNo(i).Y).Element == BULLET) return i;
    }
    // Also the answer after a bullet has been removed, so callers check the result before they use
    // it as an index.
    return -1;
  }
  static void GiveScript(int stat, const char* text) {
    const std::size_t len = std::strlen(text);
    StatNo(stat).Script = ScriptText::Copy(text, len);
    // The length excludes the terminating zero and must agree with the copied text, and position 0
    // makes the script start at its first character.
    StatNo(stat).ScriptLen = static_cast<std::int16_t>(len);
    StatNo(stat).ScriptPos = 0;
  }
};

struct FlightCase {
  const char* what;
  std::vector<std::string_view> art;  // the bullet flies east from its cell
  // Columns of the art count from 1, so 0 can't be a real position.
  int want_x, want_y;                 // 0: the bullet is gone
  int want_dx, want_dy;
};

// A blocked bullet may turn once in a tick and moves on in the same tick. With a wall at (3, 2)
// and a ricochet at (2, 3), the bullet at (2, 2) goes from step (1, 0) to (0, -1) and ends at (2,
// 1). Between two ricochets it reverses, meets the second one and is removed, since its one bounce
// is spent.
TEST_F(ProjectileTest, BulletsBounceOffRicochetsOncePerTick) {
  const FlightCase cases[] = {
      {"open flight", {"", " *  ", "", "", "@"}, 3, 2, 1, 0},
      {"straight at a ricochet: comes straight back", {"", "  *R", "", "", "@"}, 2, 2, -1, 0},
      {"a wall ahead, ricochet below: turns up", {"", " *#", " R", "", "@"}, 2, 1, 0, -1},
      {"a wall ahead, ricochet above: turns down", {" R", " *#", "", "", "@"}, 2, 3, 0, 1},
      {"back from a ricochet into another: gone", {"", "R*R", "", "", "@"}, 0, 0, 0, 0},
      {"into a wall: gone", {"", " *#", "", "", "@"}, 0, 0, 0, 0},
      {"over water", {"", " *~", "", "", "@"}, 3, 2, 1, 0},
  };
  for (const FlightCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoadBoardArt(c.art, kLegend);
    int b = Bullet();
    StatNo(b).StepX = 1;
    Tick(b);
    // Looked up again because the tick may have removed the bullet.
    b = Bullet();
    if (c.want_x == 0) {
      EXPECT_EQ(b, -1);
      continue;
    }
    ASSERT_GT(b, 0);
    EXPECT_EQ(StatNo(b).X, c.want_x);
    EXPECT_EQ(StatNo(b).Y, c.want_y);
    EXPECT_EQ(StatNo(b).StepX, c.want_dx);
    EXPECT_EQ(StatNo(b).StepY, c.want_dy);
  }
}

TEST_F(ProjectileTest, BulletHitsByOwner) {
  const struct {
    const char* what;
    std::string_view row;
    // Goes into P1: 0 is the player, 1 an object.
    int owner;
    // Count() leaves out the player, so 0 stats means that the bullet and whatever it hit are both
    // gone, while 1 means the lion survived.
    int want_health, want_score, want_stats;
    ElementId want_cell;  // at (2, 1) afterwards
  } cases[] = {
      {"a player's bullet kills a lion and scores", "*L     @", 0, 100, 1, 0, EMPTY},
      {"an object's bullet leaves a lion alone", "*L     @", 1, 100, 0, 1, LION},
      {"an object's bullet hurts the player", "*@", 1, 90, 0, 0, PLAYER},
      {"any bullet breaks a breakable wall", "*=    @", 1, 100, 0, 0, EMPTY},
      {"a player's bullet takes a gem and its score", "*g    @", 0, 100, 10, 0, EMPTY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadBoardArt({c.row}, kLegend);
    // Score and health are set for each case, so the expected figures don't depend on the cases
    // before.
    TheWorld.Info.Score = 0;
    TheWorld.Info.Health = 100;
    StatNo(1).StepX = 1;
    StatNo(1).P1 = static_cast<std::uint8_t>(c.owner);
    Tick(1);
    EXPECT_EQ(TheWorld.Info.Health, c.want_health);
    EXPECT_EQ(TheWorld.Info.Score, c.want_score);
    EXPECT_EQ(Count(), c.want_stats);
    EXPECT_EQ(At(2, 1).Element, c.want_cell);
  }
}

// Bullet at (1, 1) flying east into an object whose script has a SHOT label.
TEST_F(ProjectileTest, ShotObjectsAreToldByOwnerAndFriendlyFire) {
  const struct {
    int owner, friendly_fire;
    // The player's bullet, owner 0, tells the object under either setting. Owner 1 does so only
    // with friendly fire on, and owner 2 not even then.
    bool told;
  } cases[] = {{0, 1, true}, {1, 1, true}, {0, 0, true}, {1, 0, false}, {2, 1, false}};
  for (const auto& c : cases) {
    LoadBoardArt({"*o", "", "", "@"}, kLegend);
    const int obj = StatAt(2, 1);
    // Only the bullet is ticked, so the script position stays 0 unless the hit sends the script to
    // its SHOT label.
    GiveScript(obj, "#end\r:SHOT\r#die\r");
    WorldSettings[kFriendlyFire] = static_cast<std::int16_t>(c.friendly_fire);
    StatNo(1).StepX = 1;
    StatNo(1).P1 = static_cast<std::uint8_t>(c.owner);
    Tick(1);
    EXPECT_EQ(Bullet(), -1);
    // The object was stat 2 and became stat 1 when the bullet was removed, so it is found by its
    // cell instead of through obj.
    EXPECT_EQ(StatNo(StatAt(2, 1)).ScriptPos != 0, c.told)
        << "owner " << c.owner << " friendly fire " << c.friendly_fire;
    ReleaseAllScripts();
  }
}

TEST_F(ProjectileTest, BulletLifeIsSpentByTheElementsFirstParameter) {
  LoadBoardArt({"*        ", "", "@"}, kLegend);
  ElementDefs[BULLET].param1 = 30;
  StatNo(1).StepX = 1;
  StatNo(1).P2 = 100;
  int flights = 0;
  // The limit of 10 ends the loop even if the bullet's life never runs out.
  while (Bullet() > 0 && flights < 10) {
    Tick(Bullet());
    ++flights;
  }
  EXPECT_EQ(flights, 4);  // 100 -> 70 -> 40 -> 10, then removed
  EXPECT_EQ(StatAt(4, 1), -1);
}

TEST_F(ProjectileTest, StarSeeksOnEvenLifeAndPushesWhatIsInItsWay) {
  LoadBoardArt({"x O    @"}, kLegend);
  // The star counts P2 down first and then tests whether it is even.
  StatNo(1).P2 = 11;  // 10 after this tick: even, it moves
  Tick(1);
  EXPECT_EQ(StatNo(1).X, 2);
  EXPECT_EQ(StatNo(1).P2, 10);
  Tick(1);  // 9: odd, it stays
  EXPECT_EQ(StatNo(1).X, 2);
  Tick(1);  // 8: pushes the boulder and follows
  EXPECT_EQ(Art(kLegend, 8, 1), Rows({"  xO   @"}));
}

TEST_F(ProjectileTest, StarCrushingAStatBelowItMovesItselfNotItsNeighbour) {
  // The lion (stat 1) is crushed against the wall by the boulder the star
  // (stat 2, then 1) pushes west toward the player on its row.
  LoadBoardArt({"@#LOx"}, kLegend);
  ASSERT_EQ(StatAt(5, 1), 2);
  // Becomes 2 in this tick, which is even, so the star moves and pushes.
  StatNo(2).P2 = 3;
  Tick(2);
  EXPECT_EQ(Count(), 1);  // the lion is gone
  EXPECT_EQ(Art(kLegend, 5, 1), Rows({"@#Ox "}));
  // Removing stat 1 renumbers the star from 2 to 1 in the middle of its own turn. A move made with
  // the old number would miss the star.
  EXPECT_EQ(StatAt(4, 1), 1);
}

TEST_F(ProjectileTest, StarHitsThePlayerAndCyclesThroughBrightColours) {
  LoadBoardArt({"x@"}, kLegend);
  StatNo(1).P2 = 3;
  Tick(1);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(TheWorld.Info.Health, 90);

  LoadBoardArt({"x"}, kLegend);
  At(1, 1).Colour = 14;
  std::vector<int> colours;
  constexpr std::uint8_t kStarGlyphs[4] = {179, 47, 196, 92};
  for (int n = 0; n < 4; ++n) {
    std::uint8_t glyph = 0;
    // The tick picks the glyph, while the colour is stored in the tile and goes up by one with
    // each draw: 14 gives 15, and after 15 it starts again at 9.
    Play.CurrentTick = static_cast<std::int16_t>(n);
    DrawStar(1, 1, glyph);
    EXPECT_EQ(glyph, kStarGlyphs[n]);
    colours.push_back(At(1, 1).Colour);
  }
  EXPECT_EQ(colours, (std::vector<int>{15, 9, 10, 11}));
}

}  // namespace
}  // namespace yrk
