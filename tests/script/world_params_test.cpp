/*
 * Turns settings text into the names held in IniNames, and colour words into numbers, and checks
 * both. Most tests load a literal and then read IniNames directly. That state is global, but a
 * load first puts the defaults back, so names from an earlier test do not leak into the next one.
 * The colour tests at the end also depend on it: with a stat given, a word is looked up among the
 * counters, whose names come from the last load and whose values come from TheWorld.
 */
#include "world/world_params.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "frame/engine_reset.h"
#include "script/counters.h"
#include "world/model.h"

namespace yrk {
namespace {

// One marker character, so a binding that was never set differs from one set to an empty string.
const std::string kUnset(1, kUnsetBinding);

TEST(KeyNameLetters, KeepsUpperCasedLettersAndDigits) {
  EXPECT_EQ(KeyNameLetters("Key-a 1!"), "KEYA1");
  // The byte 0x82 is dropped, not upper-cased into some letter.
  EXPECT_EQ(KeyNameLetters("\x82z_9"), "Z9");
  EXPECT_EQ(KeyNameLetters(""), "");
}

TEST(WorldParams, DefaultsAndKeyNames) {
  LoadWorldParametersFromText("");
  EXPECT_EQ(IniNames.BuiltinNames[kNameEnter], "ENTER");
  EXPECT_EQ(IniNames.BuiltinNames[kNameRandom], "RANDOM");
  EXPECT_EQ(IniNames.BuiltinNames[kNameThisY], "THISY");
  EXPECT_EQ(IniNames.WorldParamNames[1], "FLAG1");
  EXPECT_EQ(IniNames.WorldParamNames[64], "FLAG64");
  EXPECT_EQ(IniNames.LocalCounterNames[7], "LOCAL7");
  EXPECT_EQ(IniNames.ObjectCounterNames[9], "OBJ9");
  EXPECT_EQ(IniNames.InputTerminal, "_nil");
  EXPECT_EQ(IniNames.InputBindingCount, 0);
  for (int n = 1; n <= kMaxInputBindings; ++n) {
    EXPECT_EQ(IniNames.InputBindings[n].KeyBind, kUnset);
    EXPECT_EQ(IniNames.InputBindings[n].Label, kUnset);
    EXPECT_EQ(IniNames.InputBindings[n].SidebarRow, kUnset);
  }
  // Keys are numbered in one run, three per input binding: binding 8 starts at 21 + 7 * 3 = 42, so
  // its sidebar row is 44. Numbers outside 1..62 give "_nil".
  const std::pair<int, const char*> keys[] = {
      {1, "OOP.MSG.ENTER"},        {2, "COUNTER.RANDOM"},     {19, "COUNTER.THISY"},
      {20, "INPUT.TERMINAL"},      {21, "INPUT.1.KEYBIND"},   {22, "INPUT.1.LABEL"},
      {23, "INPUT.1.SIDEBAR.ROW"}, {44, "INPUT.8.SIDEBAR.ROW"}, {45, "FLAG.BOARD.1"},
      {51, "FLAG.BOARD.7"},        {52, "FLAG.OBJ.1"},        {60, "FLAG.OBJ.9"},
      {61, "WORLD.FLAG"},          {62, "WORLD.COUNTER"},     {0, "_nil"},
      {63, "_nil"},
  };
  for (const auto& [n, key] : keys) EXPECT_EQ(IniKeyName(n), key) << n;
}

TEST(WorldParams, RenamesCountersAndTerminal) {
  // WORLD.COUNTER and WORLD.FLAG fill one shared sequence of slots. A value with no letters or
  // digits takes no slot, so "coins", "level" and "gold bars" land in 1, 2 and 3.
  LoadWorldParametersFromText(
      "COUNTER.RANDOM=\"Dice\"\n"
      "oop.msg.enter = \"Arrive\"\r\n"
      "WORLD.COUNTER=\"coins\"\n"
      "# WORLD.COUNTER=\"comment\"\n"
      "WORLD.FLAG=\"level\"\n"
      "WORLD.FLAG=\"\"\n"
      "WORLD.FLAG=\"#!?\"\n"
      "WORLD.COUNTER=\"gold bars\"\n"
      "input.terminal=\"Console 1\"\n"
      "FLAG.BOARD.2=\"Board-Count\"\n"
      "FLAG.OBJ.9=\"hits\"\n"
      "FLAG.OBJ.9=\"\"\n"
      "COUNTER.WICK=\"\"\n"
      "COUNTER.WHITEKEY=\"A name longer than twenty\"\n");
  // Built-in names are kept as written; the script side normalises them.
  EXPECT_EQ(IniNames.BuiltinNames[kNameRandom], "Dice");
  EXPECT_EQ(IniNames.BuiltinNames[kNameEnter], "Arrive");
  EXPECT_EQ(IniNames.BuiltinNames[kNameWick], "");
  // Cut to 20 characters.
  EXPECT_EQ(IniNames.BuiltinNames[kNameWhiteKey], "A name longer than t");
  EXPECT_EQ(IniNames.WorldParamNames[1], "COINS");
  EXPECT_EQ(IniNames.WorldParamNames[2], "LEVEL");
  EXPECT_EQ(IniNames.WorldParamNames[3], "GOLDBARS");
  EXPECT_EQ(IniNames.WorldParamNames[4], "FLAG4");
  EXPECT_EQ(IniNames.InputTerminal, "CONSOLE1");
  EXPECT_EQ(IniNames.LocalCounterNames[2], "BOARDCOUNT");
  EXPECT_EQ(IniNames.LocalCounterNames[1], "LOCAL1");
  // The later empty value leaves HITS in place, whereas an empty built-in name, as for
  // COUNTER.WICK, is stored.
  EXPECT_EQ(IniNames.ObjectCounterNames[9], "HITS");
  EXPECT_EQ(IniNames.InputBindingCount, 0);

  // A reload resets, and the world counter sequence starts again at 1.
  LoadWorldParametersFromText("WORLD.FLAG=\"again\"\n");
  EXPECT_EQ(IniNames.WorldParamNames[1], "AGAIN");
  EXPECT_EQ(IniNames.WorldParamNames[2], "FLAG2");
  EXPECT_EQ(IniNames.BuiltinNames[kNameRandom], "RANDOM");
  EXPECT_EQ(IniNames.InputTerminal, "_nil");
}

TEST(WorldParams, MoreThanSixtyFourWorldNamesAreIgnored) {
  std::string text;
  // Names C65 to C70 find no slot left and must not overwrite the last one.
  for (int i = 1; i <= 70; ++i) text += "WORLD.COUNTER=\"C" + std::to_string(i) + "\"\n";
  LoadWorldParametersFromText(text);
  EXPECT_EQ(IniNames.WorldParamNames[1], "C1");
  EXPECT_EQ(IniNames.WorldParamNames[64], "C64");
}

TEST(WorldParams, InputBindingsSetTheCount) {
  LoadWorldParametersFromText("INPUT.3.LABEL=\"Jump\"\n");
  // The count is the highest binding number seen, not how many were set: one line for binding 3
  // gives 3.
  EXPECT_EQ(IniNames.InputBindingCount, 3);
  EXPECT_EQ(IniNames.InputBindings[3].Label, "Jump");
  EXPECT_EQ(IniNames.InputBindings[3].KeyBind, kUnset);
  EXPECT_EQ(IniNames.InputBindings[1].Label, kUnset);
  EXPECT_EQ(IniNames.InputBindings[2].KeyBind, kUnset);

  LoadWorldParametersFromText(
      "INPUT.2.KEYBIND=\"j\"\nINPUT.2.SIDEBAR.ROW=\"18\"\nINPUT.1.LABEL=\"\"\nINPUT.9.LABEL=\"none\"\n");
  // Binding 1 coming after 2 does not lower the count, and INPUT.9 lies past the last binding, 8,
  // so it does not raise it.
  EXPECT_EQ(IniNames.InputBindingCount, 2);
  EXPECT_EQ(IniNames.InputBindings[2].KeyBind, "j");
  EXPECT_EQ(IniNames.InputBindings[2].SidebarRow, "18");
  EXPECT_EQ(IniNames.InputBindings[1].Label, "");
}

TEST(WorldParams, GarbageLinesChangeNothingHarmful) {
  // The explicit length 8 is needed because that literal starts with a NUL, which would otherwise
  // end the string at once.
  std::string text = std::string(1000, 'A') + "\n" + "=\"\"\n" + "\"\"\"\n" + std::string(300, '"') + "\n" +
                     std::string("\0\xff\x01=\"x\"\n", 8) + "COUNTER.RANDOM\n";
  LoadWorldParametersFromText(text);
  // A key with no quote at all has the empty value.
  EXPECT_EQ(IniNames.BuiltinNames[kNameRandom], "");
  EXPECT_EQ(IniNames.WorldParamNames[1], "FLAG1");
}

TEST(WorldParams, ReadsFileAndToleratesMissingOne) {
  // The process id keeps test processes running side by side from sharing a file.
  auto path = std::filesystem::temp_directory_path() / ("yrk_params_" + std::to_string(::getpid()) + ".ini");
  {
    // The inner block closes the stream, so the text is flushed before it is loaded. Its last line
    // has no line end and must still count.
    std::ofstream out(path, std::ios::binary);
    out << "WORLD.COUNTER=\"coins\"\r\n\r\nINPUT.TERMINAL=\"pad\"";
  }
  LoadWorldParameters(path.string());
  EXPECT_EQ(IniNames.WorldParamNames[1], "COINS");
  EXPECT_EQ(IniNames.InputTerminal, "PAD");
  std::filesystem::remove(path);
  // With the file gone, the load still resets the names to their defaults.
  LoadWorldParameters(path.string());
  EXPECT_EQ(IniNames.WorldParamNames[1], "FLAG1");
  EXPECT_EQ(IniNames.InputTerminal, "_nil");
}

TEST(ColourNames, PlainForm) {
  // Words match exactly: lower case, a leading zero or trailing letters give no colour.
  const std::pair<const char*, int> cases[] = {
      {"BLACK", 0},   {"0", 0},       {"DKBLUE", 1}, {"BROWN", 6},  {"GRAY", 7},   {"GREY", 7},
      {"7", 7},       {"DKGRAY", 8},  {"DKGREY", 8}, {"BLUE", 9},   {"RED", 12},   {"12", 12},
      {"WHITE", 15},  {"15", 15},     {"grey", kNoColour}, {"16", kNoColour}, {"-1", kNoColour},
      {"07", kNoColour}, {"", kNoColour}, {"REDX", kNoColour},
  };
  for (const auto& [word, value] : cases) {
    EXPECT_EQ(ColourFromName(word), value) << word;
    // Stat -1 means the same as passing no stat.
    EXPECT_EQ(ColourFromName(word, -1), value) << word;
  }
}

// The stat form: a read-only counter gives any value, a byte counter 0..127,
// a word counter 0..255; a counter named like a colour wins over the colour.
TEST(ColourNames, StatFormConsultsCounters) {
  ResetEngine();
  LoadWorldParametersFromText("COUNTER.BLUEKEY=\"GREEN\"\r\n");
  TheWorld.Board.StatCount = 2;
  TheWorld.Info.CurrentBoard = 30;  // BOARDID
  TheWorld.Info.Keys[1] = 7;        // the blue key, named GREEN
  TheWorld.Info.Keys[3] = 100;      // CYANKEY
  TheWorld.Info.Keys[4] = 0xFD;     // REDKEY: -3 as a byte
  TheWorld.Info.Gems = 200;
  TheWorld.Info.Score = 300;
  // GEMS at 200 passes because it is a word counter, while SCORE at 300 exceeds 255. RED names no
  // counter here and falls back to colour 12.
  const std::pair<const char*, int> cases[] = {
      {"BOARDID", 30}, {"CYANKEY", 100}, {"REDKEY", kNoColour}, {"GEMS", 200},
      {"SCORE", kNoColour}, {"GREEN", 7}, {"RED", 12}, {"NOTHING", kNoColour},
  };
  for (const auto& [word, value] : cases) EXPECT_EQ(ColourFromName(word, 2), value) << word;
  // Without a stat no counter is consulted.
  EXPECT_EQ(ColourFromName("CYANKEY"), kNoColour);
  // The same word gave 7 above, from the renamed key counter.
  EXPECT_EQ(ColourFromName("GREEN"), 10);
}

}  // namespace
}  // namespace yrk
