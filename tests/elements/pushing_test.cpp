// Pushing rows, sliders, crushing, and carrying movers through transporters.
#include "board/pushing.h"

#include <gtest/gtest.h>

#include "elements/creatures.h"
#include "elements/creatures_fixture.h"

namespace yrk {
namespace {

using testing::ArtLegend;
using testing::LoadBoardArt;

// Art goes both ways through this table: LoadBoardArt places the tile of each character and Art
// turns the board back into characters. A blank needs no entry. '.' is a FAKE floor, which a
// pushed block may enter.
const ArtLegend kLegend = {
    {'@', {PLAYER, 0x1F}},  {'#', {SOLID, 0x0E}},     {'O', {BOULDER, 0x07}},
    {'|', {SLIDERNS, 0x0A}}, {'-', {SLIDEREW, 0x0B}}, {'L', {LION, 0x0C}},
    {'T', {TRANSPORTER, 0x0F}}, {'*', {GEM, 0x0D}},   {'.', {FAKE, 0x1F}},
};

class PushingTest : public testing::CreaturesTest {};

// Coordinates count from 1, so x 1, y 1 is the first character of the first row. The art after the
// push must have as many rows and columns as the art before it, because the board is read back at
// the size of the latter.
struct PushCase {
  const char* what;
  std::vector<std::string_view> before;
  int x, y, dx, dy;
  std::vector<std::string_view> after;
};

// Each case pushes one cell and compares the whole board, so a row that moved only in part would
// show. In "OOO #" the push starts at x 1, the gap is at x 4, and the boulders end at x 2 to 4. In
// "OL#" the lion has a wall behind it and disappears, and the boulder takes its cell at x 2.
TEST_F(PushingTest, RowsMoveWholeOrNotAtAll) {
  const PushCase cases[] = {
      {"three boulders against a wall stay", {"OOO#"}, 1, 1, 1, 0, {"OOO#"}},
      {"three boulders with a gap all move", {"OOO #"}, 1, 1, 1, 0, {" OOO#"}},
      {"a row pushed west moves from its far end", {"  OO*"}, 5, 1, -1, 0, {" OO* "}},
      {"a row pushed up", {" ", "O", "O"}, 1, 3, 0, -1, {"O", "O", " "}},
      {"nothing moves off the playfield", {"OOO"}, 1, 1, -1, 0, {"OOO"}},
      {"a zero step moves nothing", {"O "}, 1, 1, 0, 0, {"O "}},
      {"a lion against a wall is crushed", {"OL#"}, 1, 1, 1, 0, {" O#"}},
      {"a lion with room is pushed along", {"OL #"}, 1, 1, 1, 0, {" OL#"}},
      {"the player with room is pushed along", {"O@ #"}, 1, 1, 1, 0, {" O@#"}},
      {"the player against a wall is never crushed", {"O@#"}, 1, 1, 1, 0, {"O@#"}},
      {"a walkable floor ahead is walked over", {"O.#"}, 1, 1, 1, 0, {" O#"}},
      {"sliders NS move up and down", {" ", "|"}, 1, 2, 0, -1, {"|", " "}},
      {"sliders NS do not move sideways", {"| "}, 1, 1, 1, 0, {"| "}},
      {"sliders EW move sideways", {"- "}, 1, 1, 1, 0, {" -"}},
      {"sliders EW do not move up and down", {" ", "-"}, 1, 2, 0, -1, {" ", "-"}},
      {"a slider EW in a row pushed up blocks it", {" ", "-", "O"}, 1, 3, 0, -1, {" ", "-", "O"}},
  };
  for (const PushCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoadBoardArt(c.before, kLegend);
    PushCell(c.x, c.y, c.dx, c.dy);
    // The width comes from the first row alone, so all the rows of a case must be equally long.
    const int cols = static_cast<int>(c.before[0].size());
    EXPECT_EQ(Art(kLegend, cols, static_cast<int>(c.before.size())),
              [&] {
                // Art ends every row with a newline, so the expected text is joined the same way.
                std::string s;
                for (auto r : c.after) (s += r) += '\n';
                return s;
              }());
  }
}

// The player holds stat 0 and Count leaves it out, so one lion gives a count of 1. When the lion
// is pushed from x 3 to x 4, its stat must follow the tile: the stat's own X and the lookup by
// cell have to agree.
TEST_F(PushingTest, CrushedLionLosesItsStatAndPushedOneKeepsIt) {
  LoadBoardArt({"@OL#"}, kLegend);
  ASSERT_EQ(Count(), 1);
  PushCell(2, 1, 1, 0);
  EXPECT_EQ(Count(), 0);

  LoadBoardArt({"@OL #"}, kLegend);
  PushCell(2, 1, 1, 0);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(StatNo(1).X, 4);
  EXPECT_EQ(StatAt(4, 1), 1);
}

TEST_F(PushingTest, MovingAPlainTileKeepsTheColourLeftBehind) {
  LoadBoardArt({"O "}, kLegend);
  At(1, 1).Colour = 0x07;
  MoveCellContent(1, 1, 2, 1);
  EXPECT_EQ(At(2, 1), (Tile{BOULDER, 0x07}));
  EXPECT_EQ(At(1, 1), (Tile{EMPTY, 0x07}));
  MoveCellContent(2, 1, 0, 1);  // into the ring: refused
  EXPECT_EQ(At(2, 1).Element, BOULDER);
}

TEST_F(PushingTest, TouchPushableQueuesThePushSoundEvenWhenNothingMoves) {
  LoadBoardArt({"@O#"}, kLegend);
  std::int16_t dx = 1;
  std::int16_t dy = 0;
  // The procedure is called through the element table, with stat 0 as the toucher. The step is
  // passed in variables because a touch procedure may change it.
  ElementDefs[BOULDER].touchProc(2, 1, 0, dx, dy);
  EXPECT_EQ(At(2, 1).Element, BOULDER);
  EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::PushSnd));
}

// Transporters: T cells get their carrying direction from the case.
struct TransportCase {
  const char* what;
  std::string_view row;
  // There must be one entry for each T in the row, since the lookup with at() throws when the list
  // is too short.
  std::vector<int> transporter_steps;  // step x of each T, left to right
  std::string_view after;
};

// In "OT##T " the first T, at x 2, carries right but has a wall ahead. The search goes on to the T
// at x 5, which faces back to the left, and the boulder comes out past it at x 6. With walls
// behind the facing T as well, as in the last case, there is no exit and nothing moves.
TEST_F(PushingTest, TransportersCarryToTheFirstFreeExit) {
  const TransportCase cases[] = {
      {"the cell after the transporter", "OT   ", {1}, " TO  "},
      {"a block ahead is pushed out of the way", "OTO  ", {1}, " TOO "},
      {"a wall ahead: no facing transporter, the block stays", "OT#  ", {1}, "OT#  "},
      {"a wall ahead: the cell past a facing transporter", "OT##T ", {1, -1}, " T##TO"},
      {"a transporter facing the other way carries nothing", "OT  ", {-1}, "OT  "},
      {"no exit before the board edge: the block stays",
       "                                                      OT#T##", {1, -1},
       "                                                      OT#T##"},
  };
  for (const TransportCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoadBoardArt({c.row}, kLegend);
    std::size_t t = 0;
    for (int x = 1; x <= static_cast<int>(c.row.size()); ++x) {
      if (At(x, 1).Element != TRANSPORTER) continue;
      StatNo(StatAt(x, 1)).StepX = static_cast<std::int16_t>(c.transporter_steps.at(t++));
    }
    SoundSilence();
    // find counts from 0 and the board from 1.
    const int block_x = static_cast<int>(c.row.find('O')) + 1;
    PushCell(block_x, 1, 1, 0);
    EXPECT_EQ(Art(kLegend, static_cast<int>(c.row.size()), 1), std::string(c.after) + "\n");
  }
}

// The transporter is stat 1, after the player. The player goes from x 1 over the T at x 2 to x 3,
// and the step comes back as zero, which leaves the caller nothing more to move.
TEST_F(PushingTest, PlayerWalkingIntoATransporterLandsAtItsExitAndStops) {
  LoadBoardArt({"@T  "}, kLegend);
  StatNo(1).StepX = 1;
  std::int16_t dx = 1;
  std::int16_t dy = 0;
  ElementDefs[TRANSPORTER].touchProc(2, 1, 0, dx, dy);
  EXPECT_EQ(StatNo(0).X, 3);
  EXPECT_EQ(At(3, 1).Element, PLAYER);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::TransporterSnd));
}

TEST_F(PushingTest, TransporterWithoutAStatOrStepCarriesNothing) {
  LoadBoardArt({"OT  "}, kLegend);
  RemoveStat(1);  // leaves the cell without a stat
  // The element is written back by hand so that the cell is a transporter whatever RemoveStat left
  // there.
  At(2, 1).Element = TRANSPORTER;
  PushCell(1, 1, 1, 0);
  EXPECT_EQ(At(1, 1).Element, BOULDER);
  // A zero step gives the move no direction to look in, so the boulder stays.
  TransporterMove(1, 1, 0, 0);
  EXPECT_EQ(At(1, 1).Element, BOULDER);
}

}  // namespace
}  // namespace yrk
