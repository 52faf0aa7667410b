// Functions: #RUN and RUN as a value, results, faults, bounds.
#include "script/interpreter_functions.h"

#include <gtest/gtest.h>

#include "script/conditions.h"
#include "script/counters.h"
#include "script/interpreter.h"
#include "script/interpreter_fixture.h"
#include "script/reader.h"

namespace yrk {
namespace {

using testing::Log;

// Runs functions, scripts in files of their own, from a calling script on stat 1. A test writes
// the files, gives stat 1 its text, then either calls RunFunction at the cursor through Call or
// runs a whole turn. The checks centre on the border between the two scripts: the caller's text,
// place and condition bit come back, while flags, counters and ARRAY set inside stay. Board
// releases scripts and clears flags, so it has to come before Script.
class FunctionTest : public testing::InterpreterFixture {
 protected:
  // Runs the function named by the text "name" for stat 1, as RUN reads it.
  std::int16_t Call(const std::string& name) {
    Script(1, "@caller\r" + name + "\r#SET AFTER\r");
    // The line "@caller\r" is 8 characters long, so place 8 is the first letter of the name. The
    // cursor refers to the stat's own ScriptPos, where a test can read how far RunFunction got.
    std::int16_t& cursor = StatNo(1).ScriptPos;
    cursor = 8;
    return RunFunction(1, cursor);
  }
};

TEST_F(FunctionTest, ResultsWithAndWithoutEnd) {
  struct Case {
    std::vector<std::string> lines;
    std::int16_t result;
  };
  // Running off the end without #END gives -1, a bare #END gives NoValue, and the first #END
  // reached decides.
  const Case cases[] = {
      {{"#END 7"}, 7},
      {{"#SET A"}, -1},
      {{"#END"}, NoValue},
      {{"#END -3", "#END 4"}, -3},
      {{"/I", "#END 1"}, -1},  // a step ends the function's turn
      {{"#DIE", "#END 2"}, -1},
  };
  Board({"O"});
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "F" + std::to_string(n++);
    SCOPED_TRACE(name);
    FunctionFile(name, c.lines);
    EXPECT_EQ(Call(name), c.result);
    // The caller's script and place are back.
    EXPECT_EQ(ScriptText(1).substr(0, 8), "@caller\r");
    EXPECT_EQ(StatNo(1).ScriptPos, 8 + static_cast<int>(name.size()));
    EXPECT_EQ(TileAt(1, 1).Element, OBJECT);  // #DIE only ended the function
  }
}

TEST_F(FunctionTest, FunctionsAsValuesAndConditionsAndWithoutBudget) {
  // Five command words would cut the twenty #GIVE lines short if a function spent its caller's
  // turn budget.
  WorldSettings[kMaxOopLines] = 5;
  std::vector<std::string> twenty;
  for (int i = 0; i < 20; ++i) twenty.push_back("#GIVE GEMS 1");
  twenty.push_back("#END 1");
  FunctionFile("TWENTY", twenty);
  FunctionFile("TEN", {"#END 10"});
  Board({"O"});
  Script(1, "@c\r#IF RUN TWENTY GIVE SCORE RUN TEN\r#SET AFTER\r");
  Turn();
  EXPECT_EQ(TheWorld.Info.Gems, 20);
  EXPECT_EQ(TheWorld.Info.Score, 10);
  EXPECT_TRUE(Flag("AFTER"));
}

// RUN as a condition holds for a result above 0; RUN as a value gives the
// result and leaves the word the caller read last.
TEST_F(FunctionTest, RunAsConditionAndAsValue) {
  FunctionFile("ONE", {"#END 1"});
  FunctionFile("ZERO", {"#END 0"});
  FunctionFile("MINUS", {"#END -1"});
  FunctionFile("TWELVE", {"#END 12"});
  struct Case {
    const char* name;
    bool holds;
  } cases[] = {{"ONE", true}, {"ZERO", false}, {"MINUS", false}, {"TWELVE", true}};
  Board({"O"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script(1, std::string("RUN ") + c.name + "\r");
    std::int16_t& cursor = StatNo(1).ScriptPos;
    // EvaluateCondition expects its first word, here RUN, to have been read already.
    ScriptReadWord(1, cursor);
    EXPECT_EQ(EvaluateCondition(1, cursor), c.holds);
  }
  Script(1, " TWELVE\r");
  // A marker: reading the function's name and lines replaces the current word, so ValueOfName has
  // to put this one back.
  ScriptRun.CurrentWord = "KEEP";
  EXPECT_EQ(ValueOfName(1, StatNo(1).ScriptPos, "RUN"), 12);
  EXPECT_EQ(ScriptRun.CurrentWord.Str(), "KEEP");
}

// With functions off (a tool that only reads scripts) RUN reads the name and
// gives 0: the function's file is not run, and a missing one is no fault.
TEST_F(FunctionTest, FunctionsOffReadTheNameOnly) {
  FunctionFile("ONE", {"#GIVE GEMS 5", "#END 1"});
  Board({"O"});
  ScriptRun.FunctionsOff = true;
  for (const char* name : {"ONE", "MISSING"}) {
    SCOPED_TRACE(name);
    Script(1, std::string(" ") + name + " AFTER\r");
    EXPECT_EQ(RunFunction(1, StatNo(1).ScriptPos), 0);
    EXPECT_EQ(StatNo(1).ScriptPos, 1 + static_cast<int>(std::string(name).size()));
  }
  // The switch outlives this script, so it is put back by hand; only EXPECT checks stand before
  // it, so a failed one still gets here.
  ScriptRun.FunctionsOff = false;
  EXPECT_EQ(TheWorld.Info.Gems, 0);
  EXPECT_EQ(LastFlash(), "");
}

TEST_F(FunctionTest, MissingFileFaultsAndTheObjectKeepsItsScript) {
  Board({"O"});
  const std::string text = "@c\r#RUN MISSING\r#SET AFTER\r:AGAIN\r#SET AGAIN\r";
  Script(1, text);
  Turn();
  EXPECT_NE(LastFlash().find("File not found MISSING.OBJ"), std::string::npos);
  EXPECT_EQ(StatNo(1).ScriptPos, -1);
  EXPECT_FALSE(Flag("AFTER"));
  EXPECT_EQ(ScriptText(1), text);
  // Place -1 only halts the object: an engine message (sender -1) can still start it at a label.
  SendLabel(-1, "AGAIN", false);
  Turn();
  EXPECT_TRUE(Flag("AGAIN"));
}

TEST_F(FunctionTest, AFaultInsideStopsOnlyTheFunction) {
  FunctionFile("BAD", {"#SET INSIDE", "#BOGUS", "#SET NEVER"});
  Board({"O"});
  Script(1, "@c\r#RUN BAD\r#SET AFTER\r");
  Turn();
  EXPECT_NE(LastFlash().find("Bad command BOGUS"), std::string::npos);
  EXPECT_TRUE(Flag("INSIDE"));
  EXPECT_FALSE(Flag("NEVER"));
  EXPECT_TRUE(Flag("AFTER"));
}

TEST_F(FunctionTest, ConditionBitIsRestoredAndArrayIsKept) {
  FunctionFile("FLIP", {"#IF NOT ANY GEM SET ARRAY 5", "#END"});
  Board({"O"});
  // The board has no gem, so the caller's #IF fails. Inside FLIP the #IF NOT holds, and without
  // the restore that outcome would keep the caller's #ELSE from running.
  Script(1, "@c\r#IF ANY GEM SET NO\r#RUN FLIP\r#ELSE SET RESTORED\r");
  Turn();
  EXPECT_TRUE(Flag("RESTORED"));
  EXPECT_EQ(StatNo(1).ScriptFlags & 0x7F, 5);
}

TEST_F(FunctionTest, TextOfAFunctionIsShownAtItsOwnEnd) {
  FunctionFile("SAY", {"From the function", "#END"});
  Board({"O"});
  // The caller's two lines are collected across the call into one window, while the function's
  // single line is flashed apart.
  Script(1, "@c\rBefore\r#RUN SAY\rAfter\r");
  Turn();
  ASSERT_EQ(Log().flashes.size(), 1u);
  EXPECT_EQ(Log().flashes[0], "From the function");
  ASSERT_EQ(testing::Windows().shown.size(), 1u);
  EXPECT_EQ(testing::Windows().shown[0].lines, (std::vector<std::string>{"Before", "After"}));
}

TEST_F(FunctionTest, EndlessAndSelfCallingFunctionsAreBounded) {
  struct Case {
    std::vector<std::string> lines;
    const char* fault;
  };
  const Case cases[] = {
      {{"@loop", ":LOOP", "#GIVE GEMS 1", "#LOOP"}, "Function runs too long"},
      {{"#RUN DEEP2"}, "Functions nested too deeply"},
  };
  // Counting starts at 1 so that the second case is written as DEEP2, the name it calls;
  // reordering the cases would break the recursion.
  int n = 1;
  for (const Case& c : cases) {
    const std::string name = "DEEP" + std::to_string(n++);
    SCOPED_TRACE(name);
    FunctionFile(name, c.lines);
    // Drawing anew clears the flags, so AFTER from the first case cannot satisfy the second.
    Board({"O"});
    Log().flashes.clear();
    Script(1, "@c\r#RUN " + name + "\r#SET AFTER\r");
    Turn();
    ASSERT_FALSE(Log().flashes.empty());
    EXPECT_NE(Log().flashes[0].find(c.fault), std::string::npos);
    // One fault is flashed, however many nested calls unwind.
    EXPECT_EQ(Log().flashes.size(), 1u);
    EXPECT_TRUE(Flag("AFTER"));
    EXPECT_EQ(ScriptText(1), "@c\r#RUN " + name + "\r#SET AFTER\r");
  }
}

}  // namespace
}  // namespace yrk
