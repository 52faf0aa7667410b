// Hurting, damaging, attacking and shooting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/primitives.h"
#include "primitives_fixture.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"

namespace yrk {
namespace {

using testing::LoadBoardArt;

// Board art counts columns and rows from 1, so '@' as the fifth character of the second string
// stands at (5, 2). In art that begins with '@' the player is stat 0 and the other creatures,
// bullets and objects are numbered after him from left to right.
const testing::ArtLegend kLegend = {
    {'@', {PLAYER, 0x1F}},  {'L', {LION, 0x0C}},  {'G', {TIGER, 0x0B}}, {'*', {BULLET, 0x0F}},
    {'O', {OBJECT, 0x0F}},  {'#', {SOLID, 0x0E}}, {'~', {WATER, 0x9F}}, {'b', {BREAKABLE, 0x02}},
    {'T', {BLUETEXT, 'A'}}, {'f', {FAKE, 0x1F}},  {'x', {200, 0x0C}},  // an id past the table
};

class PrimitiveDamageTest : public testing::PrimitivesTest {
 protected:
  void SetUp() override {
    PrimitivesTest::SetUp();
    // Tests that leave kOuchDamage alone count on a hurt of 10, which is why they expect 90 after
    // one hit.
    TheWorld.Info.Health = 100;
    TheWorld.Info.PlayerGlyph = 2;
    TheWorld.Info.PlayerColour = 0x1F;
  }
};

// A hurt the player survives (100 - 25 = 75) plays the sound and sets the board time back to 0.
// One that takes him to 0 (10 - 10) still shows the message and the flash, but leaves the time at
// 33. With no health left to begin with, the call changes nothing.
TEST_F(PrimitiveDamageTest, HurtingThePlayer) {
  struct Case {
    const char* what;
    int health;
    int ouch;
    int want_health;
    bool message;
    bool sound;
  };
  const Case cases[] = {
      {"a hurt", 100, 10, 90, true, true},
      {"customised damage", 100, 25, 75, true, true},
      {"the last hurt: no hurt sound, the board time runs on", 10, 10, 0, true, false},
      {"no health left: nothing", 0, 10, 0, false, false},
  };
  for (const Case& c : cases) {
    LoadBoardArt({"", "    @"}, kLegend);
    TheWorld.Info.Health = static_cast<std::int16_t>(c.health);
    TheWorld.Info.BoardTimeSec = 33;
    WorldSettings[kOuchDamage] = static_cast<std::int16_t>(c.ouch);
    // The queue must be empty before each case, or the sound of an earlier hurt would be found in
    // the cases that expect none.
    SoundSilence();

    HurtStat(0);

    EXPECT_EQ(TheWorld.Info.Health, c.want_health) << c.what;
    EXPECT_EQ(TheWorld.Board.Info.Message == "Ouch!", c.message) << c.what;
    EXPECT_EQ(QueuedPattern(), c.sound ? PatternOf(GameTextId::PlayerHurtSnd) : "") << c.what;
    if (c.sound) {
      EXPECT_EQ(SoundQueue.PatternPriority, 4) << c.what;
    }
    EXPECT_EQ(TheWorld.Info.BoardTimeSec, c.sound ? 0 : 33) << c.what;
    if (c.message) {
      // Attribute 0x7F is white on grey, where the player's own 0x1F is white on blue.
      EXPECT_EQ(Shown(5, 2), (Cell{2, 0x7F})) << c.what << ": the player flashes on grey";
    }
    EXPECT_FALSE(Play.GamePaused) << c.what;
  }
}

// The entry cell is (StartX, StartY), here (2, 4). A survivable hurt moves stat 0 there and pauses
// the game, still with the usual sound.
TEST_F(PrimitiveDamageTest, ReenterWhenZappedPutsThePlayerBackAtTheEntryPaused) {
  LoadBoardArt({"", "    @"}, kLegend);
  TheWorld.Board.Info.ReenterWhenZapped = 1;
  TheWorld.Board.Info.StartX = 2;
  TheWorld.Board.Info.StartY = 4;

  HurtStat(0);

  EXPECT_EQ(TheWorld.Info.Health, 90);
  EXPECT_EQ(At(5, 2), (Tile{EMPTY, 0x1F})) << "the player's cell is emptied, its colour kept";
  EXPECT_EQ(StatNo(0).X, 2);
  EXPECT_EQ(StatNo(0).Y, 4);
  EXPECT_TRUE(Play.GamePaused);
  EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::PlayerHurtSnd));

  // The last hurt does not move him.
  LoadBoardArt({"", "    @"}, kLegend);
  TheWorld.Board.Info.ReenterWhenZapped = 1;
  Play.GamePaused = false;
  // With 5 health a hurt of 10 is fatal, so the re-entry is skipped although the board asks for
  // it.
  TheWorld.Info.Health = 5;
  HurtStat(0);
  EXPECT_EQ(StatNo(0).X, 5);
  EXPECT_EQ(At(5, 2).Element, PLAYER);
  EXPECT_FALSE(Play.GamePaused);
}

// A stat other than 0 has no health: one HurtStat removes it and empties its cell. The sound
// depends on the element, with a bullet sounding like a breaking wall and an object dying
// silently.
TEST_F(PrimitiveDamageTest, OtherStatsDieWithTheirSound) {
  struct Case {
    char art;
    std::string sound;
  };
  const Case cases[] = {
      {'*', PatternOf(GameTextId::BreakableSnd)},
      {'O', ""},
      {'L', PatternOf(GameTextId::StatDeathSnd)},
  };
  for (const Case& c : cases) {
    const char art[] = {'@', c.art, '\0'};
    LoadBoardArt({art}, kLegend);
    SoundSilence();
    HurtStat(1);
    EXPECT_EQ(TheWorld.Board.StatCount, 0) << c.art;
    EXPECT_EQ(At(2, 1).Element, EMPTY) << c.art;
    EXPECT_EQ(QueuedPattern(), c.sound) << c.art;
  }
}

// The lion goes through its stat and leaves {EMPTY, 0}, not its own colour 0x0C. Cleared terrain
// keeps its colour, so the wall becomes {EMPTY, 0x0E}. Water and fake walls are not solid and stay
// as they are.
TEST_F(PrimitiveDamageTest, DamageAtHurtsAStatClearsSolidThingsAndLeavesFloors) {
  LoadBoardArt({"L~#fx"}, kLegend);
  for (int x = 1; x <= 5; ++x) DamageAt(x, 1);
  EXPECT_EQ(TheWorld.Board.StatCount, 0);
  EXPECT_EQ(At(1, 1), (Tile{EMPTY, 0}));
  EXPECT_EQ(At(2, 1), (Tile{WATER, 0x9F}));
  EXPECT_EQ(At(3, 1), (Tile{EMPTY, 0x0E}));
  // The fixture fills the screen with '.' in 0x99, so a blank here also proves that the cleared
  // cell was drawn.
  EXPECT_EQ(Shown(3, 1), (Cell{' ', 0x0F}));
  EXPECT_EQ(At(4, 1), (Tile{FAKE, 0x1F}));
  EXPECT_EQ(At(5, 1), (Tile{EMPTY, 0x0C})) << "an id past the table is solid: cleared";
}

struct AttackCase {
  const char* what;
  std::vector<std::string_view> art;
  // Index of the attacking stat; 0 is the player. The x and y below are the cell it runs into.
  int attacker;
  int x, y;
  int energizer;
  int want_health;
  int want_score;
  // StatCount leaves out the player, so "@LG" starts at 2.
  int want_stat_count;
};

// A creature that touches the player dies whether or not it hurts him, so the count drops from 2
// to 1 in the first four cases. When the energized player is run into, the lion at index 1 is
// removed first and the tiger slides down to index 1, hence a score of 2 and not 1. Creatures
// running into each other both die and score nothing.
TEST_F(PrimitiveDamageTest, Attacks) {
  // Lion scores 1, tiger 2.
  const AttackCase cases[] = {
      {"a lion runs into the player", {"@LG"}, 1, 1, 1, 0, 90, 0, 1},
      {"into the energized player: it dies; the score is that of the stat now at its index",
       {"@LG"}, 1, 1, 1, 10, 100, 2, 1},
      {"the energized player runs into a lion", {"@LG"}, 0, 2, 1, 10, 100, 1, 1},
      {"the player runs into a lion unprotected", {"@LG"}, 0, 2, 1, 0, 90, 0, 1},
      {"a lion runs into a tiger", {"@LG"}, 1, 3, 1, 0, 100, 0, 0},
  };
  for (const AttackCase& c : cases) {
    LoadBoardArt(c.art, kLegend);
    TheWorld.Info.EnergizerTicks = static_cast<std::int16_t>(c.energizer);
    TheWorld.Info.Score = 0;
    TheWorld.Info.Health = 100;
    AttackAt(c.attacker, c.x, c.y);
    EXPECT_EQ(TheWorld.Info.Health, c.want_health) << c.what;
    EXPECT_EQ(TheWorld.Info.Score, c.want_score) << c.what;
    EXPECT_EQ(TheWorld.Board.StatCount, c.want_stat_count) << c.what;
  }
}

// The stats are the player 0, lion 1, tiger 2 and lion 3 at x 5. Removing the tiger moves the last
// lion to index 2, so the current index must drop by exactly one, to 1. Left at 2, the loop would
// skip that lion; lowered twice, it would tick the first lion again.
TEST_F(PrimitiveDamageTest, AnAttackerTickedByTheLoopIsCountedOnce) {
  LoadBoardArt({"@LG L"}, kLegend);
  Play.CurrentStatTicked = 2;
  AttackAt(2, 1, 1);  // the tiger, being ticked, runs into the player
  EXPECT_EQ(Play.CurrentStatTicked, 1) << "the loop continues with the stat that moved into index 2";
  EXPECT_EQ(StatNo(2).X, 5);
}

// The owner is 0 for the player's shots and 1 for those of others. The wanted result is true when
// the shot had an effect on its target, not only when a projectile appears.
struct ShotCase {
  const char* what;
  const char* art;  // the shooter's cell is (1, 1); the shot goes east
  int owner;
  int energizer;
  bool want;
  Tile want_target;
};

// Every target is an obstacle at (2, 1), so the shot takes effect at once or not at all, and no
// projectile stat is left behind. A hurt player keeps his tile, so his health has to be checked
// separately.
TEST_F(PrimitiveDamageTest, WhatAProjectileDoesToTheCellAhead) {
  const ShotCase cases[] = {
      {"a player's shot destroys a creature", " L", 0, 0, true, {EMPTY, 0}},
      {"another's shot does not", " L", 1, 0, false, {LION, 0x0C}},
      {"another's shot hurts the player", " @", 1, 0, true, {PLAYER, 0x1F}},
      {"not while energized", " @", 1, 10, false, {PLAYER, 0x1F}},
      {"the player's own shot does not hurt him", " @", 0, 0, false, {PLAYER, 0x1F}},
      {"breakable walls break for anyone", " b", 1, 0, true, {EMPTY, 0x02}},
      {"solid walls stop it", " #", 0, 0, false, {SOLID, 0x0E}},
      {"text that is not destructible stops it", " T", 0, 0, false, {BLUETEXT, 'A'}},
      {"an id past the table stops it", " x", 0, 0, false, {200, 0x0C}},
  };
  for (const ShotCase& c : cases) {
    LoadBoardArt({c.art}, kLegend);
    TheWorld.Info.EnergizerTicks = static_cast<std::int16_t>(c.energizer);
    TheWorld.Info.Health = 100;
    const int stats_before = TheWorld.Board.StatCount;
    EXPECT_EQ(ShootProjectile(BULLET, 1, 1, 1, 0, c.owner), c.want) << c.what;
    EXPECT_EQ(At(2, 1), c.want_target) << c.what;
    EXPECT_LE(TheWorld.Board.StatCount, stats_before) << c.what << ": no projectile";
    if (c.want_target.Element == PLAYER) {
      EXPECT_EQ(TheWorld.Info.Health, c.want ? 90 : 100) << c.what;
    }
  }
}

TEST_F(PrimitiveDamageTest, DestructibleTextBreaks) {
  LoadBoardArt({" T"}, kLegend);
  // Text stops a shot in the table above; this flag in the element definition is what lets it
  // break.
  ElementDefs[BLUETEXT].destructible = true;
  EXPECT_TRUE(ShootProjectile(BULLET, 1, 1, 1, 0, 1));
  EXPECT_EQ(At(2, 1).Element, EMPTY);
}

// The step (1, 1) is diagonal, from (1, 1) to the water at (2, 2). The new stat keeps the step to
// move on with, the owner in P1 and the element's param2 in P2. It saves the water in UnderTile,
// and the bullet's tile shows the colour 0x9F.
TEST_F(PrimitiveDamageTest, AProjectileOnAFloorBecomesAStatMovingOn) {
  LoadBoardArt({"@", " ~"}, kLegend);
  ASSERT_TRUE(ShootProjectile(BULLET, 1, 1, 1, 1, 1));
  ASSERT_EQ(TheWorld.Board.StatCount, 1);
  const Stat& shot = StatNo(1);
  EXPECT_EQ((std::vector<int>{shot.X, shot.Y, shot.StepX, shot.StepY, shot.P1, shot.P2}),
            (std::vector<int>{2, 2, 1, 1, 1, ElementDefs[BULLET].param2}));
  EXPECT_EQ(shot.UnderTile, (Tile{WATER, 0x9F}));
  EXPECT_EQ(At(2, 2), (Tile{BULLET, 0x9F}));

  ASSERT_TRUE(ShootProjectile(STAR, 1, 1, 1, 0, 0));
  EXPECT_EQ(StatNo(2).P1, 0) << "the owner";
  EXPECT_EQ(StatNo(2).P2, ElementDefs[STAR].param2) << "a star's life";
}

// ShootProjectile does not count shots, so callers must check the board's limit before calling it.
TEST_F(PrimitiveDamageTest, ShotLimitsBelongToTheShooterAndTheStatList) {
  // The board's MaxShots is the player's own count; the primitive ignores it.
  LoadBoardArt({"@"}, kLegend);
  TheWorld.Board.Info.MaxShots = 0;
  EXPECT_TRUE(ShootProjectile(BULLET, 1, 1, 1, 0, 0));
  EXPECT_EQ(TheWorld.Board.StatCount, 1);

  // A full stat list: no projectile appears, and none without its stat.
  WorldSettings[kMaxStatsSetting] = 1;
  // The result is still true although nothing was placed: callers cannot take true as proof that a
  // new stat exists.
  EXPECT_TRUE(ShootProjectile(BULLET, 1, 1, 0, 1, 0));
  EXPECT_EQ(TheWorld.Board.StatCount, 1);
  EXPECT_EQ(At(1, 2), (Tile{EMPTY, 0}));

  // Steps that leave the board shoot nothing.
  WorldSettings[kMaxStatsSetting] = 150;
  EXPECT_FALSE(ShootProjectile(BULLET, 60, 5, 5, 0, 1));
  EXPECT_FALSE(ShootProjectile(BULLET, 1, 1, -3, -3, 1));
  EXPECT_EQ(TheWorld.Board.StatCount, 1);
}

}  // namespace
}  // namespace yrk
