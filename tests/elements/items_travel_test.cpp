// Passages and walking off the board edge into the next board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/items.h"
#include "items_fixture.h"
#include "world/play_state.h"

namespace yrk {
namespace {

using testing::ItemsTest;

// Moves the player between boards through passages and over board edges, and checks where he
// lands, what stays on the board he came from and whether the new board's objects are told. Boards
// stores the worlds from the last board to the first, so the dress callback must set exits, stats
// and scripts before its board is packed. An object with this script serves as the witness: its
// position goes from 0 to the label at offset 5 once the enter label is sent.
const std::string kEnterScript = "#end\r:enter\r";
const std::int16_t kAtEnter = static_cast<std::int16_t>(kEnterScript.find(":enter"));

// An object somewhere on the board that listens for the enter label.
void AddListener() {
  // Runs on the live board, so for a stored board it has to be called from the dress callback.
  for (int i = 1; i <= TheWorld.Board.StatCount; ++i) {
    const Stat& s = TheWorld.Board.Stats[static_cast<std::size_t>(i)];
    if (TheWorld.Board.Tiles[s.X][s.Y].Element == OBJECT) ItemsTest::GiveScript(i, kEnterScript);
  }
}

int ListenerPos() {
  for (int i = 1; i <= TheWorld.Board.StatCount; ++i) {
    const Stat& s = TheWorld.Board.Stats[static_cast<std::size_t>(i)];
    if (TheWorld.Board.Tiles[s.X][s.Y].Element == OBJECT) return s.ScriptPos;
  }
  // Differs from 0, an object that heard nothing, and from any label position, so a missing object
  // cannot pass for either.
  return -99;
}

TEST_F(ItemsTest, APassageLeadsToItsTwinOnTheOtherBoard) {
  Boards({{"@p"}, {"", "  p      O", "", "      @"}}, [](int n) {
    // Stat 1 is the passage, and its P3 is the number of the board it leads to.
    if (n == 0) TheWorld.Board.Stats[1].P3 = 1;
    if (n == 1) AddListener();
  });
  Turn(1, 0);
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 1);
  EXPECT_EQ(TheWorld.Board.Name, "Board 1");
  EXPECT_EQ(StatNo(0).X, 3);
  EXPECT_EQ(StatNo(0).Y, 2);
  EXPECT_EQ(At(7, 4).Element, EMPTY) << "the player left his old place on that board";
  EXPECT_TRUE(Play.GamePaused);
  EXPECT_EQ(ListenerPos(), kAtEnter) << "the board's objects hear the enter label";
  EXPECT_EQ(Controls.Input.MoveDX, 0) << "the step ends on the passage";
}

TEST_F(ItemsTest, TheEnterLabelFollowsTheWorldsName) {
  // The parameter is in capitals and the label in small letters, so the match must ignore case.
  LoadWorldParametersFromText("OOP.MSG.ENTER=\"ARRIVE\"\r\n");
  Load({"@   O"});
  ItemsTest::GiveScript(1, "#end\r:arrive\r");
  SendEnterLabel();
  EXPECT_EQ(StatNo(1).ScriptPos, 5);
}

// Board 0: the player on row 3 at the east edge; board 1: the player
// elsewhere, and the arrival cell (1, 3) as the case gives it.
struct EdgeCase {
  const char* name;
  const char* arrival_row;  // row 3 of board 1
  bool enters;
  ElementId left_at_arrival_plus_one;  // (2, 3) of board 1 afterwards
};

TEST_F(ItemsTest, WalkingOffTheEastEdgeEntersTheExitBoardUnlessTheArrivalStaysBlocked) {
  const EdgeCase cases[] = {
      {"empty", "", true, EMPTY},
      {"wall", "#", false, EMPTY},
      {"boulder pushed", "o", true, BOULDER},
      {"boulder stuck", "o#", false, SOLID},
      {"ammo collected", "a", true, EMPTY},
      {"a fake wall", ".", true, EMPTY},
  };
  // The board is 60 columns wide, so 59 blanks put the player on the east edge.
  const std::string east_row = std::string(59, ' ') + "@";
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    FreeBoardSlots();
    // Brings back the default counters, so the ammo collected in one case does not carry over.
    TheWorld.Info = WorldInfo{};
    // Board 1 has its own player at (9, 10), well away from the arrival cell (1, 3), so it is
    // plain whether he was moved or left alone.
    Boards({{"", "", east_row}, {"", "", c.arrival_row, "", "", "", "", "", "", "        @       O"}}, [](int n) {
      // Exits are indexed north 0, south 1, west 2, east 3.
      if (n == 0) TheWorld.Board.Info.Exits[3] = 1;
      if (n == 1) AddListener();
    });
    Turn(1, 0);
    if (c.enters) {
      EXPECT_EQ(TheWorld.Info.CurrentBoard, 1);
      EXPECT_EQ(StatNo(0).X, 1);
      EXPECT_EQ(StatNo(0).Y, 3);
      EXPECT_EQ(At(9, 10).Element, EMPTY);
      EXPECT_EQ(TheWorld.Board.Info.StartX, 1) << "the board was entered";
      EXPECT_EQ(ListenerPos(), kAtEnter);
      EXPECT_EQ(Controls.Input.MoveDX, 0);
    } else {
      EXPECT_EQ(TheWorld.Info.CurrentBoard, 0);
      EXPECT_EQ(StatNo(0).X, 60);
      EXPECT_EQ(StatNo(0).Y, 3);
      // Board 0 is still live after a refused crossing, so board 1 has to be brought in to look at
      // its player and object. The check of (2, 3) after the branches then reads board 1 in either
      // case.
      SwitchBoard(1);
      EXPECT_EQ(StatNo(0).X, 9) << "the player of the exit board stays put";
      EXPECT_EQ(ListenerPos(), 0) << "no enter label on a board not entered";
    }
    EXPECT_EQ(At(2, 3).Element, c.left_at_arrival_plus_one);
  }
}

TEST_F(ItemsTest, EachEdgeLeadsThroughItsOwnExitToTheOppositeSide) {
  struct Case {
    int from_x, from_y;
    std::int16_t dx, dy;
    int exit;
    int to_x, to_y;
  };
  // The coordinate along the edge is kept and the other one flips: going north from (5, 1) arrives
  // at (5, 25), going west from (1, 9) at (60, 9).
  const Case cases[] = {
      {5, 1, 0, -1, 0, 5, 25}, {7, 25, 0, 1, 1, 7, 1}, {1, 9, -1, 0, 2, 60, 9}, {60, 4, 1, 0, 3, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exit);
    FreeBoardSlots();
    Boards({{"@"}, {"", "", "", "", "", "", "", "", "", "", "                    @"}}, [&c](int n) {
      if (n != 0) return;
      // The art puts the player at (1, 1); he is moved to the edge under test once board 0 is
      // loaded.
      MoveStat(0, c.from_x, c.from_y);
      TheWorld.Board.Info.Exits[static_cast<std::size_t>(c.exit)] = 1;
    });
    Turn(c.dx, c.dy);
    EXPECT_EQ(TheWorld.Info.CurrentBoard, 1);
    EXPECT_EQ(StatNo(0).X, c.to_x);
    EXPECT_EQ(StatNo(0).Y, c.to_y);
  }
}

TEST_F(ItemsTest, ThePlayerOfTheExitBoardStandingAtTheArrivalIsTakenAsHe) {
  // A PLAYER tile already stands on the arrival cell (1, 3), and it must not count as an obstacle.
  Boards({{"", "", std::string(59, ' ') + "@"}, {"", "", "@ O"}}, [](int n) {
    if (n == 0) TheWorld.Board.Info.Exits[3] = 1;
    if (n == 1) AddListener();
  });
  Turn(1, 0);
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 1);
  EXPECT_EQ(StatNo(0).X, 1);
  EXPECT_EQ(StatNo(0).Y, 3);
  EXPECT_EQ(At(1, 3).Element, PLAYER);
  EXPECT_EQ(ListenerPos(), kAtEnter);
}

TEST_F(ItemsTest, AnEdgeWithoutAUsableExitHoldsThePlayer) {
  // Exit 0 means none; exit 7 names a board the world does not have.
  for (const int exit : {0, 7}) {
    SCOPED_TRACE(exit);
    FreeBoardSlots();
    Boards({{"", "", std::string(59, ' ') + "@"}, {"@"}},
           [exit](int n) { if (n == 0) TheWorld.Board.Info.Exits[3] = static_cast<std::uint8_t>(exit); });
    Turn(1, 0);
    EXPECT_EQ(TheWorld.Info.CurrentBoard, 0);
    EXPECT_EQ(StatNo(0).X, 60);
    // The step is kept when no board is entered, whereas a successful crossing sets it to 0.
    EXPECT_EQ(Controls.Input.MoveDX, 1);
  }
}

TEST_F(ItemsTest, AnEdgeCellAtTheArrivalBlocksWithoutCrossingOn) {
  // The arrival cell of board 1 is an EDGE cell whose own crossing would
  // lead on to board 1 again.
  Boards({{"", "", std::string(59, ' ') + "@"}, {"", "", "", "", "          @"}}, [](int n) {
    if (n == 0) TheWorld.Board.Info.Exits[3] = 1;
    if (n == 1) {
      TheWorld.Board.Tiles[1][3] = Tile{EDGE, 0};
      // With this exit set, a touch that crossed on from the edge cell would have somewhere to go,
      // so ending on board 0 shows that it did not.
      TheWorld.Board.Info.Exits[3] = 1;
    }
  });
  Turn(1, 0);
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 0);
  EXPECT_EQ(StatNo(0).X, 60);
}

}  // namespace
}  // namespace yrk
