// Label search, recipients, SendLabel, #SEND, #ZAP and #RESTORE.
#include "script/interpreter_labels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "script/interpreter.h"
#include "script/interpreter_fixture.h"

namespace yrk {
namespace {

using testing::Log;

class LabelTest : public testing::InterpreterFixture {};

TEST_F(LabelTest, FindLabelIgnoresCaseAndNeedsAWholeLabel) {
  Board({"O"});
  Script(1, "@me\r:Touch\r:TOUCHY\r:go-on\r:end_\r:x\r:TOUCH;\r");
  struct Case {
    const char* text;
    int position;
  };
  const Case cases[] = {
      {"\r:touch", 3},     {"\r:TOUCHY", 10},  {"\r:GO", -1},   {"\r:GO-ON", 18},
      {"\r:END", -1},      {"\r:X", 31},       {"\r:TOUC", -1}, {"\r:MISSING", -1},
      {"@ME", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FindLabel(1, c.text), c.position);
  }
  // A match at the very end of the text has nothing after it.
  Script(1, "@me\r:LAST");
  EXPECT_EQ(FindLabel(1, "\r:LAST"), 3);
  EXPECT_EQ(ScriptRun.CurrentChar, 0);  // the reader is left after the label
  Script(1, "@me\r:LAST;\r");
  EXPECT_EQ(FindLabel(1, "\r:LAST"), 3);
  EXPECT_EQ(ScriptRun.CurrentChar, ';');
  EXPECT_EQ(FindLabel(2, "\r:LAST"), -1);  // no script
  // Texts longer than the search's stack buffer take the other path.
  const std::string long_label(70, 'q');
  Script(1, "@me\r:" + long_label + "x\r:" + long_label + "\r");
  EXPECT_EQ(FindLabel(1, "\r:" + std::string(70, 'Q')), 76);
  EXPECT_EQ(FindLabel(1, "\r:" + std::string(71, 'Q')), -1);
}

// FindLabel as the language defines it: every start, upper-cased compare,
// the character after a full match (left as the reader's last) deciding.
int ModelFindLabel(const std::string& script, const std::string& text, std::uint8_t& last_char) {
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  for (std::size_t p = 0; p + text.size() <= script.size(); ++p) {
    std::size_t i = 0;
    while (i < text.size() && upper(script[p + i]) == upper(text[i])) ++i;
    if (i < text.size()) continue;
    const std::size_t after = p + text.size();
    last_char = after < script.size() ? static_cast<std::uint8_t>(script[after]) : 0;
    const char u = upper(static_cast<char>(last_char));
    if (!((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-')) {
      return static_cast<int>(p);
    }
  }
  return -1;
}

// Scripts of up to 70 bytes made of label lines, switched-off lines, links
// and text, searched for label lines (and the other line marks #ZAP and
// #RESTORE look for) by FindLabel and FindLabelLine: the place found and the
// reader's last character are the model's, wherever the pair lands in the
// sixteen-byte blocks and the text's end.
TEST_F(LabelTest, LabelSearchesFindWhatThePlainSearchFinds) {
  Board({"O"});
  const char* const pieces[] = {"\r:", "\r'", "\r!", "\r@", "\r", ":",  "a",     "A",    "ab", "Go",
                                "x",   "_",   "-",   ";",   "#a", "/e", "touch", "\xE9", "1",  " "};
  const char* const labels[] = {"A", "a", "AB", "GO", "X", "TOUCH", "E", "1", ""};
  const char* const marks[] = {"\r:", "\r'", "\r!", "\r@"};
  std::mt19937 random(5);
  for (int round = 0; round < 3000; ++round) {
    std::string script;
    const std::size_t target = random() % 71;
    while (script.size() < target) script += pieces[random() % std::size(pieces)];
    script.resize(target);
    Script(1, script);
    for (const char* label : labels) {
      for (const char* mark : marks) {
        const std::string text = std::string(mark) + label;
        SCOPED_TRACE(::testing::PrintToString(script) + " " + ::testing::PrintToString(text));
        std::uint8_t model_char = 200;
        const int model = ModelFindLabel(script, text, model_char);
        ScriptRun.CurrentChar = 200;
        ASSERT_EQ(FindLabel(1, text), model);
        ASSERT_EQ(ScriptRun.CurrentChar, model_char);
        if (mark[1] != ':') continue;
        ScriptRun.CurrentChar = 200;
        ASSERT_EQ(FindLabelLine(1, label), model);
        ASSERT_EQ(ScriptRun.CurrentChar, model_char);
      }
    }
  }
}

// A label without a target is a jump of the sender alone: stat 0 takes none,
// RESTART needs no line, a lock stops only an engine message.
TEST_F(LabelTest, OwnLabelsTakenBySenderAlone) {
  Board({"OO"});
  Script(1, "@one\r#END\r:HIT\r#END\r");
  Script(2, "@two\r#END\r:HIT\r#END\r");
  struct Case {
    int sender;
    const char* label;
    bool locked;
    bool ignore_locks;
    bool taken;
    std::int16_t pos1;
  };
  const Case cases[] = {
      {1, "hit", false, false, true, 10},   {1, "RESTART", false, false, true, 0},
      {1, "MISS", false, false, false, -1}, {-1, "HIT", true, false, false, -1},
      {-1, "HIT", true, true, true, 10},    {-1, "RESTART", true, false, false, -1},
      {1, "HIT", true, false, true, 10},    {0, "HIT", false, false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sender) + " " + c.label);
    StatNo(1).ScriptPos = -1;
    StatNo(2).ScriptPos = -1;
    StatNo(1).P2 = c.locked ? 1 : 0;
    EXPECT_EQ(SendLabel(c.sender, c.label, c.ignore_locks), c.taken);
    EXPECT_EQ(StatNo(1).ScriptPos, c.pos1);
    EXPECT_EQ(StatNo(2).ScriptPos, -1);
  }
}

TEST_F(LabelTest, RecipientsOfEachTargetName) {
  // Stats 1..4; 2 and 4 are named BOB, 3 has no script.
  Board({"OOOO"});
  Script(1, "@alice\r");
  Script(2, "@bob\r");
  Script(4, "@ bob\r");
  struct Case {
    const char* target;
    int sender;
    std::vector<int> recipients;
  };
  const Case cases[] = {
      {"ALL", 2, {1, 2, 3, 4}}, {"OTHERS", 2, {1, 3, 4}}, {"OTHERS", 4, {1, 2, 3}},
      {"SELF", 3, {3}},         {"SELF", 0, {}},          {"BOB", 1, {2, 4}},
      {"ALICE", 4, {1}},        {"bob", 1, {}},           {"CAROL", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " from " + std::to_string(c.sender));
    std::vector<int> got;
    int index = 0;
    while (NextRecipient(c.sender, index, c.target) && got.size() < 10) got.push_back(index);
    EXPECT_EQ(got, c.recipients);
  }
}

TEST_F(LabelTest, SendAllFromALockedObject) {
  // 1 sends (locked), 2 is unlocked, 3 is locked, 4 has no :HELLO.
  Board({"OOOO"});
  Script(1, "@one\r#LOCK\r#SEND ALL:HELLO\r#END\r:HELLO\r#SET ONE\r#END\r");
  Script(2, "@two\r#END\r:HELLO\r#SET TWO\r#END\r");
  Script(3, "@three\r#END\r:hello\r#SET THREE\r#END\r");
  Script(4, "@four\r#END\r");
  StatNo(3).P2 = 1;
  Turn(1);
  EXPECT_TRUE(Flag("ONE"));  // the sender took its own label in the same turn
  EXPECT_EQ(StatNo(3).ScriptPos, 0);
  for (int i = 2; i <= 4; ++i) Turn(i);
  EXPECT_TRUE(Flag("TWO"));
  EXPECT_FALSE(Flag("THREE"));

  // An engine message does not reach a locked object unless locks are ignored.
  Board({"O"});
  Script(1, "@one\r#END\r:HIT\r#SET HIT\r#END\r");
  StatNo(1).P2 = 1;
  EXPECT_FALSE(SendLabel(-1, "HIT", false));
  EXPECT_EQ(StatNo(1).ScriptPos, 0);
  EXPECT_TRUE(SendLabel(1, "HIT", false));
  EXPECT_EQ(StatNo(1).ScriptPos, 10);  // the ":" of the label line
  StatNo(1).ScriptPos = 0;
  EXPECT_TRUE(SendLabel(-1, "HIT", true));
  EXPECT_EQ(StatNo(1).ScriptPos, 10);
}

TEST_F(LabelTest, RestartNeedsNoLabelLine) {
  Board({"OO"});
  Script(1, "@one\r#END\r");
  Script(2, "@two\r#END\r");
  StatNo(1).ScriptPos = -1;
  StatNo(2).ScriptPos = -1;
  StatNo(2).P2 = 1;
  SendLabel(0, "ALL:RESTART", false);
  EXPECT_EQ(StatNo(1).ScriptPos, 0);
  EXPECT_EQ(StatNo(2).ScriptPos, -1);
}

TEST_F(LabelTest, SendByDirectionIsAnEngineStyleMessage) {
  // 1 sends to 2 east of it; 2 is locked the second time.
  Board({"OO"});
  Script(1, "@one\r#SEND /E PING\r#SEND /N PING\r#END\r");
  Script(2, "@two\r#END\r:PING\r#SET PINGED\r#END\r");
  Turn(1);
  Turn(2);
  EXPECT_TRUE(Flag("PINGED"));
  TheWorld.Info.Flags.fill(' ');
  Script(1, "@one\r#SEND /E PING\r#END\r");
  StatNo(2).P2 = 1;
  Turn(1);
  Turn(2);
  EXPECT_FALSE(Flag("PINGED"));
}

TEST_F(LabelTest, ZapAndRestoreLabels) {
  Board({"O"});
  Script(1, "@z\r#ZAP TOUCH\r#ZAP TOUCH\r#END\r:TOUCH\r:TOUCH\r:TOUCH\r#SET THIRD\r#END\r");
  Turn();
  EXPECT_EQ(ScriptText(1), "@z\r#ZAP TOUCH\r#ZAP TOUCH\r#END\r'TOUCH\r'TOUCH\r:TOUCH\r#SET THIRD\r#END\r");
  SendLabel(-1, "TOUCH", false);
  Turn();
  EXPECT_TRUE(Flag("THIRD"));

  Script(1, "@z\r#RESTORE TOUCH\r#END\r'TOUCH\r'TOUCH\r'TOUCHY\r");
  Turn();
  EXPECT_EQ(ScriptText(1), "@z\r#RESTORE TOUCH\r#END\r:TOUCH\r:TOUCH\r'TOUCHY\r");

  // A count, and ALL: switches the first two off in every object.
  Board({"OO"});
  Script(1, "@one\r#ZAP ALL:A 2\r#END\r:A\r:A\r:A\r");
  Script(2, "@two\r:A\r:A\r");
  Turn();
  EXPECT_EQ(ScriptText(1), "@one\r#ZAP ALL:A 2\r#END\r'A\r'A\r:A\r");
  EXPECT_EQ(ScriptText(2), "@two\r'A\r'A\r");

  // Hyperlinks: !YES becomes @YES and back.
  Board({"O"});
  Script(1, "@h\r#ZAP !YES\r#END\r!YES;Yes\r!NO;No\r");
  Turn();
  EXPECT_EQ(ScriptText(1), "@h\r#ZAP !YES\r#END\r@YES;Yes\r!NO;No\r");
  Script(1, "@h\r#RESTORE !YES\r#END\r@YES;Yes\r");
  Turn();
  EXPECT_EQ(ScriptText(1), "@h\r#RESTORE !YES\r#END\r!YES;Yes\r");

  // RESTART has no label line: nothing in the text changes.
  Script(1, "@h\r#ZAP RESTART\r#END\r");
  Turn();
  EXPECT_EQ(ScriptText(1), "@h\r#ZAP RESTART\r#END\r");
}

}  // namespace
}  // namespace yrk
