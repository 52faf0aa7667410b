// Conveyors, duplicators and the animations of the mechanisms.
#include <gtest/gtest.h>

#include <cstring>

#include "board/pushing.h"
#include "elements/creatures.h"
#include "elements/creatures_fixture.h"
#include "world/play_state.h"

namespace yrk {
namespace {

using testing::ArtLegend;
using testing::LoadBoardArt;

// Drawing a board and reading it back both go through this table, so a board compared as art can
// hold just these elements. The transporter has no letter, which is why the animation test below
// writes it into its cell by hand.
const ArtLegend kLegend = {
    {'@', {PLAYER, 0x1F}},  {'#', {SOLID, 0x0E}},    {'O', {BOULDER, 0x07}},
    {'C', {CLOCKWISE, 0x0F}}, {'A', {COUNTER, 0x0F}}, {'L', {LION, 0x0C}},
    {'D', {DUPLICATOR, 0x0F}}, {'o', {OBJECT, 0x0F}}, {'*', {GEM, 0x0D}},
};

class MechanismsTest : public testing::CreaturesTest {};

// One rotation around a conveyor in the middle of a 3 by 3 board, at (2, 2). The direction is 1
// for clockwise and -1 for counter-clockwise.
struct ConveyorCase {
  const char* what;
  std::vector<std::string_view> before;
  int direction;
  std::vector<std::string_view> after;
};

TEST_F(MechanismsTest, ConveyorsRotateUnbrokenRunsOfPushableThings) {
  // In the ring of seven boulders the only gap is (3, 3). The boulder at (3, 2) drops into it, the
  // others follow, and the gap ends up at (2, 3). In the wall case (2, 1) cannot enter the solid
  // at (3, 1), so (1, 1) behind it waits too, while the separate boulder at (1, 3) still moves up
  // to (1, 2).
  const ConveyorCase cases[] = {
      {"clockwise: above moves to the upper right", {" O ", " C ", "   "}, 1, {"  O", " C ", "   "}},
      {"counter-clockwise: above moves to the upper left", {" O ", " A ", "   "}, -1,
       {"O  ", " A ", "   "}},
      {"a full ring of boulders turns whole", {"OOO", "OCO", "OO "}, 1, {"OOO", "OCO", "O O"}},
      {"a solid wall holds back the run that would move into it", {"OO#", " C ", "O  "}, 1,
       {"OO#", "OC ", "   "}},
      {"a lion in the ring moves with its stat", {" L ", " C ", "   "}, 1, {"  L", " C ", "   "}},
  };
  for (const ConveyorCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoadBoardArt(c.before, kLegend);
    RotateConveyor(2, 2, c.direction);
    std::string want;
    // Rows are joined with a line end after each one, the last included, to match the form Art
    // returns.
    for (auto r : c.after) (want += r) += '\n';
    EXPECT_EQ(Art(kLegend, 3, 3), want);
    // Every stat still stands on a cell showing its element.
    for (int i = 1; i <= Count(); ++i) {
      // If a tile moved without its stat, the stat would still point at the cell left behind. For
      // the lion that is (2, 1), which is EMPTY after the turn.
      EXPECT_NE(At(StatNo(i).X, StatNo(i).Y).Element, EMPTY) << "stat " << i;
    }
  }
}

TEST_F(MechanismsTest, ConveyorMovesAStatElementWithoutAStatAsAPlainTile) {
  LoadBoardArt({" L ", " C ", "   "}, kLegend);
  RemoveStat(StatAt(2, 1));
  At(2, 1).Element = LION;  // a hand-made cell: the element but no stat
  // Counted after the removal, so the last check shows that rotating neither adds nor drops a
  // stat.
  const int before = Count();
  RotateConveyor(2, 2, 1);
  EXPECT_EQ(Art(kLegend, 3, 3), Rows({"  L", " C ", "   "}));
  EXPECT_EQ(Count(), before);
}

// Object at (1, 1), duplicator at (2, 1) copying from its west to its east.
TEST_F(MechanismsTest, DuplicatorCopiesAWholeObjectWithItsOwnScript) {
  LoadBoardArt({"oD  "}, kLegend);
  const int obj = StatAt(1, 1);
  const int dup = StatAt(2, 1);
  static const char kText[] = "@guard\r#end\r";
  Stat& o = StatNo(obj);
  o.Script = ScriptText::Copy(kText, sizeof kText - 1);
  // The array ends with a zero byte that is not part of the script, hence the - 1: 12 characters
  // are stored.
  o.ScriptLen = sizeof kText - 1;
  o.ScriptPos = 6;
  o.Cycle = 3;
  o.P1 = 'G';
  o.P2 = 1;
  o.StepY = -1;
  o.ObjCounter1 = 42;
  // The step points at the source, so -1 copies from (1, 1) and the result lands on the opposite
  // side, at (3, 1).
  StatNo(dup).StepX = -1;
  // P1 is the counter. At 5 the next tick copies, so a single Tick is enough here.
  StatNo(dup).P1 = 5;
  StatNo(dup).P2 = 2;
  Tick(dup);

  const int copy = StatAt(3, 1);
  ASSERT_GT(copy, 0);
  const Stat& c = StatNo(copy);
  EXPECT_EQ(At(3, 1).Element, OBJECT);
  EXPECT_EQ(c.Cycle, 3);
  EXPECT_EQ(c.P1, 'G');
  EXPECT_EQ(c.P2, 1);
  EXPECT_EQ(c.StepY, -1);
  EXPECT_EQ(c.ObjCounter1, 42);
  ASSERT_EQ(c.ScriptLen, o.ScriptLen);
  // The copy must own separate script storage. Equal text in the same buffer would pass the next
  // check but not this one.
  EXPECT_NE(c.Script, o.Script);
  EXPECT_EQ(std::string(c.Script.get(), c.ScriptLen), std::string(kText));
  EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::DuplicatorSnd));
  EXPECT_EQ(StatNo(dup).P1, 0);
  // The copy restarts the counter and sets the speed from P2: with P2 at 2 the cycle becomes 21.
  EXPECT_EQ(StatNo(dup).Cycle, 27 - 3 * 2);
}

TEST_F(MechanismsTest, DuplicatorPushesThePathClearAndCopiesPlainTiles) {
  LoadBoardArt({"*DO "}, kLegend);
  const int dup = StatAt(2, 1);
  StatNo(dup).StepX = -1;
  StatNo(dup).P1 = 5;
  Tick(dup);
  // The boulder is pushed from (3, 1) to (4, 1), and the gem is then copied into the freed cell.
  EXPECT_EQ(Art(kLegend, 4, 1), Rows({"*D*O"}));

  LoadBoardArt({"*DO#"}, kLegend);
  StatNo(StatAt(2, 1)).StepX = -1;
  StatNo(StatAt(2, 1)).P1 = 5;
  Tick(StatAt(2, 1));
  // The wall at (4, 1) stops the boulder, so the target cell never becomes free and nothing on the
  // board changes.
  EXPECT_EQ(Art(kLegend, 4, 1), Rows({"*DO#"}));
  EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::DupeBlockedSnd));
}

TEST_F(MechanismsTest, DuplicatingThePlayerFailsWithTheBlockedSound) {
  LoadBoardArt({"@D  "}, kLegend);
  const int dup = StatAt(2, 1);
  StatNo(dup).StepX = -1;
  StatNo(dup).P1 = 5;
  const int before = Count();
  Tick(dup);
  EXPECT_EQ(Count(), before);
  EXPECT_EQ(At(3, 1).Element, EMPTY);
  EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::DupeBlockedSnd));
}

TEST_F(MechanismsTest, DuplicatorCountsUpBeforeCopying) {
  LoadBoardArt({"*D  "}, kLegend);
  const int dup = StatAt(2, 1);
  StatNo(dup).StepX = -1;
  // Five ticks take P1 from 0 to 5 with no copy made. The sixth finds 5 and copies.
  for (int turn = 1; turn <= 5; ++turn) {
    Tick(dup);
    EXPECT_EQ(StatNo(dup).P1, turn);
    EXPECT_EQ(At(3, 1).Element, EMPTY) << "turn " << turn;
  }
  Tick(dup);
  EXPECT_EQ(At(3, 1).Element, GEM);
  EXPECT_FALSE(DuplicateCell(1, 0, 1, 0, dup));  // equal offsets do nothing
}

TEST_F(MechanismsTest, AnimationGlyphsFollowTheTick) {
  LoadBoardArt({"D "}, kLegend);
  At(2, 1).Element = TRANSPORTER;
  AddStat(2, 1, TRANSPORTER, 0x0F, 2, DefaultStatTemplate());
  const int t = StatAt(2, 1);
  // The frame is (tick / cycle) % 4: tick 6 at cycle 2 gives frame 3. Cycles of 0 and -4 count as
  // 1, and only the sign of the step matters, so a step of 5 looks like a step of 1.
  struct Case {
    int step_x, step_y, cycle, tick;
    std::uint8_t glyph;
  } cases[] = {
      {1, 0, 2, 0, ')'},  {1, 0, 2, 2, '>'},  {1, 0, 2, 6, 179},  {-1, 0, 2, 0, '('},
      {-1, 0, 2, 2, '<'}, {0, -1, 2, 0, '^'}, {0, -1, 2, 2, '~'}, {0, 1, 2, 0, 'v'},
      {0, 1, 2, 6, '-'},  {0, 1, 0, 3, '-'},  {5, 0, 1, 0, ')'},  {0, -9, -4, 1, '~'},
  };
  for (const Case& c : cases) {
    StatNo(t).StepX = static_cast<std::int16_t>(c.step_x);
    StatNo(t).StepY = static_cast<std::int16_t>(c.step_y);
    StatNo(t).Cycle = static_cast<std::int16_t>(c.cycle);
    Play.CurrentTick = static_cast<std::int16_t>(c.tick);
    std::uint8_t glyph = 0;
    DrawTransporter(2, 1, glyph);
    EXPECT_EQ(glyph, c.glyph) << c.step_x << "," << c.step_y << " cycle " << c.cycle << " tick "
                              << c.tick;
  }

  const std::uint8_t cw[4] = {179, 47, 196, 92};
  // Each frame lasts three ticks, so twelve ticks show the whole round: ticks 0 to 2 draw 179,
  // ticks 3 to 5 draw 47.
  for (int tick = 0; tick < 12; ++tick) {
    Play.CurrentTick = static_cast<std::int16_t>(tick);
    std::uint8_t glyph = 0;
    DrawConveyorCw(1, 1, glyph);
    EXPECT_EQ(glyph, cw[(tick / 3) % 4]);
  }
  ElementDefs[COUNTER].cycle = 0;  // a customised cycle of 0 draws as 1
  Play.CurrentTick = 1;
  std::uint8_t glyph = 0;
  DrawConveyorCcw(1, 1, glyph);
  EXPECT_EQ(glyph, 196);

  // Indexed by P1. Values 0 and 1 look the same, and 6, one past the highest count, falls back to
  // that same glyph.
  const std::uint8_t dup_glyphs[7] = {250, 250, 249, 248, 111, 79, 250};
  for (int p1 = 0; p1 < 7; ++p1) {
    StatNo(StatAt(1, 1)).P1 = static_cast<std::uint8_t>(p1);
    DrawDuplicator(1, 1, glyph);
    EXPECT_EQ(glyph, dup_glyphs[p1]) << "P1 " << p1;
  }
}

}  // namespace
}  // namespace yrk
