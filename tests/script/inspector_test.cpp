// The board and object inspectors: every line of both listings, the marked
// script line, and the inspector a script fault opens in debug mode.
#include "script/inspector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/primitives.h"
#include "elements/object.h"
#include "script/interpreter.h"
#include "script/interpreter_functions.h"
#include "script/script_hooks.h"
#include "support/board_fixture.h"
#include "textwin/textwin_fixture.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/session.h"
#include "world/world_params.h"

namespace yrk::testing {
namespace {

// The art is read with this legend: '@' places the player, and the object and scroll to its right
// become stats 1 and 2, the indexes the tests use.
const ArtLegend kLegend{{'@', {PLAYER, 0x1F}}, {'O', {OBJECT, 0x0F}}, {'S', {SCROLL, 0x0F}}};

// Byte offsets matter to the tests that pass a cursor: "@Bob" takes bytes 0-4 with its "\r",
// "#WALK N" 5-12, ":TOUCH" 13-19 and "Hi!" 20-23.
constexpr std::string_view kBobScript = "@Bob\r#WALK N\r:TOUCH\rHi!\r";

// Copies the listing out as plain strings so that a test can compare it whole; window lines count
// from 1, the vector from 0.
std::vector<std::string> Lines(const TextWindow& window) {
  std::vector<std::string> lines;
  for (int i = 1; i <= window.LineCount; ++i) lines.push_back(TextWindowLine(window, i));
  return lines;
}

class InspectorTest : public TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    ResetGameTexts();
    ResetWorldParameters();
    LoadBoardArt({"@ O S"}, kLegend);
    TheWorld.Info = WorldInfo{};
    TheWorld.BoardNames = {};
  }
  void TearDown() override {
    // Scripts given to stats belong to the engine, so they are released while the board still
    // holds its stats, before the base fixture is torn down.
    for (int i = 1; i <= TheWorld.Board.StatCount; ++i) ReleaseScript(i);
    ResetScriptHooks();
    TextWindowTest::TearDown();
  }
  // Gives stat 1 (the object) an engine-owned script.
  Stat& GiveScript(std::string_view text) {
    // The old script has to go first, because the assignment below overwrites the only pointer the
    // stat has to it.
    ReleaseScript(1);
    Stat& stat = TheWorld.Board.Stats[1];
    stat.Script = ScriptText::Copy(text);
    stat.ScriptLen = static_cast<std::int16_t>(text.size());
    stat.ScriptPos = 0;
    // Returning the stat lets a caller adjust it at once, for instance set ScriptPos to -1 for a
    // script that is not running.
    return stat;
  }
};

TEST_F(InspectorTest, BoardListingShowsSettingsCountersAndExits) {
  Board& board = TheWorld.Board;
  board.Info.IsDark = 1;
  board.Info.ReenterWhenZapped = 0;
  board.Info.StartX = 12;
  board.Info.StartY = 7;
  board.Info.MaxShots = 3;
  board.Info.TimeLimit = 100;
  // Entry 0 is not listed: the listing starts at entry 1 and ends at entry 7, here the largest
  // 16-bit value.
  board.Info.LocalCounters = {0, 1, -2, 0, 0, 0, 0, 32767};
  // Exits are listed in array order, up, down, left, right. A 0 reads "None", and the 4 is looked
  // up in BoardNames.
  board.Info.Exits = {0, 0, 0, 4};
  TheWorld.BoardNames[4] = "East room";
  // The listing shows the time left, not the time used: 100 - 30 = 70.
  TheWorld.Info.BoardTimeSec = 30;
  // The colour is printed as a decimal number, 0x1F as 31, while the glyph is printed as the
  // character itself.
  TheWorld.Info.PlayerColour = 0x1F;
  TheWorld.Info.PlayerGlyph = 'P';
  IniNames.LocalCounterNames[2] = "DOORS";
  TextWindow window;
  BuildBoardInspectorLines(window);
  EXPECT_EQ(Lines(window),
            (std::vector<std::string>{
                "$** Board Stats: **", "Board is: Dark, Not Zappy", "Re-enter at: 12, 7",
                "Max Shots: 3", "Time: 70s remains of 100s limit", "Stat Count: 2",
                "Player Color: 31", "Player Char: P", "LOCAL1: 1", "DOORS: -2", "LOCAL3: 0",
                "LOCAL4: 0", "LOCAL5: 0", "LOCAL6: 0", "LOCAL7: 32767",
                "$** Board connections: **", "  \x1E  None", "  \x1F  None", "  \x11  None",
                "  \x10  East room"}));
  TextWindowFree(window);
}

TEST_F(InspectorTest, BoardListingTimeAndDarknessVariants) {
  struct Case {
    std::int16_t limit, seconds;
    std::uint8_t dark, zappy;
    const char* time_line;
    const char* board_line;
  };
  // A limit of 0 or a negative elapsed time both read as no limit. Time past the limit goes
  // negative, 60 - 75 = -15, and any nonzero byte counts as dark or zappy, as 2 and 9 show.
  const Case cases[] = {
      {0, 0, 0, 1, "Time: No time limit", "Board is: Not Dark, Zappy"},
      {60, -1, 0, 0, "Time: No time limit", "Board is: Not Dark, Not Zappy"},
      {60, 75, 2, 9, "Time: -15s remains of 60s limit", "Board is: Dark, Zappy"},
  };
  for (const Case& c : cases) {
    TheWorld.Board.Info.TimeLimit = c.limit;
    TheWorld.Info.BoardTimeSec = c.seconds;
    TheWorld.Board.Info.IsDark = c.dark;
    TheWorld.Board.Info.ReenterWhenZapped = c.zappy;
    TextWindow window;
    BuildBoardInspectorLines(window);
    EXPECT_EQ(TextWindowLine(window, 5), c.time_line);
    EXPECT_EQ(TextWindowLine(window, 2), c.board_line);
    TextWindowFree(window);
  }
}

TEST_F(InspectorTest, ObjectListingShowsFieldsCountersAndTheScript) {
  Stat& stat = GiveScript(kBobScript);
  stat.P1 = 2;
  stat.P2 = 0;
  // Parameters print unsigned, so 255 stays 255, whereas the byte counter set to 0xFF below prints
  // -1.
  stat.P3 = 255;
  stat.StepX = -1;
  stat.StepY = 1;
  stat.Cycle = 3;
  stat.ObjCounter1 = -300;
  stat.ObjCounter4 = 7;
  // Leader and Follower are the storage behind OBJ5 and OBJ6, so they appear among the counters.
  stat.Leader = -1;
  stat.Follower = 5;
  stat.ObjCounter7 = 0xFF;  // read as a signed byte
  stat.ObjCounter9 = 100;
  IniNames.ObjectCounterNames[1] = "HP";
  TextWindow window;
  // Byte 13 is the ':' of ":TOUCH", so that line gets the arrow. The empty message selects the
  // listing with the fields.
  BuildObjectInspectorLines(window, 1, 13, "");
  EXPECT_EQ(Lines(window),
            (std::vector<std::string>{"$** Object Stats: **", "Params: 2, 0, 255", "Step: -1, 1",
                                      "Cycle: 3", "HP: -300", "OBJ2: 0", "OBJ3: 0", "OBJ4: 7",
                                      "OBJ5: -1", "OBJ6: 5", "OBJ7: -1", "OBJ8: 0", "OBJ9: 100",
                                      "$** Object Data: **", "@Bob", "#WALK N",
                                      "\xFF\x10:TOUCH", "Hi!"}));
  TextWindowFree(window);
}

TEST_F(InspectorTest, TheCursorMarksTheLineHoldingItsByte) {
  GiveScript("A\rBC\rD\rtail");  // lines at bytes 0-1, 2-4, 5-6; "tail" is not shown
  struct Case {
    std::int16_t cursor;
    int marked;  // script line marked, 0 for none
  };
  // A line owns its closing "\r", so cursors 1 and 4 still mark "A" and "BC". Cursor 0 marks
  // nothing although it lies in the first line; neither do 8, inside the unlisted tail, 40, past
  // the end, and -1.
  for (const Case c : {Case{0, 0}, {1, 1}, {2, 2}, {4, 2}, {5, 3}, {6, 3}, {8, 0}, {40, 0}, {-1, 0}}) {
    TextWindow window;
    BuildObjectInspectorLines(window, 1, c.cursor, "");
    const std::vector<std::string> all = Lines(window);
    // Skips the 14 lines before the script: the title, three field lines, nine counters and the
    // data heading.
    const std::vector<std::string> script(all.begin() + 14, all.end());
    std::vector<std::string> want{"A", "BC", "D"};
    if (c.marked > 0) want[static_cast<std::size_t>(c.marked - 1)].insert(0, "\xFF\x10");
    EXPECT_EQ(script, want) << c.cursor;
    TextWindowFree(window);
  }
}

TEST_F(InspectorTest, AMessageReplacesTheFieldsAndFollowsTheMarkedLine) {
  GiveScript(kBobScript);
  TextWindow window;
  // Cursor 9 lies within "#WALK N" (bytes 5-12), so the message appears at the top and again under
  // that line.
  BuildObjectInspectorLines(window, 1, 9, "ERR:Bad command FOO");
  EXPECT_EQ(Lines(window), (std::vector<std::string>{"\xFF ERR:Bad command FOO", "@Bob",
                                                     "\xFF\x10#WALK N", "\xFF ERR:Bad command FOO",
                                                     ":TOUCH", "Hi!"}));
  // Without a script (a scroll with none), or for an index that names no stat.
  BuildObjectInspectorLines(window, 2, 0, "");
  // The 14 heading and field lines plus the one asserted next; the window is reused without being
  // freed, and the earlier listing does not remain in it.
  EXPECT_EQ(Lines(window).size(), 15u);
  EXPECT_EQ(Lines(window).back(), "There is no object data.");
  BuildObjectInspectorLines(window, 9, 0, "oops");
  EXPECT_EQ(Lines(window), (std::vector<std::string>{"\xFF oops", "There is no object data."}));
  TextWindowFree(window);
}

TEST_F(InspectorTest, AScriptFaultInDebugModeOpensTheInspector) {
  GiveScript("@Bob\r#WALK N\r#FOO\r:TOUCH\rHi!\r");
  Session.DebugFlagCache = true;
  // The key must be queued before the script runs, since the window opens and reads it inside
  // RunScript.
  Type({kKeyEscape});
  Stat& stat = TheWorld.Board.Stats[1];
  RunScript(1, stat.ScriptPos, "Interaction");
  EXPECT_EQ(stat.ScriptPos, -1) << "the fault ends the script";
  // One key read means one recorded frame; the assertion also guards the seen[0] access below.
  ASSERT_EQ(keys_.seen.size(), 1u);
  const ScreenFrame& shown = keys_.seen[0];
  EXPECT_EQ(Inner(shown, 4), "Inspecting Object");
  // The message first, highlighted: a glyph line in SPECIAL.
  EXPECT_EQ(Text(shown, 9, 13, 19), "ERR:Bad command FOO");
  EXPECT_EQ(At(shown, 9, 13).Attr, Attr(kSpecial));
  EXPECT_EQ(Text(shown, 9, 14, 4), "@Bob");
  EXPECT_EQ(Text(shown, 9, 15, 7), "#WALK N");
  // The failing line with the arrow, the message again under it.
  EXPECT_EQ(At(shown, 8, 16), (Cell{0x10, Attr(kAlt)}));
  EXPECT_EQ(Text(shown, 9, 16, 4), "#FOO");
  EXPECT_EQ(Text(shown, 9, 17, 19), "ERR:Bad command FOO");
  EXPECT_EQ(Text(shown, 9, 18, 6), ":TOUCH");
}

TEST_F(InspectorTest, TheInspectTouchModeInspectsOneObjectInsteadOfTouchingIt) {
  // Position -1 means the script has ended, so a delivered TOUCH would show as a change of
  // ScriptPos.
  GiveScript("#END\r:TOUCH\r#SET LOCAL1 5\r").ScriptPos = -1;
  Elements.ObjectInspectArmed = true;
  Type({kKeyEscape});
  std::int16_t dx = 1;
  std::int16_t dy = 0;
  ElementDefs[OBJECT].touchProc(3, 1, 0, dx, dy);
  EXPECT_FALSE(Elements.ObjectInspectArmed) << "the mode switches itself off";
  ASSERT_EQ(keys_.seen.size(), 1u);
  EXPECT_EQ(Inner(keys_.seen[0], 4), "Inspecting Object");
  EXPECT_NE(Inner(keys_.seen[0], 13).find("** Object Stats: **"), std::string::npos);
  EXPECT_EQ(TheWorld.Board.Stats[1].ScriptPos, -1) << "no TOUCH was sent";
  // Once off, the next touch is an ordinary one.
  ElementDefs[OBJECT].touchProc(3, 1, 0, dx, dy);
  // The label lies behind "#END" (bytes 0-4), so a delivered message leaves the position above 0.
  EXPECT_GT(TheWorld.Board.Stats[1].ScriptPos, 0);
}

TEST_F(InspectorTest, OutsideDebugModeAFaultOpensNoWindow) {
  GiveScript("#FOO\r");
  // With Escape waiting, a window opened by mistake would close again and leave a frame in
  // keys_.seen, which the last check would catch.
  Type({kKeyEscape});
  Stat& stat = TheWorld.Board.Stats[1];
  RunScript(1, stat.ScriptPos, "Interaction");
  EXPECT_TRUE(keys_.seen.empty());
}

}  // namespace
}  // namespace yrk::testing
