#include "script/counters.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "script/flags.h"
#include "script/reader.h"
#include "script/script_fixture.h"
#include "sound/fake_platform.h"
#include "world/play_state.h"
#include "world/world_params.h"

namespace yrk {
namespace {

using testing::Log;

class CounterTest : public testing::ScriptFixture {
 protected:
  std::int16_t& Cursor() { return TheWorld.Board.Stats[1].ScriptPos; }

  // Runs one counter command whose arguments are the line `args`; its result.
  bool Run(CounterOp op, std::string_view args) {
    Object(std::string(args) + "\r").ScriptFlags = array_;
    return CounterCommand(op, 1, Cursor());
  }
  void Set(std::string_view args) { Run(CounterOp::kSet, args); }

  std::int16_t Value(std::string_view name) {
    std::int16_t cursor = 0;
    return ValueOfName(1, cursor, name);
  }

  std::uint8_t array_ = 0;
};

// The flag area of the standard layout as text: slot names separated by "|".
std::string Slots() {
  std::string out;
  for (int i = 1; i <= FlagSlotCount(); ++i)
    out += FlagSlotName(i) + (i < FlagSlotCount() ? "|" : "");
  return out;
}

TEST_F(CounterTest, StandardFlagLayoutKeepsTenNamedSlots) {
  EXPECT_EQ(FlagSlotCount(), 10);
  for (int i = 1; i <= 11; ++i) SetFlag("F" + std::to_string(i));
  EXPECT_EQ(Slots(), "F1|F2|F3|F4|F5|F6|F7|F8|F9|F11");  // the 11th overwrites the 10th
  // Slot 2: length byte, then the characters and one space.
  EXPECT_EQ(TheWorld.Info.Flags[21], 2);
  EXPECT_EQ(std::string(&TheWorld.Info.Flags[22], &TheWorld.Info.Flags[25]), "F2 ");

  ClearFlag("F2");
  EXPECT_EQ(FindFlag("F2"), -1);
  EXPECT_EQ(TheWorld.Info.Flags[21], 2);  // only the first character changes
  SetFlag("LONGERNAME");                  // takes the first empty slot
  EXPECT_EQ(FindFlag("LONGERNAME"), 2);
  SetFlag("LONGERNAME");
  EXPECT_EQ(Slots(), "F1|LONGERNAME|F3|F4|F5|F6|F7|F8|F9|F11");

  SetFlag("A:B");                  // only flag characters are written
  EXPECT_EQ(FindFlag("A:B"), -1);  // all slots were full: the last was overwritten
  EXPECT_EQ(FindFlag("A"), 10);

  SetFlag(std::string(25, 'Z'));
  EXPECT_EQ(FlagSlotName(10), std::string(20, 'Z'));
  EXPECT_EQ(TheWorld.Info.Flags[189], 20);
}

TEST_F(CounterTest, PackedFlagLayoutFollowsTheFlagLength) {
  WorldSettings[kFlagLength] = 8;
  EXPECT_EQ(FlagSlotCount(), 26);
  SetFlag("TWELVECHARSX");
  EXPECT_EQ(FlagSlotName(1), "TWELVECH");
  EXPECT_EQ(FindFlag("TWELVECH"), 1);
  EXPECT_EQ(FindFlag("TWELVECHARSX"), -1);
  SetFlag("AB");
  EXPECT_EQ(std::string(&TheWorld.Info.Flags[8], &TheWorld.Info.Flags[11]), "AB ");
  for (int i = 0; i < 30; ++i) SetFlag("N" + std::to_string(i));
  EXPECT_EQ(FlagSlotName(26), "N29");
  EXPECT_EQ(FlagSlotName(27), "");  // beyond the slots

  struct Case {
    int length, slots, width;
  };
  for (Case c :
       {Case{2, 10, 20}, Case{3, 70, 3}, Case{19, 11, 19}, Case{20, 10, 20}, Case{-5, 10, 20}}) {
    WorldSettings[kFlagLength] = static_cast<std::int16_t>(c.length);
    EXPECT_EQ(FlagSlotCount(), c.slots) << c.length;
    EXPECT_EQ(FlagSlotWidth(), c.width) << c.length;
  }
}

TEST_F(CounterTest, AnEmptyNameFindsTheHighestEmptySlot) {
  EXPECT_EQ(FindFlag(""), 10);
  SetFlag("X");
  EXPECT_EQ(FindFlag(""), 10);
  for (int i = 0; i < 9; ++i) SetFlag("Y" + std::to_string(i));
  EXPECT_EQ(FindFlag(""), -1);
}

TEST_F(CounterTest, SetStoresInEachClass) {
  Set("GEMS 5");
  EXPECT_EQ(TheWorld.Info.Gems, 5);
  Set("SCORE");  // no value: 1
  EXPECT_EQ(TheWorld.Info.Score, 1);
  Set("BLUEKEY 300");  // low 8 bits
  EXPECT_EQ(TheWorld.Info.Keys[1], 44);
  Set("FLAG3");  // world counter 3, not a flag
  EXPECT_EQ(TheWorld.Info.WorldParams[3], 1);
  EXPECT_EQ(FindFlag("FLAG3"), -1);
  Set("LOCAL7 -9");
  EXPECT_EQ(TheWorld.Board.Info.LocalCounters[7], -9);
  Set("OBJ5 4");
  EXPECT_EQ(TheWorld.Board.Stats[1].Leader, 4);
  Set("OBJ9 255");
  EXPECT_EQ(TheWorld.Board.Stats[1].ObjCounter9, 255);
  EXPECT_EQ(Value("OBJ9"), -1);  // a byte counter reads as signed
  Set("ENERGIZED 70000");
  EXPECT_EQ(TheWorld.Info.EnergizerTicks, 4464);
  EXPECT_GE(Log().sidebar_refreshes, 4);
}

TEST_F(CounterTest, ArrayKeepsTheInterpreterBit) {
  array_ = 0x80;
  Set("ARRAY 130");
  EXPECT_EQ(TheWorld.Board.Stats[1].ScriptFlags, 0x82);
  Set("ARRAY");
  EXPECT_EQ(TheWorld.Board.Stats[1].ScriptFlags, 0x81);
  Set("ARRAY -1");  // taken as 0..127
  EXPECT_EQ(TheWorld.Board.Stats[1].ScriptFlags, 0xFF);
  Run(CounterOp::kClear, "ARRAY");
  EXPECT_EQ(TheWorld.Board.Stats[1].ScriptFlags, 0x80);

  array_ = 0x80 | 127;
  EXPECT_TRUE(Run(CounterOp::kGive, "ARRAY 1"));
  EXPECT_EQ(TheWorld.Board.Stats[1].ScriptFlags, 0x80);
  array_ = 0x80 | 2;
  EXPECT_FALSE(Run(CounterOp::kTake, "ARRAY 3"));
  EXPECT_EQ(TheWorld.Board.Stats[1].ScriptFlags, 0x82);
  EXPECT_EQ(Value("ARRAY"), 2);
}

TEST_F(CounterTest, UnknownNamesAreFlagsOrFaults) {
  Set("X 5");
  EXPECT_EQ(Log().flashes, std::vector<std::string>{"ERR:Unknown counter X"});
  EXPECT_EQ(FindFlag("X"), -1);

  Set("X");
  EXPECT_EQ(FindFlag("X"), 1);
  Run(CounterOp::kClear, "OTHER");  // not set: nothing changes
  EXPECT_EQ(FindFlag("X"), 1);
  Run(CounterOp::kClear, "X");
  EXPECT_EQ(FindFlag("X"), -1);

  Log().flashes.clear();
  EXPECT_TRUE(Run(CounterOp::kGive, "NOSUCH 2"));
  EXPECT_EQ(Log().flashes, std::vector<std::string>{"ERR:Unknown counter NOSUCH"});
}

TEST_F(CounterTest, GiveAndTakeFailBelowZero) {
  struct Case {
    CounterOp op;
    const char* args;
    std::int16_t gems_before;
    bool ok;
    std::int16_t gems_after;
  };
  const Case cases[] = {
      {CounterOp::kGive, "GEMS", 0, true, 1},
      {CounterOp::kGive, "GEMS 10", 5, true, 15},
      {CounterOp::kGive, "GEMS -3", 5, true, 2},
      {CounterOp::kTake, "GEMS", 0, false, 0},
      {CounterOp::kTake, "GEMS 5 TOOPOOR", 3, false, 3},
      {CounterOp::kTake, "GEMS 5 TOOPOOR", 7, true, 2},
      {CounterOp::kGive, "GEMS 1", 32767, false, 32767},  // the sum wraps
      {CounterOp::kTake, "GEMS -32768", 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    TheWorld.Info.Gems = c.gems_before;
    EXPECT_EQ(Run(c.op, c.args), c.ok);
    EXPECT_EQ(TheWorld.Info.Gems, c.gems_after);
  }
  // A missing amount leaves the next word for what follows.
  TheWorld.Info.Gems = 0;
  EXPECT_FALSE(Run(CounterOp::kTake, "GEMS TOOPOOR"));
  ScriptReadWord(1, Cursor());
  EXPECT_EQ(ScriptRun.CurrentWord.Str(), "TOOPOOR");
}

TEST_F(CounterTest, ByteCountersWrapThroughTheMarker) {
  Set("BLUEKEY 127");
  EXPECT_TRUE(Run(CounterOp::kGive, "BLUEKEY 1"));
  EXPECT_EQ(TheWorld.Info.Keys[1], 128);
  EXPECT_EQ(Value("BLUEKEY"), NoValue);
  EXPECT_FALSE(Run(CounterOp::kGive, "BLUEKEY 1"));  // -128 + 1 is below 0
  Set("REDKEY 2");
  EXPECT_FALSE(Run(CounterOp::kTake, "REDKEY 3"));
  EXPECT_EQ(TheWorld.Info.Keys[4], 2);
}

TEST_F(CounterTest, TickSpeedReadsBackWhatWasSet) {
  Set("TICKSPEED 1");
  EXPECT_EQ(Play.TickSpeed, 0);
  EXPECT_EQ(Play.TickDuration, 0);
  EXPECT_EQ(Value("TICKSPEED"), 1);
  Set("TICKSPEED 5");
  EXPECT_EQ(Play.TickSpeed, 4);
  EXPECT_EQ(Play.TickDuration, 8);
  EXPECT_TRUE(Run(CounterOp::kGive, "TICKSPEED 2"));
  EXPECT_EQ(Play.TickSpeed, 6);
  EXPECT_EQ(Play.TickDuration, 12);
  Run(CounterOp::kClear, "TICKSPEED");
  EXPECT_EQ(Play.TickDuration, 0);
}

// Counter names are matched by their stored length first: a name of the full
// 20 characters matches also when its stored length says more (read as 20),
// and neither a shorter nor a longer name matches it.
TEST_F(CounterTest, NamesOfTheFullLengthMatchOnlyThemselves) {
  const std::string full = "ABCDEFGHIJKLMNOPQRST";
  for (const int stored_length : {20, 21, 255}) {
    SCOPED_TRACE(stored_length);
    IniNames.LocalCounterNames[2] = full;
    IniNames.LocalCounterNames[2].Len = static_cast<std::uint8_t>(stored_length);
    IniNames.ObjectCounterNames[8] = full;  // a byte counter, found first
    IniNames.ObjectCounterNames[8].Len = static_cast<std::uint8_t>(stored_length);
    TheWorld.Board.Info.LocalCounters[2] = 0;
    Set(full + " 9");
    EXPECT_EQ(TheWorld.Board.Info.LocalCounters[2], 0);
    EXPECT_EQ(TheWorld.Board.Stats[1].ObjCounter8, 9);
    EXPECT_EQ(Value(full), 9);
    EXPECT_EQ(Value(full.substr(0, 19)), NoValue);
    EXPECT_EQ(Value(full + "U"), NoValue);
    IniNames.ObjectCounterNames[8] = "OBJ8";
    Set(full + " 7");
    EXPECT_EQ(TheWorld.Board.Info.LocalCounters[2], 7);
    EXPECT_EQ(Value(full), 7);
  }
  IniNames.LocalCounterNames[2] = "LOCAL2";
}

// #GIVE and #TAKE redraw the board for ISDARK and WICK, whichever counter
// class the name reached, also when the world names WICK like SCORE (the word
// counter found first) or like a byte counter.
TEST_F(CounterTest, GivesAndTakesRedrawForTheirNames) {
  struct Case {
    const char* wick_name;  // the world's name of the torch counter
    CounterOp op;
    const char* args;
    bool redrawn;
  };
  const Case cases[] = {
      {"WICK", CounterOp::kGive, "WICK 1", true},     {"WICK", CounterOp::kTake, "WICK 1", true},
      {"WICK", CounterOp::kGive, "ISDARK 1", true},   {"WICK", CounterOp::kGive, "SCORE 1", false},
      {"WICK", CounterOp::kGive, "LOCAL1 1", false},  {"WICK", CounterOp::kGive, "NOSUCH 1", false},
      {"SCORE", CounterOp::kGive, "SCORE 1", true},   {"SCORE", CounterOp::kTake, "SCORE 1", true},
      {"REDKEY", CounterOp::kGive, "REDKEY 1", true}, {"LOCAL1", CounterOp::kGive, "LOCAL1 1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wick_name) + " / " + c.args);
    IniNames.BuiltinKeys[kNameWick] = c.wick_name;
    TheWorld.Info.Score = 5;
    TheWorld.Info.TorchTicks = 5;
    MarkScreen();
    Run(c.op, c.args);
    EXPECT_EQ(PlayfieldRedrawn(), c.redrawn);
  }
  IniNames.BuiltinKeys[kNameWick] = "WICK";
}

TEST_F(CounterTest, WritesRedrawWhatTheyChange) {
  Set("ISDARK 1");
  EXPECT_EQ(TheWorld.Board.Info.IsDark, 1);
  EXPECT_TRUE(PlayfieldRedrawn());
  MarkScreen();
  Run(CounterOp::kClear, "WICK");
  EXPECT_TRUE(PlayfieldRedrawn());
  MarkScreen();
  {
    // The key speed goes to the platform's key repeat at once; a level past
    // the keyboard's range is kept but leaves the repeat alone.
    testing::FakePlatform platform;
    SetCurrentPlatform(&platform);
    Set("KEYSPEED 0");
    Set("KEYSPEED 3");
    SetCurrentPlatform(nullptr);
    EXPECT_EQ(TheWorld.Info.KeySpeed, 3);
    EXPECT_EQ(platform.key_repeat, (std::vector<std::pair<int, int>>{{500, 58}}));
  }
  EXPECT_FALSE(PlayfieldRedrawn());  // the key speed draws nothing
  const int refreshes = Log().sidebar_refreshes;
  EXPECT_TRUE(Run(CounterOp::kGive, "GREENKEY"));  // every successful give refreshes
  EXPECT_EQ(Log().sidebar_refreshes, refreshes + 1);
  Set("MOUSEX 5");  // nothing to write
  EXPECT_EQ(ScriptRun.ScriptMouseX, 0);
}

TEST_F(CounterTest, ReadOnlyCountersAndValueFunctions) {
  Object("");
  TheWorld.Info.CurrentBoard = 7;
  ScriptRun.ScriptMouseY = -1;
  EXPECT_EQ(Value("PLAYERX"), 30);
  EXPECT_EQ(Value("PLAYERY"), 12);
  EXPECT_EQ(Value("THISX"), 10);
  EXPECT_EQ(Value("BOARDID"), 7);
  EXPECT_EQ(Value("MOUSEY"), -1);
  ScriptRun.ScriptMouseY = 0;
  Set("THISX 3");  // read-only: a flag operation
  EXPECT_EQ(TheWorld.Board.Stats[1].X, 10);

  for (int i = 0; i < 100; ++i) {
    Object("6 1");
    const std::int16_t die = ValueOfName(1, Cursor(), "RANDOM");
    ASSERT_GE(die, 1);
    ASSERT_LE(die, 6);
  }
  Object("6\r");
  EXPECT_EQ(ValueOfName(1, Cursor(), "RANDOM"), NoValue);
}

TEST_F(CounterTest, WorldNamesFromTheParameterFile) {
  LoadWorldParametersFromText(
      "COUNTER.RANDOM=\"Dice\"\r\nWORLD.COUNTER=\"coins\"\r\nWORLD.FLAG=\"local1\"\r\n"
      "COUNTER.BLUEKEY=\"blue key\"\r\n");
  Object("1 6");
  const std::int16_t die = ValueOfName(1, Cursor(), "DICE");
  EXPECT_TRUE(die >= 1 && die <= 6);
  Object("1 6");
  EXPECT_EQ(ValueOfName(1, Cursor(), "RANDOM"), NoValue);  // no longer a name

  Set("COINS 9");
  EXPECT_EQ(TheWorld.Info.WorldParams[1], 9);
  Set("LOCAL1 4");  // the world counter hides the local counter
  EXPECT_EQ(TheWorld.Info.WorldParams[2], 4);
  EXPECT_EQ(TheWorld.Board.Info.LocalCounters[1], 0);
  Set("BLUEKEY 2");
  EXPECT_EQ(TheWorld.Info.Keys[1], 2);
  EXPECT_EQ(FindFlag("FLAG1"), -1);
  Set("FLAG1");  // FLAG1 is no longer a counter name
  EXPECT_EQ(FindFlag("FLAG1"), 1);
}

}  // namespace
}  // namespace yrk
