// The instruction loop of RunScript: turn budget, text collection and its
// ending, hyperlink restarts, replacement, movement and flow commands.
#include "script/interpreter.h"

#include <gtest/gtest.h>

#include "script/interpreter_fixture.h"
#include "script/reader.h"

namespace yrk {
namespace {

using testing::Log;
using testing::Windows;

class InterpreterTest : public testing::InterpreterFixture {};

TEST_F(InterpreterTest, TurnBudgetLimitsCommandWordsPerCall) {
  WorldSettings[kMaxOopLines] = 5;
  Board({"O"});
  std::string script;
  for (int i = 0; i < 10; ++i) script += "#GIVE GEMS 1\r";
  Script(1, script);
  EXPECT_TRUE(Turn());
  EXPECT_EQ(TheWorld.Info.Gems, 5);
  EXPECT_TRUE(Turn());
  EXPECT_EQ(TheWorld.Info.Gems, 10);
  EXPECT_TRUE(Turn());
  EXPECT_EQ(StatNo(1).ScriptPos, -1);  // the end of the text stops the object

  // A loop that never waits spends the budget and goes on next turn.
  Script(1, "@loop\r:A\r#GIVE GEMS 1\r#A\r");
  TheWorld.Info.Gems = 0;
  Turn();
  EXPECT_EQ(TheWorld.Info.Gems, 3);  // GIVE, A, GIVE, A, GIVE
  EXPECT_GE(StatNo(1).ScriptPos, 0);
  Turn();
  EXPECT_EQ(TheWorld.Info.Gems, 5);
}

TEST_F(InterpreterTest, OneTextLineFlashesSeveralOpenAWindow) {
  struct Case {
    const char* script;
    const char* flash;  // nullptr: none
    const char* title;  // nullptr: no window
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"@Bob\rHello there\r", "Hello there", nullptr, {}},
      {"@Bob\rFirst\rSecond\r", nullptr, "Bob", {"First", "Second"}},
      {"First\r\rThird\r", nullptr, "Interaction", {"First", "", "Third"}},
      // An empty line before any text is not collected.
      {"\r\rOnly\r", "Only", nullptr, {}},
      {"@\rA\rB\r", nullptr, "Interaction", {"A", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Log().flashes.clear();
    Windows().shown.clear();
    Board({"O"});
    Script(1, c.script);
    Turn();
    if (c.flash != nullptr) {
      ASSERT_EQ(Log().flashes.size(), 1u);
      EXPECT_EQ(Log().flashes[0], c.flash);
    } else {
      EXPECT_TRUE(Log().flashes.empty());
    }
    if (c.title != nullptr) {
      ASSERT_EQ(Windows().shown.size(), 1u);
      EXPECT_EQ(Windows().shown[0].title, c.title);
      EXPECT_EQ(Windows().shown[0].lines, c.lines);
    } else {
      EXPECT_TRUE(Windows().shown.empty());
    }
    ReleaseBoardScripts();
  }
}

// SAVEDGAMES as the last word a command read ends the call at once: the
// collected text is not shown and the cursor is left where it stands (the
// way #QUICKLOAD SAVEDGAMES ends the turn). Any other word lets it finish.
TEST_F(InterpreterTest, SavedGamesAsTheLastWordEndsTheCallAtOnce) {
  for (const auto& [word, shown] :
       {std::pair{"SAVEDGAMES", false}, {"SAVEDGAME", true}, {"savedgames", false}}) {
    Board({"O"});
    Script(1, std::string("Line one\rLine two\r#ZAP ") + word);
    Windows().shown.clear();
    EXPECT_TRUE(Turn()) << word;
    EXPECT_EQ(Windows().shown.size(), shown ? 1u : 0u) << word;
    EXPECT_EQ(StatNo(1).ScriptPos == -1, shown) << word;
  }
}

TEST_F(InterpreterTest, WindowLinesAreCutAndTheTitleComesFromTheCaller) {
  Board({"O"});
  Script(1, std::string(60, 'x') + "\rSecond\r");
  std::int16_t& cursor = StatNo(1).ScriptPos;
  RunScript(1, cursor, "Scroll");
  ASSERT_EQ(Windows().shown.size(), 1u);
  EXPECT_EQ(Windows().shown[0].title, "Scroll");
  EXPECT_EQ(Windows().shown[0].lines[0], std::string(50, 'x'));
}

TEST_F(InterpreterTest, ChosenHyperlinkContinuesAtItsLabelInTheSameTurn) {
  struct Case {
    const char* target;  // of the link "Go on"
    bool chosen;         // else the window is closed with Esc
    bool reaches_label;
  };
  const Case cases[] = {
      {"NEXT", true, true}, {"next", true, true}, {"others:next", true, false}, {"next", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + (c.chosen ? " chosen" : " not chosen"));
    Board({"O.O"});
    Script(1, "@Bob\rPick one\r!" + std::string(c.target) +
                  ";Go on\r#DIE\r:NEXT\rNow at next\r#SET REACHED\r#END\r");
    Script(2, "@other\r:NEXT\r#SET OTHER\r");
    StatNo(2).ScriptPos = -1;
    TheWorld.Info.Flags.fill(' ');
    Windows().shown.clear();
    Windows().answers = {c.chosen ? "Go on" : ""};
    Log().flashes.clear();
    const bool kept = Turn();
    ASSERT_EQ(Windows().shown.size(), 1u);
    EXPECT_EQ(Windows().shown[0].lines, (std::vector<std::string>{"Pick one", "Go on"}));
    EXPECT_EQ(Windows().shown[0].links, (std::vector<bool>{false, true}));
    // The restart clears the pending #DIE: the object stays.
    EXPECT_EQ(kept, c.reaches_label);
    EXPECT_EQ(TileAt(1, 1).Element, c.reaches_label ? OBJECT : EMPTY);
    EXPECT_EQ(Flag("REACHED"), c.reaches_label);
    EXPECT_FALSE(Flag("OTHER"));
    EXPECT_EQ(StatNo(2).ScriptPos, -1);
    if (c.reaches_label) {
      ASSERT_EQ(Log().flashes.size(), 1u);  // the second window of the call had one line
      EXPECT_EQ(Log().flashes[0], "Now at next");
    }
    ReleaseBoardScripts();
  }
}

// A window longer than its visible rows: every line is shown, a link at
// either end can be chosen, and the text at its label opens the next window.
TEST_F(InterpreterTest, EitherEndOfALongWindowCanBeChosen) {
  std::string script = "@Menu\r!first;Near the top\r";
  std::vector<std::string> lines = {"Near the top"};
  for (int i = 1; i <= 28; ++i) {
    script += "Line " + std::to_string(i) + "\r";
    lines.push_back("Line " + std::to_string(i));
  }
  script += "!last;At the bottom\r#END\r:FIRST\rTop one\rchosen\r#END\r:LAST\rBottom one\rchosen\r";
  lines.push_back("At the bottom");
  const struct {
    const char* link;
    const char* then;
  } cases[] = {{"Near the top", "Top one"}, {"At the bottom", "Bottom one"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    Board({"O"});
    Script(1, script);
    Windows().shown.clear();
    Windows().answers = {c.link};
    Turn();
    ASSERT_EQ(Windows().shown.size(), 2u);
    EXPECT_EQ(Windows().shown[0].title, "Menu");
    EXPECT_EQ(Windows().shown[0].lines, lines);
    EXPECT_TRUE(Windows().shown[0].links.front());
    EXPECT_TRUE(Windows().shown[0].links.back());
    EXPECT_EQ(Windows().shown[1].lines, (std::vector<std::string>{c.then, "chosen"}));
    ReleaseBoardScripts();
  }
}

TEST_F(InterpreterTest, DieAndBecomeReplaceTheObject) {
  // #DIE ITEM leaves the gem that lay under the object and moves the player in.
  Board({"O.@"});
  StatNo(1).UnderTile = Tile{GEM, 0x0B};
  Script(1, "#DIE ITEM\r");
  EXPECT_FALSE(Turn());
  EXPECT_EQ(TheWorld.Board.StatCount, 0);
  EXPECT_EQ(StatNo(0).X, 1);
  EXPECT_EQ(StatNo(0).UnderTile, (Tile{GEM, 0x0B}));

  Board({"O"});
  StatNo(1).UnderTile = Tile{GEM, 0x0B};
  Script(1, "#DIE\r");
  EXPECT_FALSE(Turn());
  EXPECT_EQ(TileAt(1, 1), (Tile{GEM, 0x0B}));

  Board({"O"});
  Script(1, "#BECOME BLACK GEM\r");
  EXPECT_FALSE(Turn());
  EXPECT_EQ(TileAt(1, 1), (Tile{GEM, 0x00}));

  Board({"O"});
  Script(1, "#BECOME GEM\r");
  EXPECT_FALSE(Turn());
  EXPECT_EQ(TileAt(1, 1).Element, GEM);
  EXPECT_NE(TileAt(1, 1).Colour, 0);

  Board({"O"});
  Script(1, "#BECOME NOTHING\r#SET AFTER\r");
  EXPECT_TRUE(Turn());
  EXPECT_EQ(TileAt(1, 1).Element, OBJECT);
  EXPECT_NE(LastFlash().find("Bad #BECOME"), std::string::npos);
  EXPECT_FALSE(Flag("AFTER"));
}

TEST_F(InterpreterTest, MovementLines) {
  // ?N into a wall tries once; /N waits until the way is free.
  Board({"#",
         "O"});
  Script(1, "?N\r#SET NEXT\r");
  Turn();
  EXPECT_EQ(StatNo(1).Y, 2);
  EXPECT_FALSE(Flag("NEXT"));
  Turn();
  EXPECT_TRUE(Flag("NEXT"));

  Board({"#",
         "O"});
  Script(1, "/N\r#SET NEXT\r");
  Turn();
  Turn();
  EXPECT_EQ(StatNo(1).Y, 2);
  TheWorld.Board.Tiles[1][1] = Tile{EMPTY, 0};
  Turn();
  EXPECT_EQ(StatNo(1).Y, 1);
  EXPECT_FALSE(Flag("NEXT"));
  Turn();
  EXPECT_TRUE(Flag("NEXT"));

  // Several steps on one line take one turn each; a boulder is pushed.
  Board({"O.b.."});
  Script(1, "/E/E?E\r");
  Turn();
  Turn();
  EXPECT_EQ(StatNo(1).X, 3);
  EXPECT_EQ(TileAt(4, 1).Element, BOULDER);
  Turn();
  EXPECT_EQ(StatNo(1).X, 4);

  // /I waits exactly one turn; #GO I never completes.
  Board({"O"});
  Script(1, "/I\r#SET WAITED\r");
  Turn();
  EXPECT_FALSE(Flag("WAITED"));
  Turn();
  EXPECT_TRUE(Flag("WAITED"));
  Board({"O"});
  Script(1, "#GO I\r#SET GONE\r");
  for (int i = 0; i < 3; ++i) Turn();
  EXPECT_FALSE(Flag("GONE"));
  EXPECT_EQ(StatNo(1).ScriptPos, 0);

  // A bad direction on "/" faults and comes back next turn.
  Board({"O"});
  Script(1, "/Q\r");
  Turn();
  EXPECT_NE(LastFlash().find("Bad direction Q"), std::string::npos);
  EXPECT_EQ(StatNo(1).ScriptPos, 0);
}

// A step that is the very last text of the script (no line end after it)
// is a step and nothing more: its direction word is never shown as text.
TEST_F(InterpreterTest, StepAtTheEndOfTheTextShowsNothing) {
  const struct {
    const char* script;
    int x;
  } cases[] = {
      {"/E", 2}, {"?E", 2}, {"/E/E", 3}, {"/E?E", 3}, {"/CW N", 2}, {"?BY 1 0", 2}, {"/I", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Log().flashes.clear();
    Windows().shown.clear();
    Board({"O...."});
    Script(1, c.script);
    for (int i = 0; i < 4; ++i) Turn();
    EXPECT_TRUE(Log().flashes.empty()) << "shown: " << (Log().flashes.empty() ? "" : LastFlash());
    EXPECT_TRUE(Windows().shown.empty());
    EXPECT_EQ(StatNo(1).X, c.x);
    EXPECT_EQ(StatNo(1).ScriptPos, -1);
    ReleaseBoardScripts();
  }
  // A blocked "/" at the end still waits until the way is free.
  Log().flashes.clear();
  Board({"O#"});
  Script(1, "/E");
  Turn();
  Turn();
  EXPECT_EQ(StatNo(1).ScriptPos, 0);
  TheWorld.Board.Tiles[2][1] = Tile{EMPTY, 0};
  Turn();
  Turn();
  EXPECT_EQ(StatNo(1).X, 2);
  EXPECT_TRUE(Log().flashes.empty());
}

// A bad direction blocks "/" and #GO alike: the instruction comes back and
// faults again on every turn, and the script does not go on past it.
TEST_F(InterpreterTest, BadDirectionFaultsAgainOnEveryTurnInBothForms) {
  for (const char* script : {"/ZIGZAG\r#SET NEXT\r", "#GO ZIGZAG\r#SET NEXT\r", "#GO ZIGZAG SET NEXT\r",
                             "#IF NOT X GO ZIGZAG\r#SET NEXT\r"}) {
    SCOPED_TRACE(script);
    Log().flashes.clear();
    Board({"O."});
    Script(1, script);
    for (int turn = 1; turn <= 3; ++turn) {
      Turn();
      ASSERT_EQ(Log().flashes.size(), static_cast<std::size_t>(turn));
      EXPECT_EQ(LastFlash(), "ERR:Bad direction ZIGZAG");
      EXPECT_EQ(StatNo(1).ScriptPos, 0) << "back on its instruction";
    }
    EXPECT_FALSE(Flag("NEXT"));
    EXPECT_EQ(StatNo(1).X, 1);
    ReleaseBoardScripts();
  }
}

TEST_F(InterpreterTest, TryContinuesTheLineWhenBlocked) {
  // #TRY N TRY E WALK W: north is walled, east is walled, so it walks west.
  Board({".#.",
         ".O#"});
  Script(1, "#TRY N TRY E WALK W\r");
  Turn();
  EXPECT_EQ(StatNo(1).X, 2);
  EXPECT_EQ(StatNo(1).StepX, -1);
  EXPECT_EQ(StatNo(1).StepY, 0);

  Board({"...",
         ".O#"});
  Script(1, "#TRY N TRY E WALK W\r#SET NEXT\r");
  Turn();
  EXPECT_EQ(StatNo(1).Y, 1);
  EXPECT_EQ(StatNo(1).StepX, 0);
  EXPECT_FALSE(Flag("NEXT"));
}

TEST_F(InterpreterTest, IfElseAndTheConditionFailedBit) {
  struct Case {
    const char* script;
    const char* flags;  // the flags set, in order
  };
  const Case cases[] = {
      {"#IF ALLIGNED THEN SET A\r#ELSE SET B\r#AND SET C\r", "B"},
      {"#SET X\r#IF X SET A\r#ELSE SET B\r#AND SET C\r", "XAC"},
      {"#IF NOT X\r#SET A\r", "A"},  // an empty command after a true condition
      {"#IF X SET A\r#SET B\r#ELSE SET C\r", "BC"},  // the bit lasts across lines
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Board({"O", "", "..@"});
    Script(1, c.script);
    TheWorld.Info.Flags.fill(' ');
    Turn();
    std::string set;
    for (char f : std::string("XABC")) {
      if (Flag(std::string(1, f))) set += f;
    }
    EXPECT_EQ(set, c.flags);
    ReleaseBoardScripts();
  }
}

TEST_F(InterpreterTest, SmallCommandsAndTheirLimits) {
  Board({"O"});
  const std::uint8_t glyph = StatNo(1).P1;
  Script(1, "#CHAR 0\r#CYCLE 0\r#CHAR 256\r#END\r");
  const std::int16_t cycle = StatNo(1).Cycle;
  Turn();
  EXPECT_EQ(StatNo(1).P1, glyph);
  EXPECT_EQ(StatNo(1).Cycle, cycle);
  Script(1, "#CHAR 65\r#CYCLE 3\r#IDLE\r#SET LATER\r");
  Turn();
  EXPECT_EQ(StatNo(1).P1, 65);
  EXPECT_EQ(StatNo(1).Cycle, 3);
  EXPECT_FALSE(Flag("LATER"));

  Script(1, "#RESTART\r");
  Turn();
  EXPECT_EQ(StatNo(1).ScriptPos, 0);  // spent the budget going round

  Script(1, "#ENDGAME\r");
  WorldSettings[kGracePeriod] = 7;
  Turn();
  EXPECT_EQ(TheWorld.Info.Health, 0);
  EXPECT_EQ(TheWorld.Info.GraceTicks, 7);
}

TEST_F(InterpreterTest, CommandWordsAndLabels) {
  // An unknown command faults and stops; a target:label nobody takes is ignored.
  Board({"O"});
  Script(1, "#NOWHERE\r#SET AFTER\r");
  Turn();
  EXPECT_NE(LastFlash().find("Bad command NOWHERE"), std::string::npos);
  EXPECT_EQ(StatNo(1).ScriptPos, -1);
  EXPECT_FALSE(Flag("AFTER"));

  Log().flashes.clear();
  Script(1, "#ALL:NOWHERE\r#SET AFTER\r");
  Turn();
  EXPECT_TRUE(Log().flashes.empty());
  EXPECT_TRUE(Flag("AFTER"));

  // #label jumps, also when the object is locked; a label line named like a
  // command cannot be reached.
  Script(1, "#LOCK\r#THERE\r#SET SKIPPED\r:THERE\r#SET JUMPED\r:IDLE\r#SET IDLED\r");
  Turn();
  EXPECT_TRUE(Flag("JUMPED"));
  EXPECT_FALSE(Flag("SKIPPED"));
  EXPECT_EQ(StatNo(1).P2, 1);

  // A label on the first line is never found.
  Script(1, ":FIRST\r#FIRST\r");
  Turn();
  EXPECT_NE(LastFlash().find("Bad command FIRST"), std::string::npos);
}

TEST_F(InterpreterTest, EndOfTextNeverLoops) {
  const char* scripts[] = {"#", "#IF X", "#SEND", "/", "#PLAY", "#TRY", "text", ":", "#END 5"};
  for (const char* text : scripts) {
    SCOPED_TRACE(text);
    Board({"O"});
    Script(1, text);
    Turn();
    Turn();
    EXPECT_EQ(StatNo(1).ScriptPos, -1);
    ReleaseBoardScripts();
  }
}

// #PLAY queues its notes as music (priority -1, appended to music playing),
// #BGPLAY at priority 2 (refused over music), a bare #PLAY silences.
TEST_F(InterpreterTest, PlayAndBackgroundPlay) {
  struct Case {
    const char* script;
    std::string queued;
    int priority;
  };
  const Case cases[] = {
      {"#PLAY cde\r#PLAY fg\r#SET DONE\r", NotationToPattern(" cde") + NotationToPattern(" fg"), -1},
      {"#BGPLAY fg\r#SET DONE\r", NotationToPattern(" fg"), 2},
      {"#PLAY cde\r#BGPLAY fg\r#SET DONE\r", NotationToPattern(" cde"), -1},
      {"#BGPLAY fg\r#PLAY\r#SET DONE\r", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ResetSoundQueue();
    Board({"O"});
    Script(1, c.script);
    Turn();
    EXPECT_EQ(QueuedPattern(), c.queued);
    if (!c.queued.empty()) {
      EXPECT_EQ(SoundQueue.PatternPriority, c.priority);
    }
    EXPECT_TRUE(Flag("DONE"));
  }
}

TEST_F(InterpreterTest, LockUnlockAndBind) {
  Board({"OO"});
  Script(1, "#LOCK E\r#END\r");
  Script(2, "@second\r:GREET\r#SET GREETED\r");
  Turn();
  EXPECT_EQ(StatNo(1).P2, 0);
  EXPECT_EQ(StatNo(2).P2, 1);
  Script(1, "#UNLOCK E\r#UNLOCK\r#END\r");
  StatNo(1).P2 = 1;
  Turn();
  EXPECT_EQ(StatNo(1).P2, 0);
  EXPECT_EQ(StatNo(2).P2, 0);

  // #BIND shares the named object's script and goes on at once after its
  // first line.
  Script(1, "#BIND SECOND\r");
  Turn();
  EXPECT_EQ(StatNo(1).Script, StatNo(2).Script);
  EXPECT_TRUE(Flag("GREETED"));
  // Binding to nobody changes nothing.
  Board({"O"});
  Script(1, "#BIND NOBODY\r#SET AFTER\r");
  Turn();
  EXPECT_TRUE(Flag("AFTER"));
}

TEST_F(InterpreterTest, ObjectTickWalksAndThuds) {
  Board({"O..#"});
  Script(1, "#WALK E\r#END\r:THUD\r#SET THUD\r#END\r");
  const ElementTickProc tick = ElementDefs[OBJECT].tickProc;
  tick(1);
  EXPECT_EQ(StatNo(1).X, 2);
  tick(1);
  EXPECT_EQ(StatNo(1).X, 3);
  EXPECT_FALSE(Flag("THUD"));
  tick(1);  // blocked by the wall: THUD
  EXPECT_EQ(StatNo(1).X, 3);
  tick(1);
  EXPECT_TRUE(Flag("THUD"));

  // Without a step nothing moves and nothing thuds, also on a cell that
  // reads as walkable (a stat over a fake wall's tile).
  Board({"O."});
  Script(1, "#END\r:THUD\r#SET STILL\r#END\r");
  TheWorld.Board.Tiles[1][1] = Tile{FAKE, 0x0E};
  tick(1);
  tick(1);
  EXPECT_EQ(StatNo(1).X, 1);
  EXPECT_EQ(TheWorld.Board.Tiles[1][1], (Tile{FAKE, 0x0E}));
  EXPECT_FALSE(Flag("STILL"));
  // A step off the playfield thuds.
  StatNo(1).StepX = -1;
  tick(1);
  EXPECT_EQ(StatNo(1).X, 1);
  tick(1);
  EXPECT_TRUE(Flag("STILL"));

  // A replaced object does not walk.
  Board({"O."});
  Script(1, "#WALK E\r#DIE\r");
  tick(1);
  EXPECT_EQ(TileAt(1, 1).Element, EMPTY);
  EXPECT_EQ(TheWorld.Board.StatCount, 0);
}

TEST_F(InterpreterTest, ObjectTouchSendsTouchOrOpensTheInspector) {
  Board({"O"});
  Script(1, "#END\r:TOUCH\r#SET TOUCHED\r#END\r");
  Turn();
  std::int16_t sx = 0;
  std::int16_t sy = 0;
  ElementDefs[OBJECT].touchProc(1, 1, 0, sx, sy);
  Turn();
  EXPECT_TRUE(Flag("TOUCHED"));
}

}  // namespace
}  // namespace yrk
