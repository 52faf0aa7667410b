// Script calls that switch boards: the rest of the call and the OBJECT tick
// go on with the new board's stat, and a function does not put the caller's
// script onto a stat of another board.
#include <gtest/gtest.h>

#include "script/interpreter_fixture.h"
#include "store/store.h"
#include "support/engine_fixture.h"
#include "world/board_pack.h"
#include "world/element_defs.h"

namespace yrk {
namespace {

using testing::Log;

class BoardSwitchTest : public testing::InterpreterFixture {
 protected:
  void SetUp() override {
    InterpreterFixture::SetUp();
    testing::OpenBoardStore(false, false);
    // Board 1: the player and one object (stat 1) whose script sets ARRIVED.
    TheWorld.BoardCount = 1;
    TheWorld.Info.CurrentBoard = 1;
    Board({"..@",
           "O.."});
    Script(1, "@there\r#END\r:ENTER\r#SET ENTERED\r#END\r");
    PackBoard();
    // Board 0: the running object (stat 1) and the player.
    TheWorld.Info.CurrentBoard = 0;
    Board({"O.@"});
  }
  void TearDown() override {
    testing::CloseBoardStore();
    InterpreterFixture::TearDown();
  }
};

TEST_F(BoardSwitchTest, ObjectTickGoesOnWithTheNewBoardsStatAndDoesNotWalk) {
  Script(1, "@here\r#WALK E\r#BOARD 1\r#SET AFTER\r");
  ElementDefs[OBJECT].tickProc(1);
  ASSERT_EQ(TheWorld.Info.CurrentBoard, 1);
  // The enter message reached the object of board 1, whose script then runs
  // in the same call from its :ENTER label.
  EXPECT_EQ(ScriptText(1).substr(0, 6), "@there");
  EXPECT_TRUE(Flag("ENTERED"));
  EXPECT_FALSE(Flag("AFTER"));
  EXPECT_EQ(StatNo(1).X, 1);  // not walked
}

TEST_F(BoardSwitchTest, FunctionThatSwitchesBoardsLeavesTheNewStatAlone) {
  FunctionFile("AWAY", {"#BOARD 1"});
  Script(1, "@here\r#RUN AWAY\r#SET AFTER\r");
  Turn();
  ASSERT_EQ(TheWorld.Info.CurrentBoard, 1);
  EXPECT_EQ(ScriptText(1).substr(0, 6), "@there");
  // Board 0 was stored while the object held a script; the caller's own
  // text is released, not left behind (the leak check sees it), and going
  // back reads a sound board.
  SwitchBoard(0);
  EXPECT_FALSE(ScriptText(1).empty());
  EXPECT_EQ(TheWorld.Board.StatCount, 1);
}

TEST_F(BoardSwitchTest, WorldLoadEndsTheCallAlsoFromInsideAFunction) {
  // NOSUCH.SAV does not exist, so the world stays; the call ends all the same.
  FunctionFile("LOADER", {"#QUICKLOAD NOSUCH", "#SET INSIDE"});
  const char* scripts[] = {
      "@here\r#WALK E\rSome text\r#QUICKLOAD NOSUCH\r#SET AFTER\r",
      "@here\r#WALK E\rSome text\r#RUN LOADER\r#SET AFTER\r",
      "@here\r#WALK E\rSome text\r#IF RUN LOADER SET AFTER\r#SET AFTER\r",
  };
  for (const char* text : scripts) {
    SCOPED_TRACE(text);
    Board({"O.@"});
    Log().flashes.clear();
    Script(1, text);
    ElementDefs[OBJECT].tickProc(1);
    EXPECT_FALSE(Flag("AFTER"));
    EXPECT_FALSE(Flag("INSIDE"));
    EXPECT_TRUE(Log().flashes.empty());  // the text of the old world is dropped
    EXPECT_EQ(StatNo(1).X, 1);           // and the object does not walk
  }
}

}  // namespace
}  // namespace yrk
