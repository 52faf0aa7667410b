/*
 * Feeds configuration text to the world settings loader and checks what ends up in WorldSettings
 * and ElementDefs, the two global tables that the loader changes. The fixture puts both back to
 * their defaults before a test and again before each text, so what a test sees comes from the last
 * text alone. The cases go from single values through setting, palette and element lines to a real
 * file, which the loader of game texts reads as well. Much of what is checked is what a bad or
 * unknown line leaves untouched.
 */
#include "elements/world_config.h"
#include "frame/engine_reset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "elements/creatures.h"
#include "world/element_defs.h"
#include "world/game_texts.h"

namespace yrk {
namespace {

class WorldConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    ResetWorldSettings();
  }
  // The reset comes first because the loader only changes what its text names. Without it, a
  // second Apply in the same test would build on the first.
  void Apply(const std::string& text) {
    ResetWorldSettings();
    ApplyWorldConfigFromText(text);
  }
};

// Returns a copy, so a row saved as the default stays as it was when a later Apply changes the
// table.
ElementDef Row(ElementId id) { return ElementDefs[id]; }

// Setting numbers run from 1 to 22, and the numbers on either side give "_nil". A value is a
// colour name or a whole number that fits 16 bits with its sign; everything else is 0, so 40000
// does not wrap around. Names match in capitals only here, which is why "red" gives 0.
TEST_F(WorldConfig, SettingKeysAndValueConversion) {
  EXPECT_EQ(SettingKeyName(1), "OTHER.ALTCHAR");
  EXPECT_EQ(SettingKeyName(13), "THEME.BG.SIDEBAR");
  EXPECT_EQ(SettingKeyName(22), "OTHER.FLAGLENGTH");
  EXPECT_EQ(SettingKeyName(0), "_nil");
  EXPECT_EQ(SettingKeyName(23), "_nil");
  const std::pair<const char*, int> values[] = {
      {"RED", 12},   {"12", 12},   {"GREY", 7},  {"TRUE", 0},     {"-5", -5},     {"300", 300},
      {"", 0},       {"5A", 0},    {"--1", 0},   {"32767", 32767}, {"-32768", -32768}, {"40000", 0},
      {"99999999999999999999", 0}, {"red", 0},
  };
  for (const auto& [text, value] : values) EXPECT_EQ(ConfigValue(text), value) << text;
}

// A line is put in capitals and loses its blanks before it is used, so "other.maxstats = 20" and
// "dkred" work, although ConfigValue alone wants capitals. Settings that no line names keep their
// defaults, here 1 for kAltChar and 20 for kFlagLength.
TEST_F(WorldConfig, SettingLines) {
  Apply("OTHER.OUCHDAMAGE=RED\n"
        "other.maxstats = 20\n"
        "THEME.BG.SIDEBAR=dkred\n"
        "THEME.BLINKING=1\n"
        "OTHER.STARTBOARD=3\n"
        "OTHER.TORCHSIZE=-7x\n"      // letters, digits and '-' are kept: "-7X" is no number
        "OTHER.NOSUCHKEY=5\n"
        "OTHER.GRACEPERIOD\n");      // no value: 0
  EXPECT_EQ(WorldSettings[kOuchDamage], 12);
  EXPECT_EQ(WorldSettings[kMaxStatsSetting], 20);
  EXPECT_EQ(WorldSettings[kThemeBgSidebar], 4);
  EXPECT_EQ(WorldSettings[kThemeBlinking], 1);
  EXPECT_EQ(WorldSettings[kStartBoard], 3);
  EXPECT_EQ(WorldSettings[kTorchSize], 0);
  EXPECT_EQ(WorldSettings[kGracePeriod], 0);
  EXPECT_EQ(WorldSettings[kAltChar], 1);
  EXPECT_EQ(WorldSettings[kFlagLength], 20);

  // Values out of range are brought to the nearest limit: 1000 stats become 255, and a flag length
  // of 0 becomes 1, while 500 becomes 210. The start board keeps its -1.
  Apply("OTHER.STARTBOARD=-1\nOTHER.MAXSTATS=1000\nOTHER.FLAGLENGTH=0\n");
  EXPECT_EQ(WorldSettings[kStartBoard], -1);
  EXPECT_EQ(WorldSettings[kMaxStatsSetting], 255);
  EXPECT_EQ(WorldSettings[kFlagLength], 1);
  Apply("OTHER.FLAGLENGTH=500\n");
  EXPECT_EQ(WorldSettings[kFlagLength], 210);
}

// With 5 as the world's own board and 10 as the highest, a configured board from 0 to 10 replaces
// the 5. Board 11 and board -2 are out of range and leave it, and a save keeps its own board
// whatever the file says.
TEST_F(WorldConfig, StartBoardAppliesToWorldsNotSaves) {
  struct Case {
    const char* text;
    bool is_save;
    int expected;
  };
  const Case cases[] = {
      {"", false, 5},
      {"OTHER.STARTBOARD=3\n", false, 3},
      {"OTHER.STARTBOARD=3\n", true, 5},
      {"OTHER.STARTBOARD=0\n", false, 0},
      {"OTHER.STARTBOARD=10\n", false, 10},
      {"OTHER.STARTBOARD=11\n", false, 5},
      {"OTHER.STARTBOARD=-2\n", false, 5},
  };
  for (const Case& c : cases) {
    Apply(c.text);
    EXPECT_EQ(StartBoardFromConfig(5, 10, c.is_save), c.expected) << c.text << c.is_save;
  }
}

TEST_F(WorldConfig, PaletteLines) {
  // A colour takes three settings in a row, one per component, so colour 9 starts 27 places after
  // the base and colour 12 starts 36 after it.
  const int blue = kPaletteBase + 3 * 9;
  const int red = kPaletteBase + 3 * 12;
  const int black = kPaletteBase;
  std::int16_t blue_green = WorldSettings[blue + 1];
  // An empty component keeps its old value, so blue changes in its first and third only.
  // Characters that are not digits drop out, which makes "1x0" a 10, and the 4 and 5 after red's
  // third component are ignored. A colour may also be given by number, and PAL.0 with one value
  // sets just the first component.
  Apply("PAL.BLUE=0,,63\n"
        "pal.red = 1x0, 2 ,3,4,5\n"
        "PAL.0=7\n"
        "PAL.NOCOLOUR=1,2,3\n");
  EXPECT_EQ(WorldSettings[blue], 0);
  EXPECT_EQ(WorldSettings[blue + 1], blue_green);
  EXPECT_EQ(WorldSettings[blue + 2], 63);
  EXPECT_EQ(WorldSettings[red], 10);
  EXPECT_EQ(WorldSettings[red + 1], 2);
  EXPECT_EQ(WorldSettings[red + 2], 3);
  EXPECT_EQ(WorldSettings[black], 7);
  EXPECT_EQ(WorldSettings[black + 1], 0);
  // Nothing past the third component of red leaked into the next colour.
  EXPECT_EQ(WorldSettings[red + 3], 42 + 21);
}

TEST_F(WorldConfig, ElementLines) {
  // The empty text loads the plain defaults, which are then copied for comparison.
  Apply("");
  const ElementDef line_default = Row(LINE);
  const ElementDef player_default = Row(PLAYER);
  const ElementDef slime_default = Row(SLIME);
  const ElementDef key_default = Row(KEY);
  // LINE starts with a draw procedure and a blank glyph. Giving it a CHAR has to switch the
  // procedure off, or the glyph would not be used; PLAYER keeps its procedure in spite of its CHAR
  // line.
  ASSERT_EQ(line_default.glyph, ' ');
  ASSERT_TRUE(line_default.hasDrawProc);
  Apply("boulder.char = 233\n"
        "LINE.CHAR=196\n"
        "PLAYER.CHAR=1\n"
        "GEM.FG=RED\n"
        "GEM.BG=1\n"
        "LION.CYCLE=-3\n"
        "LION.PARAM1=300\n"
        "AMMO.SCOREVALUE=-20\n"
        "TIGER.WALKABLE=TRUE\n"
        "TIGER.DESTRUCTIBLE=YES\n"
        "KEY.MSG.TOUCH1=\"ignored here\"\n"
        "NOSUCH.CHAR=65\n"
        "SLIME.CHAR=\n"
        "SLIME.NOSUCHPROPERTY=1\n");
  EXPECT_EQ(Row(BOULDER).glyph, 233);
  EXPECT_EQ(Row(LINE).glyph, 196);
  EXPECT_FALSE(Row(LINE).hasDrawProc);
  EXPECT_EQ(Row(LINE).drawProc, DrawNone);
  EXPECT_TRUE(Row(PLAYER).hasDrawProc);
  EXPECT_EQ(Row(PLAYER).drawProc, player_default.drawProc);
  // The foreground is the low part of the colour and the background counts 16 times: RED is 12, so
  // 12 + 16 gives 28.
  EXPECT_EQ(Row(GEM).colour, 12 + 16 * 1);
  EXPECT_EQ(Row(LION).cycle, -3);
  // The parameter is stored in 8 bits, so 300 becomes 44.
  EXPECT_EQ(Row(LION).param1, 300 & 0xFF);
  EXPECT_EQ(Row(AMMO).scoreValue, -20);
  EXPECT_TRUE(Row(TIGER).walkable);
  // Only TRUE turns a flag on; YES counts as false.
  EXPECT_FALSE(Row(TIGER).destructible);
  // Lines with no value or an unknown property change nothing; a text line
  // reads here as KEY with the property MSGTOUCH1, which matches nothing.
  EXPECT_EQ(Row(KEY).glyph, key_default.glyph);
  EXPECT_EQ(Row(KEY).colour, key_default.colour);
  EXPECT_EQ(Row(KEY).param1, key_default.param1);
  EXPECT_EQ(Row(SLIME).glyph, slime_default.glyph);
  EXPECT_EQ(Row(SLIME).cycle, slime_default.cycle);
}

// PUSHABLE sets the flag and also replaces the touch procedure: TouchPushable for TRUE, TouchNone
// for another word. AMMO is pushable by default already, so for its line the procedure is the part
// that matters.
TEST_F(WorldConfig, PushableSwapsTouchProcedure) {
  Apply("");
  const ElementTouchProc push = TouchPushable;
  const ElementDef ammo_default = Row(AMMO);
  ASSERT_EQ(Row(BOULDER).touchProc, push);
  Apply("AMMO.PUSHABLE=TRUE\nBOULDER.PUSHABLE=FALSE\nGEM.PUSHABLE=no\n");
  EXPECT_TRUE(Row(AMMO).pushable);
  EXPECT_EQ(Row(AMMO).touchProc, push);
  EXPECT_FALSE(Row(BOULDER).pushable);
  EXPECT_EQ(Row(BOULDER).touchProc, TouchNone);
  EXPECT_FALSE(Row(GEM).pushable);
  EXPECT_EQ(Row(GEM).touchProc, TouchNone);
  // A new load starts again from the defaults.
  Apply("");
  EXPECT_EQ(Row(AMMO).touchProc, ammo_default.touchProc);
  EXPECT_TRUE(Row(AMMO).pushable);
  EXPECT_EQ(Row(BOULDER).touchProc, push);
}

// The first of the 65 newlines ends the setting line, so 64 empty lines follow and ALTCHAR is
// still read. The count is not reset by that line: the single empty line after it is the 65th, and
// TORCHSIZE keeps its default of 50.
TEST_F(WorldConfig, StopsAtSixtyFifthEmptyLine) {
  Apply("OTHER.OUCHDAMAGE=5" + std::string(65, '\n') + "OTHER.ALTCHAR=2\n" + std::string(1, '\n') +
        "OTHER.TORCHSIZE=9\n");
  EXPECT_EQ(WorldSettings[kOuchDamage], 5);
  EXPECT_EQ(WorldSettings[kAltChar], 2);
  EXPECT_EQ(WorldSettings[kTorchSize], 50);
}

TEST_F(WorldConfig, BothPassesShareOneFile) {
  auto path = std::filesystem::temp_directory_path() / ("yrk_world_" + std::to_string(::getpid()) + ".cfg");
  {
    // The inner block closes the stream, so the file is complete before it is read. Binary mode
    // keeps the line ends as written, and the process number in the name keeps parallel runs
    // apart.
    std::ofstream out(path, std::ios::binary);
    out << "# a world\r\nOTHER.OUCHDAMAGE=3\r\nKEY.MSG.TOUCH1=\"Found the \"\r\nBOMB.CHAR=11\r\n";
  }
  EXPECT_TRUE(IsFileThere(path.string()));
  ApplyWorldConfig(path.string());
  // Both loaders read the same file and each passes over the lines of the other. The blank inside
  // the quotes of the text must survive.
  LoadGameTexts(path.string());
  EXPECT_EQ(WorldSettings[kOuchDamage], 3);
  EXPECT_EQ(Row(BOMB).glyph, 11);
  EXPECT_EQ(GameText(GameTextId::KeyMsgTouch1), "Found the ");
  std::filesystem::remove(path);
  EXPECT_FALSE(IsFileThere(path.string()));
  EXPECT_FALSE(IsFileThere(""));
  ResetWorldSettings();
  // A file that is gone is no error: the settings stay at their defaults.
  ApplyWorldConfig(path.string());
  EXPECT_EQ(WorldSettings[kOuchDamage], 10);
}

}  // namespace
}  // namespace yrk
