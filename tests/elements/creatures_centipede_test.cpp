// The centipede: steering, pulling its chain, picking up detached segments,
// turning a detached segment into a head and reversing when boxed in.
#include <gtest/gtest.h>

#include "elements/creatures.h"
#include "elements/creatures_fixture.h"

namespace yrk {
namespace {

using testing::ArtLegend;
using testing::LoadBoardArt;

const ArtLegend kLegend = {
    {'@', {PLAYER, 0x1F}}, {'#', {SOLID, 0x0E}}, {'H', {HEAD, 0x0C}}, {'s', {SEGMENT, 0x0C}},
};

class CentipedeTest : public testing::CreaturesTest {
 protected:
  // Links the stats on row y from column x_head westward into one chain:
  // returns their indices, head first.
  static std::vector<int> Chain(int x_head, int y, int length) {
    std::vector<int> ids;
    for (int k = 0; k < length; ++k) ids.push_back(StatAt(x_head - k, y));
    for (std::size_t k = 0; k < ids.size(); ++k) {
      StatNo(ids[k]).Follower = static_cast<std::int16_t>(k + 1 < ids.size() ? ids[k + 1] : -1);
      StatNo(ids[k]).Leader = static_cast<std::int16_t>(k > 0 ? ids[k - 1] : -1);
    }
    return ids;
  }
};

TEST_F(CentipedeTest, HeadPullsItsChainIntoTheCellsItLeaves) {
  LoadBoardArt({"", " sssH", "", "", "", "", "", "", "@"}, kLegend);
  const std::vector<int> ids = Chain(5, 2, 4);
  StatNo(ids[0]).StepX = 1;
  StatNo(ids[0]).P1 = 0;  // never seeks
  StatNo(ids[0]).P2 = 0;  // never wanders off its course
  Tick(ids[0]);
  EXPECT_EQ(Art(kLegend, 7, 2), Rows({"       ", "  sssH "}));
  for (std::size_t k = 1; k < ids.size(); ++k) {
    EXPECT_EQ(StatNo(ids[k]).X, 6 - static_cast<int>(k));
    EXPECT_EQ(StatNo(ids[k]).Leader, ids[k - 1]);
    EXPECT_EQ(StatNo(ids[k]).StepX, 1);
  }
}

TEST_F(CentipedeTest, HeadPicksUpADetachedSegmentBehindIt) {
  LoadBoardArt({"", " sH", "", "", "", "", "@"}, kLegend);
  const int head = StatAt(3, 2);
  const int seg = StatAt(2, 2);
  StatNo(head).StepX = 1;
  StatNo(head).P1 = 7;
  StatNo(head).P2 = 0;
  ASSERT_EQ(StatNo(seg).Leader, -1);
  // The player is on no row or column of the head: it keeps its course.
  Tick(head);
  EXPECT_EQ(StatNo(head).Follower, seg);
  EXPECT_EQ(StatNo(seg).Leader, head);
  EXPECT_EQ(StatNo(seg).X, 3);
  EXPECT_EQ(StatNo(seg).P1, 7);
}

TEST_F(CentipedeTest, SegmentCellWithoutAStatIsNotPickedUp) {
  LoadBoardArt({"", " sH", "", "", "", "", "@"}, kLegend);
  RemoveStat(StatAt(2, 2));
  At(2, 2).Element = SEGMENT;  // a hand-made cell: no stat
  const int head = StatAt(3, 2);
  StatNo(head).StepX = 1;
  Tick(head);
  EXPECT_EQ(StatAt(4, 2), head);
  EXPECT_EQ(StatNo(head).Follower, -1);
  EXPECT_EQ(At(2, 2).Element, SEGMENT);
}

TEST_F(CentipedeTest, DetachedSegmentBecomesAHeadOnItsSecondTurn) {
  LoadBoardArt({"s", "", "@"}, kLegend);
  Tick(1);
  EXPECT_EQ(At(1, 1).Element, SEGMENT);
  EXPECT_EQ(StatNo(1).Leader, -2);
  Tick(1);
  EXPECT_EQ(At(1, 1).Element, HEAD);

  LoadBoardArt({"sH", "", "@"}, kLegend);
  Chain(2, 1, 2);
  for (int turn = 0; turn < 3; ++turn) Tick(StatAt(1, 1));  // a segment with a leader stays
  EXPECT_EQ(At(1, 1).Element, SEGMENT);
}

TEST_F(CentipedeTest, BlockedCentipedeReversesItsChain) {
  LoadBoardArt({"######", "#sssH#", "######", "", "", "", "        @"}, kLegend);
  const std::vector<int> ids = Chain(5, 2, 4);
  StatNo(ids[0]).StepX = 1;
  Tick(ids[0]);
  EXPECT_EQ(Art(kLegend, 6, 3), Rows({"######", "#Hsss#", "######"}));
  // The old tail leads now; every link points the other way.
  EXPECT_EQ(StatNo(ids[3]).Follower, ids[2]);
  EXPECT_EQ(StatNo(ids[2]).Follower, ids[1]);
  EXPECT_EQ(StatNo(ids[1]).Follower, ids[0]);
  EXPECT_EQ(StatNo(ids[0]).Follower, -1);
  EXPECT_EQ(StatNo(ids[0]).Leader, ids[1]);
  EXPECT_EQ(StatNo(ids[1]).Leader, ids[2]);
  EXPECT_EQ(StatNo(ids[0]).StepX, 0);
  EXPECT_EQ(StatNo(ids[0]).StepY, 0);
}

TEST_F(CentipedeTest, HeadTurnsAsideFromAWallAndBacksOutOfADeadEnd) {
  // A wall ahead, free above and below: it turns north or south.
  LoadBoardArt({"", "H#", "", "", "", "", "      @"}, kLegend);
  StatNo(1).StepX = 1;
  Tick(1);
  EXPECT_EQ(StatNo(1).X, 1);
  EXPECT_NE(StatNo(1).Y, 2);

  // Walls ahead and on both sides: it goes back the way it came.
  LoadBoardArt({"##", " H#", "##", "", "", "", "      @"}, kLegend);
  StatNo(1).StepX = 1;
  Tick(1);
  EXPECT_EQ(StatNo(1).X, 1);
  EXPECT_EQ(StatNo(1).StepX, -1);
}

TEST_F(CentipedeTest, HeadRunningIntoThePlayerHandsTheLeadToItsFirstSegment) {
  LoadBoardArt({"ssH@"}, kLegend);
  const std::vector<int> ids = Chain(3, 1, 3);
  StatNo(ids[0]).StepX = 1;
  StatNo(ids[0]).P1 = 9;  // seeks on the player's row
  Tick(ids[0]);
  EXPECT_EQ(TheWorld.Info.Health, 100 - WorldSettings[kOuchDamage]);
  EXPECT_EQ(At(2, 1).Element, HEAD);
  EXPECT_EQ(At(3, 1).Element, EMPTY);
  const int new_head = StatAt(2, 1);
  ASSERT_GT(new_head, 0);
  EXPECT_EQ(StatNo(new_head).StepX, 1);
  EXPECT_EQ(StatNo(new_head).Leader, -1);  // the dead head's link is cleared
}

}  // namespace
}  // namespace yrk
