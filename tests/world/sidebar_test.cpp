/*
 * Checks the sidebar, the message line and the sidebar prompts by running them against an
 * in-memory grid of character cells and reading back characters and colours. The fixture puts the
 * shared global state into a known default before each test, and a test then changes just the
 * settings its case needs. Prompts take their input from a key script played by a headless
 * platform. What stays on screen is read from the live cells, while what a prompt shows before it
 * returns is read from the platform's last frame.
 */
#include "board/sidebar.h"
#include "frame/engine_reset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/startup_options.h"
#include "input/input.h"
#include "platform/headless/headless_platform.h"
#include "script/script_hooks.h"
#include "sound/sound.h"
#include "support/board_fixture.h"
#include "support/engine_fixture.h"
#include "video/video.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/world_params.h"

namespace yrk {

namespace {

// Default theme: sidebar blue (1), TEXT1 15, TEXT2 14, ALT 0, ALT1 7, ALT2 3.
constexpr std::uint8_t kText1 = 0x1F;
// An attribute is background * 16 + foreground, so sidebar 1 with TEXT2 14 gives 0x1E.
constexpr std::uint8_t kText2 = 0x1E;
// Rows choose between the two caps by parity: odd rows use this one and even rows use ALT2, with
// one exception on the title screen.
constexpr std::uint8_t kCapOdd = 0x70;   // ALT on ALT1
constexpr std::uint8_t kCapEven = 0x30;  // ALT on ALT2

// Everything under test lives in globals, so a setting changed by one test would leak into the
// next unless SetUp puts it back.
class SidebarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
    // Cells start with character 0, not a space. Tests rely on this to tell a cell that was never
    // drawn from one that was drawn blank.
    ScreenCells().Cells.fill(Cell{});
    ResetWorldSettings();
    ResetGameTexts();
    ResetWorldParameters();
    testing::ResetBoardForArt();  // also rebuilds the element table
    TheWorld.Info = WorldInfo{};
    // The title sidebar shows "Untitled" for this world name; the title test depends on it.
    TheWorld.Info.Name = "Template";
    Session.StartupOptions = StartupOptionSet{};
    Session.DebugFlagCache = false;
    SoundQueue.SoundOn = true;
    ControlsStartup();
    Play.PlayerElement = PLAYER;
    // These two values enter expected results below: the message colours depend on TickSpeed, and
    // message times are divided by TickDuration + 1, here 9.
    Play.TickSpeed = 4;
    Play.TickDuration = 8;
    // An empty script still installs a platform, so tests that press no key have one too.
    UseKeys("");
  }
  // The fixture object owns the platform and is destroyed after TearDown, so the global pointer is
  // cleared first and cannot outlive it.
  void TearDown() override { SetCurrentPlatform(nullptr); }

  // Keys for the prompts; the run ends a little after the last one.
  void UseKeys(std::string_view script) { testing::UseKeyScript(platform_, script); }

  // Cells are stored row by row. The column is not range checked, so a run that passes the last
  // column would continue on the next row.
  static Cell At(int x, int y) { return ScreenCells().Cells[y * kScreenColumns + x]; }
  // Character 0 is kept as a '\0' inside the string, so comparing with spaces fails for cells that
  // were never drawn.
  static std::string Text(int x, int y, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>(At(x + i, y).Char);
    return text;
  }
  // Every cell of the run has this attribute.
  static bool Colour(int x, int y, int count, std::uint8_t attribute) {
    for (int i = 0; i < count; ++i) {
      if (At(x + i, y).Attr != attribute) return false;
    }
    return true;
  }

  // Kept as a member because tests read LastFrame() after a prompt has returned and its rows have
  // been cleared.
  std::unique_ptr<HeadlessPlatform> platform_;
};

// One horizontal run of cells that share a single attribute; text with two colours needs two
// entries.
struct Expect {
  int x, y;
  std::string text;
  std::uint8_t attribute;
};

// Colours are compared cell by cell and characters as a whole run. The checks do not stop at the
// first mismatch, so one failure reports every wrong cell. An entry with empty text checks
// nothing.
void CheckCells(const std::vector<Expect>& cells) {
  for (const Expect& e : cells) {
    std::string shown;
    for (std::size_t i = 0; i < e.text.size(); ++i) {
      const Cell cell = ScreenCells().Cells[e.y * kScreenColumns + e.x + static_cast<int>(i)];
      shown += static_cast<char>(cell.Char);
      EXPECT_EQ(cell.Attr, e.attribute) << "(" << e.x + static_cast<int>(i) << ", " << e.y << ")";
    }
    EXPECT_EQ(shown, e.text) << "at (" << e.x << ", " << e.y << ")";
  }
}

TEST_F(SidebarTest, PlaySidebarRowsAndColours) {
  SidebarDrawAll();
  const ElementDef& ammo = ElementDefs[AMMO];
  // In 0x11 the foreground equals the sidebar background, so the edge character is present but
  // blends in. Item glyphs keep the low four bits of their element's colour over background 1,
  // while the player's glyph keeps its full colour.
  CheckCells({
      {60, 10, "\xB3", 0x11},
      {61, 0, "    - - - - -      ", kText1},
      {62, 1, " Kelpo", 0x73},
      {68, 1, "YRK      ", 0x70},
      {64, 7, " Health:", kText2},
      {64, 12, "   Keys:", kText2},
      {62, 8, std::string(1, static_cast<char>(ammo.glyph)),
       static_cast<std::uint8_t>((ammo.colour & 0x0F) | 0x10)},
      {62, 10, std::string(1, static_cast<char>(ElementDefs[GEM].glyph)), 0x1C},
      {62, 12, std::string(1, static_cast<char>(ElementDefs[KEY].glyph)), kText1},
      {62, 7, std::string(1, static_cast<char>(ElementDefs[PLAYER].glyph)),
       ElementDefs[PLAYER].colour},
      {62, 14, " T ", kCapEven},
      {65, 14, " Torch", kText1},
      {62, 15, " B ", kCapOdd},
      {62, 16, " H ", kCapEven},
      {65, 16, " Help", kText1},
      {67, 18, "\x20\x18\x19\x1A\x1B", kCapEven},  // the label covers the sixth
      {72, 18, " Move", kText1},
      {61, 19, " Shift \x18\x19\x1A\x1B", kCapOdd},
      {72, 19, " Shoot", kText1},
      {62, 21, " S ", kCapOdd},
      {65, 21, " Save game", kText1},
      {62, 22, " P ", kCapEven},
      {65, 22, " Pause", kText1},
      {62, 23, " Q ", kCapOdd},
      {65, 23, " Quit", kText1},
  });
}

TEST_F(SidebarTest, ThemeAndLabelsComeFromTheWorld) {
  // Each theme slot gets a value different from its default, so a colour still taken from a
  // constant would show up. Row 14 is even and gives 5 * 16 + 15 = 0x5F; row 23 is odd and gives 2
  // * 16 + 15 = 0x2F.
  WorldSettings[kThemeBgSidebar] = 4;
  WorldSettings[kThemeFgText1] = 10;
  WorldSettings[kThemeFgText2] = 11;
  WorldSettings[kThemeFgAlt] = 15;
  WorldSettings[kThemeBgAlt1] = 2;
  WorldSettings[kThemeBgAlt2] = 5;
  GameTexts[static_cast<int>(GameTextId::CounterHealth)] = "  Life:";
  GameTexts[static_cast<int>(GameTextId::KeysTorchBind)] = "L";
  GameTexts[static_cast<int>(GameTextId::KeysTorchLabel)] = "Lamp";
  SidebarDrawAll();
  SidebarRefresh();
  CheckCells({
      {60, 3, "\xB3 ", 0x44},
      {64, 7, "  Life:", 0x4B},
      {72, 7, "100 ", 0x4B},
      {62, 14, " L ", 0x5F},
      {65, 14, " Lamp", 0x4A},
      {62, 23, " Q ", 0x2F},
  });
}

TEST_F(SidebarTest, TitleSidebarRowsAndSpeedScale) {
  // MONITOR as the player element selects the title sidebar. With TickSpeed 2 the speed marker
  // lands at 66 + 2 + 1 = 69.
  Play.PlayerElement = MONITOR;
  Play.TickSpeed = 2;
  SidebarDrawAll();
  CheckCells({
      {62, 7, " W ", kCapEven},  // the one cap on an odd row in ALT2
      {65, 7, " World:", kText2},
      {69, 8, "Untitled", kText1},
      {62, 11, " P ", kCapOdd},
      {65, 12, " Restore game", kText2},
      {62, 16, " A ", kCapEven},
      {65, 16, " License Info", kText1},
      {65, 17, " High Scores", kText2},
      {62, 21, " S ", kCapOdd},
      {66, 21, "Game speed:", kText2},
      {66, 23, "F....:....S", kText2},
      {69, 22, "\x1F", kText1},  // x + Play.TickSpeed + 1, steady
  });
  TheWorld.Info.Name = "Castle";
  SidebarDrawAll();
  // "Castle" is two characters shorter than "Untitled", so the two trailing spaces prove that a
  // redraw removes the old name.
  EXPECT_EQ(Text(69, 8, 8), "Castle  ");
}

TEST_F(SidebarTest, OtherPlayerElementDrawsOnlyTheBanner) {
  // An element that is neither PLAYER nor MONITOR gets no rows: the banner is drawn and the rest
  // is just the edge and blanks.
  Play.PlayerElement = OBJECT;
  SidebarDrawAll();
  EXPECT_EQ(Text(62, 1, 6), " Kelpo");
  EXPECT_EQ(Text(60, 7, 20), "\xB3                   ");
  EXPECT_EQ(Text(60, 23, 20), "\xB3                   ");
}

TEST_F(SidebarTest, EmptyLabelsSwitchRowsOff) {
  // Three kinds of text are emptied, a counter label, a key binding and the shoot message, because
  // each has to switch off its own row.
  GameTexts[static_cast<int>(GameTextId::CounterGems)] = "";
  GameTexts[static_cast<int>(GameTextId::KeysPauseBind)] = "";
  GameTexts[static_cast<int>(GameTextId::SidebarShootMsg)] = "";
  // A nonzero count, so a number that was still drawn could not go unnoticed. The refresh after
  // the full draw matters, since it is the step that writes the figures.
  TheWorld.Info.Gems = 77;
  SidebarDrawAll();
  SidebarRefresh();
  EXPECT_EQ(Text(60, 10, 20), "\xB3                   ") << "no label, glyph or number";
  EXPECT_EQ(Text(60, 22, 20), "\xB3                   ");
  EXPECT_EQ(Text(60, 19, 20), "\xB3                   ");
  EXPECT_EQ(Text(64, 11, 8), "  Score:") << "the other rows stay";
}

TEST_F(SidebarTest, AssistModeShowsProceedInsteadOfPause) {
  // Assist mode changes the label only; the key cap stays P.
  Session.StartupOptions.NeuromotorAssist = true;
  SidebarDrawAll();
  CheckCells({{62, 22, " P ", kCapEven}, {65, 22, " Proceed", kText1}});
}

TEST_F(SidebarTest, CustomBindingsOnTheirRows) {
  struct Binding {
    const char* key;
    const char* label;
    const char* row;
  };
  // Rows are given as text. "9" and "24" are accepted; "2" is too near the top, "25" is past the
  // last row, and "ten" and "1x" are not whole numbers. The cap shows the first letter of the
  // binding, so "Zap" becomes " Z ".
  const Binding bindings[] = {
      {"Zap", "Zap it", "9"}, {"X", "Far", "25"}, {"Y", "Bad", "ten"},
      {"W", "Top", "2"},      {"V", "Low", "24"}, {"U", "Mix", "1x"},
  };
  IniNames.InputBindingCount = 6;
  for (int i = 0; i < 6; ++i) {
    // Bindings are stored from index 1, hence the shift from the zero-based table.
    InputBinding& b = IniNames.InputBindings[static_cast<std::size_t>(i + 1)];
    b.KeyBind = bindings[i].key;
    b.Label = bindings[i].label;
    b.SidebarRow = bindings[i].row;
  }
  // Called without a full sidebar draw first, so every untouched row still holds character 0 and a
  // stray binding is easy to spot.
  SidebarDrawBindings();
  CheckCells({{62, 9, " Z ", kCapOdd}, {65, 9, " Zap it", kText1},
              {62, 24, " V ", kCapEven}, {65, 24, " Low", kText1}});
  for (int y = 0; y < kScreenRows; ++y) {
    if (y == 9 || y == 24) continue;
    EXPECT_EQ(Text(62, y, 3), std::string(3, '\0')) << "nothing drawn on row " << y;
  }
}

TEST_F(SidebarTest, RefreshFiguresAndClampsHealth) {
  WorldInfo& info = TheWorld.Info;
  // Refresh must write the clamped value back to the world, not merely display 0.
  info.Health = -5;
  info.Ammo = 12;
  info.Gems = 3;
  info.Score = 250;
  info.Torches = 2;
  TheWorld.Board.Info.TimeLimit = 100;
  // The row shows the time left: 100 - 30 = 70.
  info.BoardTimeSec = 30;
  ScreenWrite(72, 8, 0, "9999");  // an old longer value
  // Six characters wide, so the new figure "0" has to be followed by enough blanks to cover
  // columns 73 to 77.
  ScreenWrite(72, 7, 0, "-32768");  // the widest old value
  SidebarRefresh();
  EXPECT_EQ(info.Health, 0);
  CheckCells({
      {64, 6, "   Time:", kText2},
      {72, 6, "70 ", kText2},
      {72, 7, "0      ", kText2},  // no old digit is left behind
      {72, 8, "12  ", kText2},
      {72, 9, "2 ", kText2},
      {72, 10, "3 ", kText2},
      {72, 11, "250 ", kText2},
      {65, 15, " Be quiet", kText1},
  });
  // A limit of 0 means no time row at all: the label goes as well as the figure, leaving a blank
  // sidebar row.
  TheWorld.Board.Info.TimeLimit = 0;
  SoundQueue.SoundOn = false;
  SidebarRefresh();
  EXPECT_EQ(Text(60, 6, 20), "\xB3                   ");
  EXPECT_EQ(Text(65, 15, 9), " Be noisy");
}

// The sound key's label changes in place when sound is switched: a shorter
// label wipes what a longer one left, up to the end of the row.
TEST_F(SidebarTest, SoundLabelWipesTheLongerLabelItReplaces) {
  // " Noisy!" is two characters shorter than " Be quiet", so columns 72 and 73 must be blanked
  // when the second case replaces the first.
  LoadGameTextsFromText("KEYS.SOUND.LABEL.OFF=\"Noisy!\"\n");
  const struct {
    bool sound_on;
    std::string label;
  } cases[] = {
      {true, " Be quiet"},
      {false, " Noisy!"},
      {true, " Be quiet"},
  };
  for (const auto& c : cases) {
    SoundQueue.SoundOn = c.sound_on;
    SidebarRefresh();
    const int length = static_cast<int>(c.label.size());
    EXPECT_EQ(Text(65, 15, 15), c.label + std::string(15 - c.label.size(), ' ')) << "sound on " << c.sound_on;
    EXPECT_TRUE(Colour(65, 15, length, kText1));
    // A space in the text colour would pass the text check above; the attribute shows that the
    // rest of the row was truly restored.
    EXPECT_TRUE(Colour(65 + length, 15, 15 - length, 0x11)) << "blank as a fresh sidebar row";
  }
}

TEST_F(SidebarTest, RefreshDoesNothingOnTheTitleScreen) {
  Play.PlayerElement = MONITOR;
  // An out-of-range health doubles as a probe: if refresh ran on the title screen, it would be
  // clamped to 0.
  TheWorld.Info.Health = -5;
  SidebarRefresh();
  EXPECT_EQ(TheWorld.Info.Health, -5);
  EXPECT_EQ(At(72, 7).Char, 0);
}

TEST_F(SidebarTest, TorchBar) {
  const std::string lit = "\xB1";
  const std::string dim = "\xB0";
  struct Case {
    int ticks, duration;
    std::string bar;
  };
  // The four cells stand for i = 2 to 5, and a cell is lit when ticks * 5 / duration reaches its
  // i. At 200 of 200 the result is 5 and all are lit; at 39 of 200 it is 195 / 200 = 0 and none
  // are. Zero or negative ticks blank the bar instead of dimming it.
  const Case cases[] = {
      {200, 200, lit + lit + lit + lit},
      {80, 200, lit + dim + dim + dim},  // 80 * 5 / 200 = 2: only i = 2 lit
      {39, 200, dim + dim + dim + dim},  // still burning, no cell lit
      {0, 200, "    "},
      {-3, 200, "    "},
      {50, 0, dim + dim + dim + dim},  // no duration: an empty bar, no division
      {255, 1, lit + lit + lit + lit},
  };
  for (const Case& c : cases) {
    // The full burning time is read from the torch element's param2, so each case changes the
    // element table itself.
    ElementDefs[TORCH].param2 = static_cast<std::uint8_t>(c.duration);
    TheWorld.Info.TorchTicks = static_cast<std::int16_t>(c.ticks);
    SidebarRefresh();
    EXPECT_EQ(Text(75, 9, 4), c.bar) << c.ticks << " of " << c.duration;
    EXPECT_TRUE(Colour(75, 9, 4, static_cast<std::uint8_t>((ElementDefs[TORCH].colour & 0x0F) | 0x10)));
  }
}

TEST_F(SidebarTest, KeysRowWithAndWithoutKeyShapes) {
  // Indexed by key colour, with colours 1 to 7 shown in columns 72 to 78. A count of 0 shows a
  // space, 1 the key's glyph, 2 to 9 the digit, and 10 an asterisk so that it fits one cell.
  TheWorld.Info.Keys = {0, 3, 10, 1, 0, 9, 0, 1};
  const ElementDef& key = ElementDefs[KEY];
  for (bool shapes : {false, true}) {
    Session.StartupOptions.KeyShapes = shapes;
    SidebarRefresh();
    const auto glyph = [&](int colour) {
      // With key shapes each colour has its own character, such as 139 + 3 = 142 for colour 3.
      // Otherwise the element's glyph is moved on by param2 for each colour.
      return static_cast<char>(shapes ? 139 + colour : key.glyph + colour * key.param2);
    };
    const std::string expected_row{'3', '*', glyph(3), ' ', '9', ' ', glyph(7)};
    EXPECT_EQ(Text(72, 12, 7), expected_row) << "key shapes " << shapes;
    for (int i = 1; i <= 7; ++i) {
      // A held key is drawn in the bright form of its colour, so colour 2 gives 0x10 + 8 + 2 =
      // 0x1A.
      const std::uint8_t expected =
          TheWorld.Info.Keys[static_cast<std::size_t>(i)] > 0 ? 0x10 + 8 + i : kText1;
      EXPECT_EQ(At(71 + i, 12).Attr, expected) << "key colour " << i;
    }
  }
  GameTexts[static_cast<int>(GameTextId::CounterKeys)] = "";
  // Wiped so that zeros afterwards prove refresh skipped the row, rather than showing what the
  // earlier passes left.
  ScreenCells().Cells.fill(Cell{});
  SidebarRefresh();
  EXPECT_EQ(Text(72, 12, 7), std::string(7, '\0'));
}

TEST_F(SidebarTest, DebugFiguresOnlyInDebugMode) {
  SidebarRefresh();
  EXPECT_EQ(At(62, 0).Char, 0);
  Session.DebugFlagCache = true;
  SidebarRefresh();
  CheckCells({{62, 0, "m655360 ", 0x1E}});
}

TEST_F(SidebarTest, FlashMessageTicksPlaceAndColour) {
  // The duration is divided by TickDuration + 1, so 200 / 5 = 40 ticks. The text is centred over
  // the 60 board columns: (60 - 2) / 2 = 29, where the space before "Hi" goes.
  Play.TickDuration = 4;
  FlashMessage(200, "Hi");
  EXPECT_EQ(FlashTicks(), 40);
  EXPECT_EQ(TheWorld.Board.Info.Message, "Hi");
  CheckCells({{29, 24, " Hi ", 40 % 7 + 9}});
}

TEST_F(SidebarTest, FlashMessageShorterTextWipesTheLongerOne) {
  FlashMessage(200, "A much longer message");
  FlashMessage(200, "Hi");
  EXPECT_EQ(Text(29, 24, 4), " Hi ");
  for (int x = 0; x < 60; ++x) {
    // The new text with its two spaces fills columns 29 to 32; outside it either a space or an
    // undrawn cell is fine.
    if (x >= 29 && x < 33) continue;
    const char c = static_cast<char>(At(x, 24).Char);
    EXPECT_TRUE(c == ' ' || c == '\0') << "old text left at column " << x;
  }
}

TEST_F(SidebarTest, FlashMessageEmptyAndDollar) {
  FlashMessage(200, "");
  EXPECT_EQ(FlashTicks(), 0);
  EXPECT_TRUE(TheWorld.Board.Info.Message.Empty());
  FlashMessage(200, "Gone soon");
  // Makes sure a message is really showing, otherwise the "$" call below would have nothing to
  // remove.
  ASSERT_GT(FlashTicks(), 0);
  FlashMessage(200, "$");
  EXPECT_EQ(FlashTicks(), 0);
  EXPECT_TRUE(TheWorld.Board.Info.Message.Empty());
  for (int x = 0; x < 60; ++x) {
    const char c = static_cast<char>(At(x, 24).Char);
    EXPECT_TRUE(c == ' ' || c == '\0') << "message left at column " << x;
  }
}

TEST_F(SidebarTest, MessageLineTickColoursCountdownAndWipe) {
  struct Case {
    int tick_speed;
    bool turn_taken;
    std::vector<int> colours;  // one per tick that leaves the line shown
  };
  // Starting at 5 ticks, four calls leave the text up and the fifth removes it, so the counted
  // cases list four colours. At speed 1 the halving gives 4 / 2 = 2, then 1, 1 and 0, hence 11,
  // 10, 10, 9.
  const Case cases[] = {
      {4, true, {13, 12, 11, 10}},     // (ticks - 1) mod 7 + 9
      {1, true, {11, 10, 10, 9}},      // ((ticks - 1) / 2) mod 7 + 9
      {4, false, {13, 13, 13, 13, 13}},  // no turn taken: no countdown
  };
  for (const Case& c : cases) {
    Play.TickSpeed = static_cast<std::uint8_t>(c.tick_speed);
    TheWorld.Board.Info.Message = "Hey";
    // Set directly instead of through FlashMessage, so the countdown starts from a known number
    // whatever the tick settings are.
    FlashTicks() = 5;
    for (std::size_t i = 0; i < c.colours.size(); ++i) {
      MessageLineTick(c.turn_taken);
      EXPECT_EQ(At(28, 24).Attr, c.colours[i]) << "speed " << c.tick_speed << " tick " << i;
      EXPECT_EQ(Text(28, 24, 5), " Hey ");
    }
    if (!c.turn_taken) {
      EXPECT_EQ(FlashTicks(), 5);
      continue;
    }
    MessageLineTick(true);  // counts the last tick down and wipes at once
    EXPECT_EQ(FlashTicks(), 0);
    EXPECT_TRUE(TheWorld.Board.Info.Message.Empty());
    EXPECT_NE(Text(28, 24, 5), " Hey ");
  }
}

TEST_F(SidebarTest, ScriptLayerReachesTheMessageLine) {
  InstallSidebarScriptHooks();
  ScriptHooks.flash_message(90, "From a script");
  EXPECT_EQ(TheWorld.Board.Info.Message, "From a script");
  EXPECT_EQ(FlashTicks(), 10);  // 90 / (8 + 1)
  // The hook table is global, so it is put back before other tests run.
  ResetScriptHooks();
}

TEST_F(SidebarTest, SliderKeysAndLimits) {
  struct Case {
    std::string keys;
    std::uint8_t start, result;
  };
  // The value runs from 0 to 8 and digit keys count from 1, so "7" gives 6 and "9" then "1" ends
  // at 0. Steps past either end have no effect, and keys such as x and y are ignored.
  const Case cases[] = {
      {"7 ENTER", 3, 6},
      {"LEFT ENTER", 0, 0},
      {"RIGHT RIGHT ESC", 7, 8},  // Esc keeps the new value
      {"LEFT LEFT SHIFT+LEFT", 5, 2},  // fire ends it after its own step
      {"9 1 ENTER", 4, 0},
      {"x y 4 ENTER", 8, 3},
  };
  for (const Case& c : cases) {
    UseKeys(c.keys);
    ControlsStartup();
    std::uint8_t value = c.start;
    // The two characters after the semicolon become the end marks of the scale. The label is on
    // row y, the marker on y + 1 and the scale on y + 2.
    SidebarSlider(true, 64, 4, "Game speed:;FS", value);
    EXPECT_EQ(value, c.result) << c.keys;
    EXPECT_EQ(At(64 + value + 1, 5).Char, 0x1F) << c.keys;
    EXPECT_EQ(At(64 + value + 1, 5).Attr, kText1) << "steady marker after " << c.keys;
    EXPECT_EQ(Text(64, 4, 11), "Game speed:");
    EXPECT_TRUE(Colour(64, 4, 11, kText1)) << "editable label in TEXT1";
    EXPECT_EQ(Text(64, 6, 11), "F....:....S");
  }
}

TEST_F(SidebarTest, SliderWithoutMarksUsesDigits) {
  std::uint8_t value = 2;
  // With the first argument false the slider is only displayed: it needs no key to return, and its
  // label is in TEXT2 rather than TEXT1.
  SidebarSlider(false, 66, 21, "Level", value);
  EXPECT_EQ(Text(66, 23, 11), "1....:....9");
  EXPECT_TRUE(Colour(66, 21, 5, kText2));
}

TEST_F(SidebarTest, SliderEndsWhenTheProgramIsAskedToClose) {
  // The script holds no Enter or Esc, so only the close request at its end can finish the slider.
  // The step already made is kept.
  UseKeys("RIGHT");
  std::uint8_t value = 1;
  SidebarSlider(true, 64, 4, "Game speed:;FS", value);
  EXPECT_EQ(value, 2);
}

TEST_F(SidebarTest, LineEditModes) {
  struct Case {
    std::uint8_t mode;
    int width;
    std::string offered, keys, result;
  };
  // File name mode turns letters into capitals and drops characters such as '!', and digit mode
  // takes digits only. LEFT deletes like BACKSPACE: two of them cut "OLD" to "O", and z then makes
  // "OZ". Keys with no meaning here, such as UP and F1, are ignored.
  const Case cases[] = {
      {kLineEditFileName, 8, "OLD", "a ! b - 5 ENTER", "AB-5"},  // first key replaces
      {kLineEditFileName, 8, "OLD", "x y ESC", "OLD"},           // Esc restores
      {kLineEditFileName, 8, "OLD", "BACKSPACE ENTER", "OL"},    // editing keeps the offer
      {kLineEditFileName, 8, "OLD", "LEFT LEFT z ENTER", "OZ"},
      {kLineEditDigits, 8, "", "1 a 2 ! ENTER", "12"},
      {kLineEditAny, 8, "", "a ! SPACE ~ ENTER", "a! ~"},
      {kLineEditAny, 3, "", "a b c d e ENTER", "abc"},           // width limit
      {kLineEditFileName, 8, "ABCDEFGH", "x ENTER", "X"},         // a full offer is retyped
      {kLineEditAny, 8, "", "BACKSPACE ENTER", ""},
      {kLineEditAny, 8, "", "UP F1 q ENTER", "q"},
  };
  for (const Case& c : cases) {
    UseKeys(c.keys);
    ControlsStartup();
    PString<kLineEditCapacity> text(c.offered);
    LineEdit(63, 5, 0x1E, 0x0F, c.width, c.mode, text);
    EXPECT_EQ(text.View(), c.result) << c.keys;
  }
}

TEST_F(SidebarTest, LineEditKeepsWithinItsCapacity) {
  // The field is 70 columns wide and 60 characters are typed, so it is the string's capacity that
  // must stop the input, not the width.
  UseKeys("\"" + std::string(60, 'k') + "\" ENTER");
  PString<kLineEditCapacity> text;
  LineEdit(0, 22, 0x4F, 0x4E, 70, kLineEditAny, text);
  EXPECT_EQ(text.View(), std::string(kLineEditCapacity, 'k'));
}

TEST_F(SidebarTest, LineEditDrawsFieldArrowRowAndMarker) {
  UseKeys("WAIT:10 a b WAIT:10 ENTER");
  PString<kLineEditCapacity> text("OLD");
  LineEdit(10, 22, 0x4F, 0x4E, 34, kLineEditAny, text);
  EXPECT_EQ(text.View(), "ab");
  // The screen as it was while waiting for Enter.
  const ScreenFrame& frame = platform_->LastFrame();
  const auto cell = [&](int x, int y) { return frame.Cells[y * kScreenColumns + x]; };
  EXPECT_EQ(cell(10, 22).Char, 'a');
  EXPECT_EQ(cell(11, 22).Char, 'b');
  // Column 12 held the D of "OLD", so this also shows that replacing the offer clears its remains.
  EXPECT_EQ(cell(12, 22).Char, ' ');
  // The last field column is 10 + 34 - 1 = 43; the arrow row goes one further, to 44, so the
  // marker still has a place when the field is full.
  EXPECT_EQ(cell(43, 22).Attr, 0x4E) << "field is width columns";
  EXPECT_EQ(cell(12, 21).Char, 0x1F) << "marker over the end of the text";
  EXPECT_EQ(cell(12, 21).Attr, MakeColour(15, 4));
  EXPECT_EQ(cell(44, 21).Attr, 0x4F) << "arrow row is width + 1 columns";
  // The marker stood here after the first letter and must be erased when it moves on.
  EXPECT_EQ(cell(11, 21).Char, ' ');
}

TEST_F(SidebarTest, AskYesNo) {
  struct Case {
    std::string keys;
    bool result;
  };
  // Only Y, N and Esc answer, in either case for the letters. Enter and Space are skipped, so
  // neither can confirm by accident.
  const Case cases[] = {
      {"Y", true}, {"y", true}, {"N", false}, {"ESC", false},
      {"a ENTER SPACE 1 y", true}, {"q n", false},
  };
  for (const Case& c : cases) {
    UseKeys(c.keys);
    ControlsStartup();
    EXPECT_EQ(SidebarAskYesNo("Quit YRK? "), c.result) << c.keys;
    EXPECT_EQ(Text(60, 5, 20), "\xB3                   ") << "row 5 cleared";
  }
}

TEST_F(SidebarTest, AskYesNoShowsTheQuestionWithBlinkingCursor) {
  UseKeys("WAIT:10 n");
  EXPECT_FALSE(SidebarAskYesNo("End this game? "));
  const ScreenFrame& frame = platform_->LastFrame();
  std::string question;
  // The question is 15 characters from column 63, so it ends at 77 and the cursor follows at 78.
  for (int x = 63; x < 78; ++x) question += static_cast<char>(frame.Cells[5 * 80 + x].Char);
  EXPECT_EQ(question, "End this game? ");
  EXPECT_EQ(frame.Cells[5 * 80 + 78].Char, '_');
  // Background 9 is the sidebar's 1 plus 8, the bit that makes a text cell blink.
  EXPECT_EQ(frame.Cells[5 * 80 + 78].Attr, MakeColour(14, 9));
}

TEST_F(SidebarTest, AskTextTitleExtensionAndResult) {
  UseKeys("WAIT:10 g a m e 1 WAIT:10 ENTER");
  PString<kLineEditCapacity> name("SAVED");
  SidebarAskText("Save game:", ".SAV", name, kLineEditFileName);
  EXPECT_EQ(name.View(), "GAME1");
  const ScreenFrame& frame = platform_->LastFrame();
  std::string row3, row5;
  for (int x = 60; x < 80; ++x) {
    row3 += static_cast<char>(frame.Cells[3 * 80 + x].Char);
    row5 += static_cast<char>(frame.Cells[5 * 80 + x].Char);
  }
  EXPECT_EQ(row3, "\xB3    Save game:     ") << "title ends at column 74";
  // The name field takes columns 63 to 70, and the extension follows at 71 however short the name
  // is.
  EXPECT_EQ(row5, "\xB3  GAME1   .SAV     ");
  EXPECT_EQ(frame.Cells[5 * 80 + 63].Attr, 0x0F);
  EXPECT_EQ(frame.Cells[5 * 80 + 71].Attr, 0x0F);
  EXPECT_EQ(Text(60, 3, 20), "\xB3                   ") << "cleared afterwards";
  EXPECT_EQ(Text(60, 5, 20), "\xB3                   ");
}

TEST_F(SidebarTest, AskTextEscKeepsTheOfferedName) {
  UseKeys("x ESC");
  PString<kLineEditCapacity> name("SAVED");
  // At 90 characters the title is longer than a screen row: ending at column 74 it would start at
  // 75 - 90 = -15. The prompt still has to run and give the offered name back.
  SidebarAskText(std::string(90, 'T'), ".SAV", name, kLineEditFileName);
  EXPECT_EQ(name.View(), "SAVED");
}

}  // namespace
}  // namespace yrk
