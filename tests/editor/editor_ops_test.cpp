// The editor's operations on the live board in process: placing with the
// refusals that keep the board sound, undo and redo over owned copies,
// block copy and paste with stats and scripts, flood fill, the board list's
// renumbering, the stat fields' bounds and the script lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/primitives.h"
#include "editor/block_ops.h"
#include "editor/board_list_ops.h"
#include "editor/editor_state.h"
#include "editor/pen.h"
#include "editor/script_editor.h"
#include "editor/stat_fields.h"
#include "editor/undo.h"
#include "editor/world_undo.h"
#include "support/board_fixture.h"
#include "support/engine_fixture.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/model.h"

namespace yrk::test {
namespace {

// Drives the editor's functions directly against the global TheWorld and Editor and compares the
// board, stats and returned notices with expected values. Most cases draw a small board from text
// through this legend, choose a pen, call one operation and read the live board back; column and
// row numbers start at 1, so the first character of the art is cell (1,1). Since the state is
// global, the fixture resets it around each test, and SwitchBoard decides which board the next
// check or undo works on. The script-line test at the end needs none of this and runs without the
// fixture.
const testing::ArtLegend kLegend{{'@', {PLAYER, 0x1F}},
                                 {'L', {LION, 0x0C}},
                                 {'~', {WATER, 0x09}},
                                 {'#', {NORMAL, 0x0E}},
                                 {'O', {OBJECT, 0x0F}}};

// Editor and the undo history are globals that outlive a test, so both are reset here; otherwise
// steps recorded by one test could be undone in the next.
class EditorOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_ = testing::StartHeadlessEngine();
    testing::OpenBoardStore(false, false);
    Editor = EditorState{};
    UndoForgetAll();
  }
  // Runs in the reverse order of SetUp: the undo history goes first, then the board store, and the
  // engine they were set up on stops last.
  void TearDown() override {
    UndoForgetAll();
    testing::CloseBoardStore();
    testing::StopHeadlessEngine();
  }
  // Starts from a default pen, so nothing set for an earlier placement carries over. The colour is
  // a request: a lion placed with 0x0E still comes out in its own 0x0C.
  static void UsePen(ElementId element, std::uint8_t colour = 0x0E) {
    Editor.Pen = EditorPen{};
    Editor.Pen.Element = element;
    Editor.Pen.Colour = colour;
  }
  // Text and length have to be set together, because ScriptOf takes the length from ScriptLen and
  // not from a terminator. The length is stored in 16 bits, so the text must stay below 32768
  // characters.
  static void GiveScript(int stat, const std::string& text) {
    Stat& s = TheWorld.Board.Stats[stat];
    s.Script = ScriptText::Copy(text);
    s.ScriptLen = static_cast<std::int16_t>(text.size());
  }
  // A stat without a script reads as an empty string, so callers can compare without a null check.
  static std::string ScriptOf(int stat) {
    const Stat& s = TheWorld.Board.Stats[stat];
    return s.Script == nullptr ? "" : std::string(s.Script.get(), static_cast<std::size_t>(s.ScriptLen));
  }
  std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(EditorOpsTest, PlacingKeepsStatsAndCellsTogether) {
  struct Case {
    const char* what;
    const char* art;
    ElementId pen;
    int x;
    Tile expected;
    int stat_count;  // StatCount after
    const char* refusal;
  };
  // StatCount leaves out the player, who is stat 0: "@L" starts at 1 and falls to 0 when the lion
  // is overwritten. In the refused player case it stays 1 because the lion is untouched. The door
  // turns pen colour 0x0E into 0x6F: 14 - 8 = 6 becomes the background and the foreground is 0xF.
  const Case cases[] = {
      {"a lion gets a stat", "@ ", LION, 2, {LION, 0x0C}, 1, ""},
      {"a wall over a lion removes its stat", "@L", NORMAL, 2, {NORMAL, 0x0E}, 0, ""},
      {"the player's cell is refused", "@L", NORMAL, 1, {PLAYER, 0x1F}, 1, "The player stays"},
      {"a door shows the pen as its background", "@ ", DOOR, 2, {DOOR, 0x6F}, 0, ""},
      {"empty clears a lion", "@L", EMPTY, 2, {EMPTY, 0x00}, 0, ""},
      {"the edge cannot be placed", "@ ", EDGE, 2, {EMPTY, 0x00}, 0, "Cannot place EDGE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::LoadBoardArt({c.art}, kLegend);
    UsePen(c.pen);
    // A successful placement returns an empty string and a refusal returns its notice, so one
    // comparison covers both outcomes.
    EXPECT_EQ(PlacePen(c.x, 1), c.refusal);
    EXPECT_EQ(TheWorld.Board.Tiles[c.x][1], c.expected);
    EXPECT_EQ(TheWorld.Board.StatCount, c.stat_count);
  }
}

TEST_F(EditorOpsTest, ANewStatTakesTheTableDefaultsAndCoversWhatItMayStandOn) {
  // Water is at column 2 and a wall at column 3, so the two tigers become stats 1 and 2 in the
  // order they are placed.
  testing::LoadBoardArt({"@~#"}, kLegend);
  UsePen(TIGER);
  ASSERT_EQ(PlacePen(2, 1), "");
  ASSERT_EQ(PlacePen(3, 1), "");
  const Stat& tiger = TheWorld.Board.Stats[1];
  EXPECT_EQ(tiger.Cycle, ElementDefs[TIGER].cycle);
  EXPECT_EQ(tiger.P1, ElementDefs[TIGER].param1);
  EXPECT_EQ(tiger.UnderTile, (Tile{WATER, 0x09})) << "a stat may stand on water";
  EXPECT_EQ(TheWorld.Board.Stats[2].UnderTile, (Tile{EMPTY, 0})) << "a wall gives way";
  // Placing the player moves stat 0 instead of adding a second player: its coordinates follow to
  // (5,3) and the old cell (1,1) becomes empty.
  UsePen(PLAYER);
  ASSERT_EQ(PlacePen(5, 3), "");
  EXPECT_EQ(TheWorld.Board.Stats[0].X, 5);
  EXPECT_EQ(TheWorld.Board.Tiles[1][1].Element, EMPTY);
  EXPECT_EQ(TheWorld.Board.Tiles[5][3].Element, PLAYER);
}

TEST_F(EditorOpsTest, TheStatLimitRefusesAndLeavesTheBoardAsItWas) {
  testing::LoadBoardArt({"@"}, kLegend);
  // A limit of 2 counts stats besides the player, so two lions fit and the third is refused before
  // its tile is written.
  WorldSettings[kMaxStatsSetting] = 2;
  UsePen(LION);
  EXPECT_EQ(PlacePen(3, 1), "");
  EXPECT_EQ(PlacePen(4, 1), "");
  EXPECT_EQ(PlacePen(5, 1), "Stat limit 2 reached");
  EXPECT_EQ(TheWorld.Board.StatCount, 2);
  EXPECT_EQ(TheWorld.Board.Tiles[5][1].Element, EMPTY);
  // Over a stat the limit does not stand in the way: the old one goes first.
  EXPECT_EQ(PlacePen(4, 1), "");
}

TEST_F(EditorOpsTest, UndoKeepsTheLastStepsAndGivesBackSharedScripts) {
  testing::LoadBoardArt({"@OO"}, kLegend);
  GiveScript(1, "@bob\r#end\r");
  // Both objects now point at the same script block, which is the sharing that undo has to
  // rebuild.
  TheWorld.Board.Stats[2].Script = TheWorld.Board.Stats[1].Script;  // bound objects
  TheWorld.Board.Stats[2].ScriptLen = TheWorld.Board.Stats[1].ScriptLen;
  // Holds the original script pointer for the last check, where the restored block must be a
  // different one.
  const Board before = TheWorld.Board;
  UsePen(NORMAL);
  // Walls start on row 3, fifty to a row from column 2, so they never touch the objects on row 1.
  // With the record made after the loop, kUndoSteps + 45 steps are recorded, 45 more than are
  // kept.
  for (int i = 0; i < kUndoSteps + 44; ++i) {
    UndoRecord();
    ASSERT_EQ(PlacePen(2 + i % 50, 3 + i / 50), "");
  }
  UndoRecord();
  UsePen(EMPTY);
  ASSERT_EQ(PlacePen(2, 1), "");  // the first object goes
  int undone = 0;
  while (UndoStep()) ++undone;
  EXPECT_EQ(undone, kUndoSteps);
  // The oldest steps are gone: the first 45 walls stay.
  EXPECT_EQ(TheWorld.Board.Tiles[2][3].Element, NORMAL);
  EXPECT_EQ(TheWorld.Board.Tiles[46][3].Element, NORMAL);
  // The oldest step left was recorded before wall number 45, counting from 0, which went to column
  // 2 + 45 = 47. Undoing everything therefore leaves columns 2 to 46 filled.
  EXPECT_EQ(TheWorld.Board.Tiles[47][3].Element, EMPTY);
  while (RedoStep()) {
  }
  EXPECT_EQ(TheWorld.Board.Tiles[2][1].Element, EMPTY);
  // After all the redos the first object is gone again; this one undo brings it back and shows
  // that its script returns with it.
  ASSERT_TRUE(UndoStep());
  ASSERT_EQ(TheWorld.Board.StatCount, 2);
  EXPECT_EQ(ScriptOf(1), "@bob\r#end\r");
  EXPECT_EQ(TheWorld.Board.Stats[1].Script, TheWorld.Board.Stats[2].Script) << "still shared";
  EXPECT_NE(TheWorld.Board.Stats[1].Script, before.Stats[1].Script) << "a block of its own";
}

TEST_F(EditorOpsTest, APastedBlockBringsItsStatsWithScriptsOfTheirOwn) {
  testing::LoadBoardArt({"@#O", "  L"}, kLegend);
  GiveScript(1, "@bob\r");
  TheWorld.Board.Stats[1].P1 = 'B';
  // The rectangle runs from (1,1) to (3,2). Pasting it at (10,5) shifts cells by 9 columns and 4
  // rows, so the object at (3,1) lands on (12,5) and the lion at (3,2) on (12,6).
  BlockCopy(BlockRect{1, 1, 3, 2});
  ASSERT_EQ(BlockPaste(10, 5), "");
  const Board& board = TheWorld.Board;
  EXPECT_EQ(board.Tiles[10][5], (Tile{EMPTY, 0})) << "the player is not copied";
  EXPECT_EQ(board.Tiles[11][5], (Tile{NORMAL, 0x0E}));
  EXPECT_EQ(board.Tiles[12][5].Element, OBJECT);
  EXPECT_EQ(board.Tiles[12][6].Element, LION);
  const int copy = StatAt(12, 5);
  // Stats 1 and 2 are the originals, so the copy must have a higher index. The assertion also
  // stops the test before a wrong index is used below.
  ASSERT_GT(copy, 2);
  EXPECT_EQ(ScriptOf(copy), "@bob\r");
  EXPECT_NE(board.Stats[copy].Script, board.Stats[1].Script);
  EXPECT_EQ(board.Stats[copy].P1, 'B');
  EXPECT_EQ(board.StatCount, 4);
  // Pasting over the player leaves the player where it is.
  EXPECT_EQ(BlockPaste(1, 1), "The player stays");
  EXPECT_EQ(board.Tiles[1][1].Element, PLAYER);
}

TEST_F(EditorOpsTest, FloodFillStopsAtTheAreaEdge) {
  // Columns 2 and 3 of row 1 are closed in by the player, the wall at column 4 and the walls
  // below. The empty cells from column 5 on must stay empty, as no path leads there.
  testing::LoadBoardArt({"@  #  ", "####  "}, kLegend);
  UsePen(WATER, 0x09);
  EXPECT_EQ(FloodFill(2, 1), "");
  EXPECT_EQ(TheWorld.Board.Tiles[2][1].Element, WATER);
  EXPECT_EQ(TheWorld.Board.Tiles[3][1].Element, WATER);
  EXPECT_EQ(TheWorld.Board.Tiles[5][1].Element, EMPTY) << "behind the wall";
  EXPECT_EQ(TheWorld.Board.Tiles[1][1].Element, PLAYER);
}

TEST_F(EditorOpsTest, BoardListRenumbersExitsPassagesAndTheStartBoard) {
  testing::LoadBoardArt({"@"}, kLegend);
  EXPECT_EQ(AddBoardAfterCurrent(), "Board added");  // board 1
  // BoardCount is the highest board number, not the number of boards: with boards 0 and 1 it is 1.
  ASSERT_EQ(TheWorld.BoardCount, 1);
  // Board 1 has a passage to board 1 itself; board 0's east exit is board 1.
  UsePen(PASSAGE);
  ASSERT_EQ(PlacePen(5, 5), "");
  // P3 of a passage's stat holds the number of the board it leads to, so it has to follow when
  // boards are renumbered.
  TheWorld.Board.Stats[StatAt(5, 5)].P3 = 1;
  Editor.StartBoard = 1;
  SwitchBoard(0);
  TheWorld.Board.Info.Exits[3] = 1;
  EXPECT_EQ(AddBoardAfterCurrent(), "Board added");  // new 1, old 1 is 2
  ASSERT_EQ(TheWorld.BoardCount, 2);
  // Adding a board also makes it the live one, so the edits that follow an add land on the new
  // board.
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 1);
  EXPECT_EQ(TheWorld.Board.Name.View(), "New board");
  EXPECT_EQ(Editor.StartBoard, 2);
  SwitchBoard(0);
  EXPECT_EQ(TheWorld.Board.Info.Exits[3], 2);
  SwitchBoard(2);
  EXPECT_EQ(TheWorld.Board.Stats[StatAt(5, 5)].P3, 2);
  // Deleting board 2 cuts the exit and the passage that named it.
  EXPECT_EQ(DeleteCurrentBoard(), "Deleted; links cut: 1, start is 0");
  // The one link counted as cut is board 0's exit; the passage that named board 2 stood on board 2
  // and went with it.
  EXPECT_EQ(TheWorld.BoardCount, 1);
  SwitchBoard(0);
  EXPECT_EQ(TheWorld.Board.Info.Exits[3], 0);
  // Board 0 cannot be deleted even while another board exists.
  EXPECT_EQ(DeleteCurrentBoard(), "Title board stays");
}

// Board-list changes are undo steps of the world: undoing them puts the
// boards, links and start board back and keeps every board's own steps,
// renumbered with its board.
TEST_F(EditorOpsTest, BoardListChangesUndoWithoutLosingTheBoardsOwnSteps) {
  testing::LoadBoardArt({"@"}, kLegend);
  // A failed ASSERT here returns from the lambda alone; the test itself goes on.
  const auto draw = [](int x) {
    UsePen(NORMAL);
    UndoRecord();
    ASSERT_EQ(PlacePen(x, 3), "");
  };
  // Reading a cell leaves its board live, and the EditorUndo and EditorRedo calls below depend on
  // that: cell(1, 10) is what makes the next undo take the cave's step.
  const auto cell = [](int board, int x) {
    SwitchBoard(static_cast<std::int16_t>(board));
    return TheWorld.Board.Tiles[x][3].Element;
  };
  ASSERT_EQ(AddBoardAfterCurrent(), "Board added");  // board 1
  draw(10);                                          // on board 1
  TheWorld.Board.Name = "Cave";
  SwitchBoard(0);
  TheWorld.Board.Info.Exits[3] = 1;
  draw(20);                                          // on board 0
  ASSERT_EQ(AddBoardAfterCurrent(), "Board added");  // new 1; the cave is 2
  SwitchBoard(0);
  ASSERT_EQ(TheWorld.Board.Info.Exits[3], 2);

  ASSERT_TRUE(EditorUndo());  // the second add
  EXPECT_EQ(TheWorld.BoardCount, 1);
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 0);
  EXPECT_EQ(TheWorld.Board.Info.Exits[3], 1);
  ASSERT_TRUE(EditorUndo());  // board 0's wall
  EXPECT_EQ(cell(0, 20), EMPTY);
  EXPECT_EQ(cell(1, 10), NORMAL);
  EXPECT_EQ(TheWorld.Board.Name.View(), "Cave");
  ASSERT_TRUE(EditorUndo()) << "the cave kept its step through the renumbering";
  EXPECT_EQ(cell(1, 10), EMPTY);
  ASSERT_TRUE(EditorUndo());  // the first add
  EXPECT_EQ(TheWorld.BoardCount, 0);
  // Both adds and both walls are undone by now, so nothing is left and the call reports false.
  EXPECT_FALSE(EditorUndo());

  // Redo goes forward again; board 0's wall waits until board 0 is live.
  while (EditorRedo()) {
  }
  EXPECT_EQ(TheWorld.BoardCount, 2);
  EXPECT_EQ(cell(2, 10), NORMAL);
  EXPECT_EQ(TheWorld.Board.Name.View(), "Cave");
  EXPECT_EQ(cell(0, 20), EMPTY);
  // The call to cell(0, 20) just made board 0 live, so its waiting wall can be redone. The exit
  // stays 2 although the wall was drawn while it was still 1.
  ASSERT_TRUE(EditorRedo());
  EXPECT_EQ(TheWorld.Board.Tiles[20][3].Element, NORMAL);
  EXPECT_EQ(TheWorld.Board.Info.Exits[3], 2);
}

TEST_F(EditorOpsTest, UndoingADeleteGivesBackTheBoardItsLinksAndTheStart) {
  testing::LoadBoardArt({"@"}, kLegend);
  ASSERT_EQ(AddBoardAfterCurrent(), "Board added");  // 1
  ASSERT_EQ(AddBoardAfterCurrent(), "Board added");  // 2
  TheWorld.Board.Name = "Vault";
  UsePen(PASSAGE);
  ASSERT_EQ(PlacePen(5, 5), "");
  TheWorld.Board.Stats[StatAt(5, 5)].P3 = 1;
  ASSERT_TRUE(SetStartBoardToCurrent());
  SwitchBoard(1);
  UsePen(PASSAGE);
  ASSERT_EQ(PlacePen(7, 7), "");
  TheWorld.Board.Stats[StatAt(7, 7)].P3 = 2;
  SwitchBoard(0);
  TheWorld.Board.Info.Exits[0] = 2;
  SwitchBoard(2);
  // The two cut links are board 0's exit and board 1's passage. The passage on the deleted board
  // names board 1 and is not counted.
  EXPECT_EQ(DeleteCurrentBoard(), "Deleted; links cut: 2, start is 0");
  ASSERT_TRUE(EditorUndo());
  ASSERT_EQ(TheWorld.BoardCount, 2);
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 2);
  EXPECT_EQ(TheWorld.Board.Name.View(), "Vault");
  EXPECT_EQ(TheWorld.Board.Stats[StatAt(5, 5)].P3, 1);
  EXPECT_EQ(Editor.StartBoard, 2);
  SwitchBoard(0);
  EXPECT_EQ(TheWorld.Board.Info.Exits[0], 2);
  SwitchBoard(1);
  EXPECT_EQ(TheWorld.Board.Stats[StatAt(7, 7)].P3, 2);
  // Board 1 is live here, not the board being deleted, so the cut must also show in the live copy:
  // its passage drops from 2 to 0.
  ASSERT_TRUE(EditorRedo());
  EXPECT_EQ(TheWorld.BoardCount, 1);
  EXPECT_EQ(Editor.StartBoard, 0);
  EXPECT_EQ(TheWorld.Board.Stats[StatAt(7, 7)].P3, 0);

  // A move and the world info go back too.
  SwitchBoard(1);
  ASSERT_EQ(AddBoardAfterCurrent(), "Board added");  // 2
  TheWorld.Board.Name = "Last";
  SwitchBoard(2);
  ASSERT_EQ(MoveCurrentBoard(1), "Board moved to 1");
  ASSERT_TRUE(EditorUndo());
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 2);
  EXPECT_EQ(TheWorld.Board.Name.View(), "Last");
  // The mark is taken before the world info changes and handed to WorldUndoSettled afterwards,
  // which makes the change in between one undo step.
  const WorldUndoMark before = WorldUndoBegin();
  TheWorld.Info.Health = 7;
  TheWorld.Info.WorldParams[64] = -3;
  WorldUndoSettled(before);
  ASSERT_TRUE(EditorUndo());
  EXPECT_EQ(TheWorld.Info.Health, before.Info.Health);
  EXPECT_EQ(TheWorld.Info.WorldParams[64], 0);
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 2);
}

TEST_F(EditorOpsTest, StatFieldsRefuseValuesOutsideTheirBounds) {
  Stat tiger = DefaultStatTemplate();
  const std::vector<StatField> fields = StatFieldsOf(TIGER);
  ASSERT_EQ(fields.size(), 4u);
  const StatField& intelligence = fields[1];
  EXPECT_EQ(intelligence.Label, "Intelligence");
  // Intelligence ends at 9, so 10 is refused and 9 is accepted.
  EXPECT_FALSE(SetStatFieldValue(tiger, intelligence, 10));
  EXPECT_TRUE(SetStatFieldValue(tiger, intelligence, 9));
  EXPECT_EQ(tiger.P1, 9);
  // Firing rate and stars share P2: each keeps the other's bits.
  EXPECT_TRUE(SetStatFieldValue(tiger, fields[2], 100));
  EXPECT_TRUE(SetStatFieldValue(tiger, fields[3], 1));
  // The stars choice is bit 0x80 and the firing rate the seven bits below it: 128 + 100 = 228. A
  // rate of 128 would spill into the stars bit, so it is refused.
  EXPECT_EQ(tiger.P2, 0x80 | 100);
  EXPECT_FALSE(SetStatFieldValue(tiger, fields[2], 128));
  EXPECT_EQ(StatFieldText(tiger, fields[3]), "yes");
  // The field is copied out of the list, so it does not depend on how long that list lives. Its
  // value 3 is a choice number that is stored as a step, here StepX -1 for west.
  const StatField step = StatFieldsOf(PUSHER)[1];
  EXPECT_TRUE(SetStatFieldValue(tiger, step, 3));
  EXPECT_EQ(tiger.StepX, -1);
  EXPECT_EQ(StatFieldText(tiger, step), "west");
}

TEST_F(EditorOpsTest, ASharedScriptIsEditedForAllOrCopiedForOne) {
  struct Case {
    const char* keys;  // the answer to "Shared: edit all? ", then the editing
    bool still_shared;
    const char* other_script;
  };
  const Case cases[] = {
      {"Y WAIT:10 \"X\" ESC", true, "X@bob\r"},
      {"N WAIT:10 \"X\" ESC", false, "@bob\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    testing::LoadBoardArt({"@OO"}, kLegend);
    GiveScript(1, "@bob\r");
    TheWorld.Board.Stats[2].Script = TheWorld.Board.Stats[1].Script;
    TheWorld.Board.Stats[2].ScriptLen = TheWorld.Board.Stats[1].ScriptLen;
    // The keys are queued before the editor opens: the first answers the question about sharing,
    // then X is typed in front of the text and ESC leaves.
    testing::UseKeyScript(platform_, c.keys);
    std::string notice;
    EXPECT_TRUE(EditStatScript(1, notice));
    EXPECT_EQ(ScriptOf(1), "X@bob\r");
    // ScriptOf reads by stat 2's own ScriptLen, so editing for all must also raise that length,
    // from 5 to 6; with the old length the last character would be missing.
    EXPECT_EQ(ScriptOf(2), c.other_script);
    EXPECT_EQ(TheWorld.Board.Stats[1].Script == TheWorld.Board.Stats[2].Script, c.still_shared);
    // The next case loads a fresh board over this one, so the scripts are released while the stats
    // still point at them.
    ReleaseBoardScripts();
  }
}

TEST(ScriptLinesTest, ScriptsSplitAndJoinOnCarriageReturns) {
  struct Case {
    std::string script;
    std::vector<std::string> lines;
    std::string back;
  };
  // An empty script is one empty line and joins back to nothing. A carriage return ends a line, so
  // a final one adds no extra line, while a last line without one gains it: "a\r\rb" comes back as
  // "a\r\rb\r".
  const Case cases[] = {
      {"", {""}, ""},
      {"@bob\r#end\r", {"@bob", "#end"}, "@bob\r#end\r"},
      {"a\r\rb", {"a", "", "b"}, "a\r\rb\r"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScriptToLines(c.script), c.lines);
    EXPECT_EQ(LinesToScript(c.lines), c.back);
  }
  EXPECT_EQ(LinesToScript({"x", "", ""}), "x\r") << "trailing empty lines are dropped";
}

}  // namespace
}  // namespace yrk::test
