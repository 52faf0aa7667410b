// Travelling through passages and arriving on a board.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "board/hints.h"
#include "board/primitives.h"
#include "primitives_fixture.h"
#include "store/store.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"

namespace yrk {
namespace {

using testing::LoadBoardArt;

// 'p' and 'P' are passages of two colours.
const testing::ArtLegend kLegend = {
    {'@', {PLAYER, 0x1F}}, {'p', {PASSAGE, 0x1F}}, {'P', {PASSAGE, 0x4F}}, {'~', {WATER, 0x9F}}};

// Travelling swaps the live board for a stored one, so these tests need an open board store around
// the usual fixture. TwoBoards prepares the pair, and a test then calls PassageTravel or
// BoardEnter and reads the live board. Tear-down frees the board slots while the store is still
// open.
class PassageTravelTest : public testing::PrimitivesTest {
 protected:
  void SetUp() override {
    PrimitivesTest::SetUp();
    // The dark room hint shows once until its flag is reset, so a flag left by another test would
    // hide it.
    ResetHintFlags();
    testing::OpenBoardStore(true, true);
    // The highest board index, not a count: boards 0 and 1 exist.
    TheWorld.BoardCount = 1;
  }
  void TearDown() override {
    FreeBoardSlots();
    BlockStoreShutdown();
    ReleaseIoBuffer();
    PrimitivesTest::TearDown();
  }

  // Board 1 drawn from destination, then board 0 from source made live; the
  // source's passages lead to board 1.
  static void TwoBoards(const std::vector<std::string_view>& source,
                        const std::vector<std::string_view>& destination) {
    // Set before the board is drawn, so that SwitchBoard(0) stores it as board 1.
    TheWorld.Info.CurrentBoard = 1;
    LoadBoardArt(destination, kLegend);
    TheWorld.Board.Name = "Destination";
    SwitchBoard(0);
    LoadBoardArt(source, kLegend);
    // P3 of a passage's stat is the board it leads to. The loop starts at 1 to leave the player
    // out.
    for (int i = 1; i <= TheWorld.Board.StatCount; ++i) TheWorld.Board.Stats[i].P3 = 1;
  }
};

TEST_F(PassageTravelTest, ThePlayerArrivesOnTheLastTwinInColumnOrder) {
  // Twins of 'p' at (2, 2) and (4, 1): the search runs down each column, so
  // (4, 1) is found last; in reading order (2, 2) would be.
  TwoBoards({"@p"}, {"P  p", " p", "", "", "     @"});

  PassageTravel(2, 1);

  EXPECT_EQ(TheWorld.Info.CurrentBoard, 1);
  EXPECT_EQ(TheWorld.Board.Name, "Destination");
  EXPECT_EQ(StatNo(0).X, 4);
  EXPECT_EQ(StatNo(0).Y, 1);
  EXPECT_EQ(At(4, 1).Element, PASSAGE) << "the player stands on the passage unseen";
  EXPECT_EQ(At(6, 5), (Tile{EMPTY, 0})) << "his stored cell gets what he covered there";
  EXPECT_EQ(TheWorld.Board.Info.StartX, 4);
  EXPECT_EQ(TheWorld.Board.Info.StartY, 1);
  EXPECT_TRUE(Play.GamePaused);
  EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::PassageSnd));
}

TEST_F(PassageTravelTest, WithoutATwinThePlayerKeepsHisStoredPosition) {
  // The destination's passage is 0x4F and the source's 0x1F: without the same colour it is no
  // twin.
  TwoBoards({"@p"}, {"P", "", "   @"});
  PassageTravel(2, 1);
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 1);
  EXPECT_EQ(StatNo(0).X, 4);
  EXPECT_EQ(StatNo(0).Y, 3);
  EXPECT_EQ(At(4, 3), (Tile{EMPTY, 0}));
  EXPECT_TRUE(Play.GamePaused);
}

TEST_F(PassageTravelTest, APassageWithoutAStatGoesNowhere) {
  TwoBoards({"@"}, {"p"});
  // Written straight into the tiles, so unlike a passage from the art it has no stat to name a
  // destination.
  TheWorld.Board.Tiles[2][1] = Tile{PASSAGE, 0x1F};
  PassageTravel(2, 1);
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 0);
  EXPECT_FALSE(Play.GamePaused);
}

TEST_F(PassageTravelTest, ArrivingMarksTheEntryAndClearsTheBoardsClocks) {
  LoadBoardArt({"", "  @"}, kLegend);
  // The trail mark and the clock start at nonzero values, so that their clearing can be seen.
  WorkBuffers.PlayerPathMap[10] = 7;
  TheWorld.Info.BoardTimeSec = 55;
  BoardEnter();
  EXPECT_EQ(TheWorld.Board.Info.StartX, 3);
  EXPECT_EQ(TheWorld.Board.Info.StartY, 2);
  EXPECT_EQ(TheWorld.Info.BoardTimeSec, 0);
  for (std::uint8_t mark : WorkBuffers.PlayerPathMap) ASSERT_EQ(mark, 0);
  EXPECT_TRUE(TheWorld.Board.Info.Message.Empty()) << "a lit board shows no hint";
}

TEST_F(PassageTravelTest, TheDarkRoomHintShowsOnce) {
  const std::string_view hint = GameText(GameTextId::DarkBoardMsg);
  LoadBoardArt({"@"}, kLegend);
  BoardEnter();  // a lit board does not use the hint up
  TheWorld.Board.Info.IsDark = 1;
  BoardEnter();
  EXPECT_EQ(TheWorld.Board.Info.Message, hint);
  // Emptied by hand, so that a text after the next entry could only be a second showing.
  TheWorld.Board.Info.Message = "";
  BoardEnter();
  EXPECT_TRUE(TheWorld.Board.Info.Message.Empty());
}

}  // namespace
}  // namespace yrk
