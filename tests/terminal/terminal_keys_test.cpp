/*
 * Checks the terminal's key and colour conversions as plain functions from value to value, without
 * starting curses. Keys go from curses codes or Unicode characters to engine keys, and colours go
 * from palette values to ANSI numbers, the 256-colour table and curses levels.
 */
#include <gtest/gtest.h>

#include <curses.h>

#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_keys.h"

namespace yrk {
namespace {

TEST(TerminalKeysTest, CursesKeysBecomeEngineKeys) {
  // IsKeyCode is needed because the two number ranges overlap: the same Value can be a curses key
  // or a character. An empty Key means the input must give no key press.
  struct Case {
    bool IsKeyCode;
    std::uint32_t Value;
    std::optional<KeyPress> Key;
  };
  const Case cases[] = {
      {true, KEY_UP, KeyPress{kKeyUp, 0}},
      {true, KEY_SR, KeyPress{kKeyUp, kShiftLeft}},
      {true, KEY_SF, KeyPress{kKeyDown, kShiftLeft}},
      {true, KEY_SLEFT, KeyPress{kKeyLeft, kShiftLeft}},
      {true, KEY_SRIGHT, KeyPress{kKeyRight, kShiftLeft}},
      {true, KEY_PPAGE, KeyPress{kKeyPageUp, 0}},
      {true, KEY_NPAGE, KeyPress{kKeyPageDown, 0}},
      {true, KEY_IC, KeyPress{kKeyInsert, 0}},
      {true, KEY_DC, KeyPress{kKeyDelete, 0}},
      {true, KEY_BACKSPACE, KeyPress{kKeyBackspace, 0}},
      {true, static_cast<std::uint32_t>(KEY_F(1)), KeyPress{kKeyF1, 0}},
      {true, static_cast<std::uint32_t>(KEY_F(10)), KeyPress{kKeyF10, 0}},
      {true, static_cast<std::uint32_t>(KEY_F(11)), std::nullopt},
      {true, KEY_MOUSE, std::nullopt},
      {false, '\r', KeyPress{kKeyEnter, 0}},
      {false, '\n', KeyPress{kKeyEnter, 0}},
      {false, 27, KeyPress{kKeyEscape, 0}},
      {false, 127, KeyPress{kKeyBackspace, 0}},
      {false, '\t', KeyPress{kKeyTab, 0}},
      {false, 'q', KeyPress{'q', 0}},
      {false, 0x00E9, KeyPress{0x82, 0}},   // é is code 130
      {false, 0x2591, KeyPress{0xB0, 0}},   // light shade
      {false, 0x20AC, std::nullopt},        // the euro sign has no code
      {false, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto key = TerminalKeyOf(c.IsKeyCode, c.Value);
    // Once this holds, a key that is present guarantees that c.Key is present too, so both can be
    // read below.
    ASSERT_EQ(key.has_value(), c.Key.has_value()) << std::hex << c.Value;
    if (key) {
      EXPECT_EQ(key->Code, c.Key->Code) << std::hex << c.Value;
      EXPECT_EQ(key->Shift, c.Key->Shift) << std::hex << c.Value;
    }
  }
}

TEST(TerminalColoursTest, TextColoursMapToTheStandardColours) {
  // PC order (black, blue, green, cyan, red, magenta, brown, grey) to ANSI.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // The two orders swap the red and blue bits and keep green and bright: 1 becomes 4, 3 becomes 6
  // and 9 becomes 12.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(AnsiColourOf(i), expected[i]) << i;
}

TEST(TerminalColoursTest, PaletteEntriesFindTheNearest256Colour) {
  struct Case {
    RgbColour Colour;
    int Xterm;
  };
  // Components run from 0 to 63. In {42, 21, 0} they scale to about 170, 85 and 0, nearest to cube
  // steps 3, 1 and 0, so the entry is 16 + 3 * 36 + 1 * 6 = 130. {21, 21, 21} lies closer to the
  // grey ramp's 88 than to the cube's 95, hence 240.
  const Case cases[] = {
      {{0, 0, 0}, 16},       {{63, 63, 63}, 231},  {{63, 0, 0}, 196},
      {{0, 0, 42}, 19},      {{21, 21, 21}, 240},  {{42, 21, 0}, 130},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestXterm256(c.Colour), c.Xterm)
        << int{c.Colour.R} << "," << int{c.Colour.G} << "," << int{c.Colour.B};
  }
  EXPECT_EQ(CursesLevelOf(0), 0);
  EXPECT_EQ(CursesLevelOf(63), 1000);
  EXPECT_EQ(CursesLevelOf(0xFF), 1000);  // only the six DAC bits count
}

}  // namespace
}  // namespace yrk
