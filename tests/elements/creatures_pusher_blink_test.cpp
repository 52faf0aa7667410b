// Pushers and blink walls.
#include <gtest/gtest.h>

#include "elements/creatures.h"
#include "elements/creatures_fixture.h"

namespace yrk {
namespace {

using testing::ArtLegend;
using testing::LoadBoardArt;

// Both ray elements have characters here, so that Art can print a ray the wall has fired.
const ArtLegend kLegend = {
    {'@', {PLAYER, 0x1F}},  {'#', {SOLID, 0x0E}},     {'>', {PUSHER, 0x0F}},
    {'O', {BOULDER, 0x07}}, {'W', {BLINKWALL, 0x0E}}, {'-', {BLINKEW, 0x0E}},
    {'|', {BLINKNS, 0x0E}}, {'L', {LION, 0x0C}},      {'=', {BREAKABLE, 0x03}},
};

class PusherBlinkTest : public testing::CreaturesTest {
 protected:
  // One pass of the play loop over stats 1..n, ignoring cycles.
  static void TickAll() {
    // Count() is read again on each round, because a tick can remove stats. When the pusher's
    // boulder crushes the lion, stat 2 disappears and the pass ends after stat 1.
    for (int i = 1; i <= Count(); ++i) Tick(i);
  }
  static void SetSteps(ElementId element, int dx, int dy) {
    for (int i = 1; i <= Count(); ++i) {
      // A stat doesn't name its element, so the cell it stands on decides whether it gets the
      // step.
      if (At(StatNo(i).X, StatNo(i).Y).Element != element) continue;
      StatNo(i).StepX = static_cast<std::int16_t>(dx);
      StatNo(i).StepY = static_cast<std::int16_t>(dy);
    }
  }
};

// Stats are numbered from the left, so the rear pusher has its turn while the one ahead still
// stands in its way. The whole row must still advance, and by exactly one cell, although each
// pusher is ticked once by the loop.
TEST_F(PusherBlinkTest, PushersInARowAllAdvanceInOneTick) {
  const struct {
    const char* what;
    std::string_view before, after;
  } cases[] = {
      {"three pushers", ">>>    ", " >>>   "},
      {"three pushers and a boulder", ">>>O   ", " >>>O  "},
      {"blocked by a wall", ">>>O#  ", ">>>O#  "},
      {"a boulder crushes a lion against a wall", ">OL#   ", " >O#   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadBoardArt({c.before, "", "", "@"}, kLegend);
    SetSteps(PUSHER, 1, 0);
    TickAll();
    EXPECT_EQ(Art(kLegend, 7, 1), std::string(c.after) + "\n");
  }
}

TEST_F(PusherBlinkTest, PushersFacingAnotherWayStayBehind) {
  LoadBoardArt({">>  ", "", "@"}, kLegend);
  SetSteps(PUSHER, 1, 0);
  // The rear pusher now faces south. Only the front one is ticked: it goes from column 2 to 3 and
  // must not bring the other along.
  StatNo(StatAt(1, 1)).StepX = 0;
  StatNo(StatAt(1, 1)).StepY = 1;
  Tick(StatAt(2, 1));
  EXPECT_EQ(Art(kLegend, 4, 1), Rows({"> > "}));
}

TEST_F(PusherBlinkTest, PusherGlyphShowsItsDirection) {
  LoadBoardArt({">"}, kLegend);
  const struct {
    int dx, dy;
    std::uint8_t glyph;
  } cases[] = {{1, 0, 16}, {-1, 0, 17}, {0, -1, 30}, {0, 1, 31}, {0, 0, 31}};
  for (const auto& c : cases) {
    StatNo(1).StepX = static_cast<std::int16_t>(c.dx);
    StatNo(1).StepY = static_cast<std::int16_t>(c.dy);
    std::uint8_t glyph = 0;
    DrawPusher(1, 1, glyph);
    EXPECT_EQ(glyph, c.glyph);
  }
}

// P1 delays the first shot and P2 sets the period. With P1 = 2 the ray appears on turn 2 + 1 = 3,
// and with P2 = 3 it changes every 2 * 3 + 1 = 7 turns: on at 3, off at 10, on at 17, off at 24.
TEST_F(PusherBlinkTest, BlinkWallFiresOnItsThirdTurnAndTogglesEverySeventh) {
  LoadBoardArt({"W    #", "", "", "@"}, kLegend);
  const int wall = StatAt(1, 1);
  StatNo(wall).StepX = 1;
  StatNo(wall).P1 = 2;
  StatNo(wall).P2 = 3;
  std::vector<int> toggles;
  ElementId shown = EMPTY;
  std::string first_ray;
  for (int turn = 1; turn <= 24; ++turn) {
    Tick(wall);
    // Kept now, because the ray is gone again by the time the loop ends.
    if (turn == 3) first_ray = Art(kLegend, 6, 1);
    // The cell next to the wall shows whether the ray is out, so each change in it marks one
    // toggle.
    if (At(2, 1).Element != shown) {
      shown = At(2, 1).Element;
      toggles.push_back(turn);
    }
  }
  EXPECT_EQ(toggles, (std::vector<int>{3, 10, 17, 24}));
  EXPECT_EQ(first_ray, Rows({"W----#"}));
  EXPECT_EQ(Art(kLegend, 6, 1), Rows({"W    #"}));
}

TEST_F(PusherBlinkTest, RayDestroysWhatIsDestructibleAndStopsAtTheRest) {
  LoadBoardArt({"W L=  ", "", "", "", "@"}, kLegend);
  const int wall = StatAt(1, 1);
  StatNo(wall).StepX = 1;
  // A countdown of 1 runs out in this very turn, so one tick is enough to fire.
  StatNo(wall).P3 = 1;
  Tick(StatAt(1, 1));
  EXPECT_EQ(Art(kLegend, 6, 1), Rows({"W--=  "}));
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(StatNo(StatAt(1, 1)).P3, 1);  // the countdown reached the wall, not another stat

  // The lion listed before the wall dies in the ray: the wall, now stat 1,
  // still gets its countdown.
  LoadBoardArt({" L", "", " W", "", "@"}, kLegend);
  ASSERT_EQ(StatAt(2, 3), 2);
  // The ray goes north through (2, 2) to the lion at (2, 1), whose removal turns the wall from
  // stat 2 into stat 1 during its own turn.
  StatNo(2).StepY = -1;
  StatNo(2).P2 = 3;
  StatNo(2).P3 = 1;
  Tick(2);
  EXPECT_EQ(Art(kLegend, 2, 3), Rows({" |", " |", " W"}));
  ASSERT_EQ(StatAt(2, 3), 1);
  // The new countdown is 2 * P2 + 1, here 2 * 3 + 1.
  EXPECT_EQ(StatNo(1).P3, 7);

  // A ray of another colour is not withdrawn: the wall fires into it and stops.
  LoadBoardArt({"W-- ", "", "", "@"}, kLegend);
  // The wall itself is 0x0E, so this cell doesn't pass for part of its own ray.
  At(2, 1).Colour = 0x0A;
  StatNo(1).StepX = 1;
  StatNo(1).P3 = 1;
  Tick(1);
  EXPECT_EQ(Art(kLegend, 4, 1), Rows({"W-- "}));
}

struct AsideCase {
  const char* what;
  std::vector<std::string_view> art;
  int dx, dy;
  int want_x, want_y, want_health;
};

// The ray hits the player at (3, 3), from a wall at (3, 1) going south or
// at (1, 3) going east.
TEST_F(PusherBlinkTest, RayPushesThePlayerAsideOrHurtsHimToDeath) {
  // Being pushed aside costs one hurt, from 100 to 90. With no free side the hurt repeats within
  // the same tick until health reaches 0, and the player stays in his cell.
  const AsideCase cases[] = {
      {"vertical ray, both sides free: right", {"  W", "   ", "  @", "   "}, 0, 1, 4, 3, 90},
      {"vertical ray, right blocked: left", {"  W", "   ", "  @#", "   "}, 0, 1, 2, 3, 90},
      {"horizontal ray, both free: up", {"", "", "W @ "}, 1, 0, 3, 2, 90},
      {"horizontal ray, up blocked: down", {"", "  #", "W @ "}, 1, 0, 3, 4, 90},
      {"boxed in: hurt until dead", {"  W", "   ", " #@#", "   "}, 0, 1, 3, 3, 0},
  };
  for (const AsideCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoadBoardArt(c.art, kLegend);
    TheWorld.Info.Health = 100;
    const int wall = c.dx != 0 ? StatAt(1, 3) : StatAt(3, 1);
    StatNo(wall).StepX = static_cast<std::int16_t>(c.dx);
    StatNo(wall).StepY = static_cast<std::int16_t>(c.dy);
    StatNo(wall).P3 = 1;
    Tick(wall);
    EXPECT_EQ(StatNo(0).X, c.want_x);
    EXPECT_EQ(StatNo(0).Y, c.want_y);
    EXPECT_EQ(TheWorld.Info.Health, c.want_health);
    // Once the player has moved away, the ray takes the cell he stood in. A player who died there
    // still occupies it, so that case is left out.
    if (c.want_health > 0) {
      EXPECT_EQ(At(3, 3).Element, c.dx != 0 ? BLINKEW : BLINKNS);
    }
  }
}

TEST_F(PusherBlinkTest, RayAgainstAPlayerWhoTakesNoDamageEnds) {
  LoadBoardArt({"  W", "   ", " #@#"}, kLegend);
  // With no damage, health can't fall to 0, so death can't be what ends the repeated hurting. The
  // ray then stops one cell short of the player.
  WorldSettings[kOuchDamage] = 0;
  StatNo(1).StepY = 1;
  StatNo(1).P3 = 1;
  Tick(1);  // returns: the repeated hurt is bounded
  EXPECT_EQ(TheWorld.Info.Health, 100);
  EXPECT_EQ(At(3, 2).Element, BLINKNS);
  EXPECT_EQ(At(3, 3).Element, PLAYER);
}

}  // namespace
}  // namespace yrk
