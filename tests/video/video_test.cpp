/*
 * Checks the modelled text screen: colour and monochrome attributes, string and cell writes, block
 * copies, the mode question, key shapes, palette and blink. VideoTest gives each test a new
 * platform and a fresh screen; Start can be called again inside a test to change the keys or the
 * adapter. Until a mode is set, writes go through the monochrome mapping, so tests that want
 * attributes stored as given call ScreenSetMode first. Results are read straight from
 * ScreenCells().
 */
#include "video/video.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "platform/headless/headless_platform.h"
#include "video/console.h"

namespace yrk {
namespace {

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override { Start("", 3, true); }
  // The current platform is cleared while platform_ still lives, so that it does not go on
  // pointing at a destroyed object.
  void TearDown() override { SetCurrentPlatform(nullptr); }

  // A fresh screen on the given adapter, with a headless platform typing keys.
  void Start(std::string_view keys, std::uint8_t bios_mode, bool ega) {
    FrontendOptions options;
    std::string error;
    // A failing assert returns from Start alone; the calling test would go on with what was set up
    // before.
    ASSERT_TRUE(ParseKeyScript(keys, &options.Keys, &error)) << error;
    platform_ = std::make_unique<HeadlessPlatform>(options);
    SetCurrentPlatform(platform_.get());
    SetModelledBiosMode(bios_mode);
    SetModelledEgaPresent(ega);
    ScreenInit();
  }

  static std::string RowText(int y) {
    std::string row;
    for (int x = 0; x < kScreenColumns; ++x) row += static_cast<char>(ScreenCells().Cells[y * 80 + x].Char);
    return row;
  }
  static std::uint8_t AttrAt(int x, int y) { return ScreenCells().Cells[y * 80 + x].Attr; }

  std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(VideoTest, MonochromeMapsEveryAttributeToOneOfFour) {
  struct Case {
    std::uint8_t In, Out;
  };
  // Bit 3, the bright foreground, gives 0x0F on background 0 and 0x7F on the other backgrounds
  // here; without it, foreground 0 gives 0x70 and the others 0x07. So 0x17 loses its background,
  // while 0x08 becomes 0x0F.
  const Case cases[] = {
      {0x1E, 0x7F}, {0x0F, 0x0F}, {0x17, 0x07}, {0x70, 0x70}, {0x00, 0x70},
      {0x8F, 0x7F}, {0x08, 0x0F}, {0x80, 0x70}, {0xF7, 0x07}, {0x01, 0x07},
  };
  for (const Case& c : cases) EXPECT_EQ(MonoAttribute(c.In), c.Out) << int(c.In);
  EXPECT_EQ(MakeColour(0x0E, 1), 0x1E);
  EXPECT_EQ(MakeColour(0x0F, 8), 0x8F);  // background 8 sets the blink bit
}

TEST_F(VideoTest, WritesGoThroughMonochromeUntilTheModeIsSet) {
  ScreenWrite(0, 0, 0x1E, "A");
  EXPECT_EQ(AttrAt(0, 0), 0x7F);
  ScreenSetMode(1);
  ScreenWrite(0, 0, 0x1E, "A");
  EXPECT_EQ(AttrAt(0, 0), 0x1E);
}

TEST_F(VideoTest, WriteLengthsAndRowWrap) {
  ScreenSetMode(0);
  const auto before = ScreenCells().Cells;
  ScreenWrite(10, 10, 0x4F, "");
  EXPECT_EQ(ScreenCells().Cells, before) << "an empty string changes no cell";

  // The limit of 80 is on the length of the string, not on the row: these 85 characters lose five,
  // while the ten written below cross the row end and go on in row 4.
  ScreenWrite(0, 2, 0x1F, std::string(85, 'x'));
  EXPECT_EQ(RowText(2), std::string(80, 'x'));
  EXPECT_EQ(RowText(3), std::string(80, ' ')) << "characters past the 80th are dropped";

  ScreenWrite(75, 3, 0x2E, "0123456789");
  EXPECT_EQ(RowText(3), std::string(75, ' ') + "01234");
  EXPECT_EQ(RowText(4), "56789" + std::string(75, ' '));
  EXPECT_EQ(AttrAt(79, 3), 0x2E);
  EXPECT_EQ(AttrAt(4, 4), 0x2E);
  EXPECT_EQ(AttrAt(5, 4), 0x07);
}

TEST_F(VideoTest, NothingIsWrittenPastTheLastCell) {
  ScreenSetMode(0);
  ScreenWrite(75, 24, 0x2E, "0123456789");
  EXPECT_EQ(RowText(24), std::string(75, ' ') + "01234");
  // Cell 255 * 80 + 255 lies far beyond the 2000 on the screen and must not wrap round to the top.
  ScreenWrite(255, 255, 0x2E, "far away");  // starts beyond the screen
  EXPECT_EQ(RowText(24), std::string(75, ' ') + "01234");
  EXPECT_EQ(RowText(0), std::string(80, ' '));
}

// The board's one-cell writer against a one-character ScreenWrite: every
// position (also past the screen), both writers, with a drawing deferred.
TEST_F(VideoTest, CellWriterMatchesAOneCharacterWrite) {
  // Static, so that the deferred drawing can count without capturing anything.
  static int deferred_runs = 0;
  for (const bool mono : {false, true}) {
    ScreenSetMode(0);
    ScreenSelectWriter(mono ? ScreenWriterKind::kMonoDirect : ScreenWriterKind::kColourDirect);
    // Rows 0 to 29 are tried one by one, which goes past the last row, 24; then come 30, 75 and so
    // on in steps of 45 up to 255, the highest value a byte holds.
    for (int y = 0; y < 256; y += (y < 30 ? 1 : 45)) {
      for (int x = 0; x < 256; ++x) {
        const auto ux = static_cast<std::uint8_t>(x);
        const auto uy = static_cast<std::uint8_t>(y);
        const auto attr = static_cast<std::uint8_t>(x * 7 + y);
        const auto glyph = static_cast<std::uint8_t>(x + y * 3);
        const char ch = static_cast<char>(glyph);
        const bool defer = (x + y) % 5 == 0;
        auto write = [&](bool as_cell) {
          // Deferred anew before each of the two writes, so both meet the same pending drawing.
          if (defer) {
            ScreenDefer([] {
              ++deferred_runs;
              ScreenWrite(70, 20, 0x5A, "deferred");
            });
          }
          if (as_cell) {
            ScreenWriteCell(ux, uy, attr, glyph);
          } else {
            ScreenWrite(ux, uy, attr, std::string_view(&ch, 1));
          }
          return ScreenCells().Cells;
        };
        ScreenCells().Cells.fill(Cell{'.', 0x07});
        const auto plain = write(false);
        ScreenCells().Cells.fill(Cell{'.', 0x07});
        const auto cell = write(true);
        ASSERT_EQ(plain, cell) << "(" << x << ", " << y << ")" << (mono ? " mono" : "");
      }
    }
  }
  // Without a deferred run the comparison would say nothing about pending drawings.
  EXPECT_GT(deferred_runs, 0);
}

TEST_F(VideoTest, CopyBlockRoundTripsAndStaysInBounds) {
  ScreenSetMode(0);
  ScreenWrite(0, 5, 0x1E, "a window's background");
  // Two bytes for each of 80 cells, character first and then attribute. The last argument of the
  // copy picks the direction: false saves the screen, true writes it back.
  std::array<std::uint8_t, 160> saved{};
  ScreenCopyBlock(0, 5, 80, saved, false);
  EXPECT_EQ(saved[0], 'a');
  EXPECT_EQ(saved[1], 0x1E);
  const auto before = ScreenCells().Cells;
  ScreenWrite(0, 5, 0x4F, "something drawn over it");
  ScreenCopyBlock(0, 5, 80, saved, true);
  EXPECT_EQ(ScreenCells().Cells, before);

  std::array<std::uint8_t, 4> small{9, 9, 9, 9};
  ScreenCopyBlock(0, 5, 0, small, false);
  EXPECT_EQ(small, (std::array<std::uint8_t, 4>{9, 9, 9, 9})) << "0 cells move nothing";
  ScreenCopyBlock(0, 5, 80, small, true);  // the buffer holds only 2 cells
  EXPECT_EQ(ScreenCells().Cells[5 * 80 + 1], (Cell{9, 9}));
  EXPECT_EQ(ScreenCells().Cells[5 * 80 + 2], before[5 * 80 + 2]);
  std::array<std::uint8_t, 160> tail{};
  // Starting at column 78 of the last row, 2 cells fill bytes 0 to 3, and byte 4 keeps its zero.
  ScreenCopyBlock(78, 24, 80, tail, false);  // only 2 cells remain on screen
  EXPECT_EQ(tail[4], 0);
}

TEST_F(VideoTest, ModeQuestionAnswers) {
  struct Case {
    const char* Keys;
    bool Result, Monochrome;
  };
  // The x is no answer, so the question goes on waiting and takes the m after it.
  const Case cases[] = {
      {"x m", true, true}, {"C", true, false}, {"c", true, false}, {"ESC", false, false},
      {"", false, false},  // the run ends at the question: counts as Esc
  };
  for (const Case& c : cases) {
    Start(c.Keys, 3, true);
    EXPECT_EQ(ScreenAskMode(false), c.Result) << c.Keys;
    EXPECT_EQ(Screen.Monochrome, c.Monochrome) << c.Keys;
    EXPECT_EQ(RowText(1).substr(0, 38), "  Video mode:  C)olor,  M)onochrome?  ") << c.Keys;
  }
}

TEST_F(VideoTest, MonochromeAdapterIsNeverAsked) {
  for (bool skip : {false, true}) {
    // The queued C would choose colour if the question were put.
    Start("C", 7, false);
    EXPECT_TRUE(ScreenAskMode(skip));
    EXPECT_TRUE(Screen.Monochrome);
    ScreenWrite(0, 0, 0x1E, "A");
    EXPECT_EQ(AttrAt(0, 0), 0x7F) << "written through the monochrome mapping";
    EXPECT_EQ(RowText(1), std::string(80, ' ')) << "no question on screen";
  }
  Start("M", 3, true);
  EXPECT_TRUE(ScreenAskMode(true));
  EXPECT_FALSE(Screen.Monochrome) << "a skipped question on colour keeps colour";
}

// What the chosen writer does is what shows: the attribute as given in
// colour, the monochrome mapping otherwise, with or without an EGA.
TEST_F(VideoTest, SetModeChoosesTheWriterAndTheBiosMode) {
  struct Case {
    std::uint8_t BiosMode;
    bool Ega, Monochrome;
    std::uint8_t Written;  // the cell's attribute after writing 1Eh
    std::uint8_t ModeAfter;
  };
  // Monochrome on mode 3 switches to mode 2, while mode 7 stays as it is; the EGA flag changes
  // neither result.
  const Case cases[] = {
      {3, true, false, 0x1E, 3}, {3, false, false, 0x1E, 3}, {3, true, true, 0x7F, 2},
      {3, false, true, 0x7F, 2}, {7, false, true, 0x7F, 7},
  };
  for (const Case& c : cases) {
    Start("", c.BiosMode, c.Ega);
    Screen.Monochrome = c.Monochrome;
    ScreenSetMode(1);
    EXPECT_EQ(ModelledBiosMode(), c.ModeAfter);
    EXPECT_EQ(ScreenCells().Border, 1);
    // Colour clears to the border colour as background; monochrome to grey on black.
    EXPECT_EQ(AttrAt(40, 12), c.Monochrome ? 0x07 : 0x17);
    ScreenWrite(79, 24, 0x1E, "A");
    EXPECT_EQ(AttrAt(79, 24), c.Written) << int(c.BiosMode) << c.Ega << c.Monochrome;
  }
}

TEST_F(VideoTest, CursorBorderAndRestore) {
  ScreenHideCursor();
  ScreenSetMode(1);
  EXPECT_FALSE(ScreenCells().CursorVisible) << "a mode set keeps the cursor hidden";
  ScreenWrite(0, 0, 0x1E, "text");
  ScreenRestore();
  EXPECT_EQ(ScreenCells().Border, 0);
  EXPECT_EQ(Screen.BorderColour, 0);
  EXPECT_EQ(RowText(0), std::string(80, ' '));
  EXPECT_EQ(AttrAt(0, 0), 0x07);
}

TEST_F(VideoTest, KeyShapesNeedAnEgaAdapter) {
  ScreenSetMode(1);
  ScreenLoadKeyShapes();
  ASSERT_TRUE(ScreenCells().Glyphs[133].has_value());
  EXPECT_EQ((*ScreenCells().Glyphs[133])[5], 0x91);
  EXPECT_EQ((*ScreenCells().Glyphs[146])[3], 0x76);
  // The neighbours 132 and 147, just outside the two shapes checked above, must stay unset.
  EXPECT_FALSE(ScreenCells().Glyphs[132].has_value());
  EXPECT_FALSE(ScreenCells().Glyphs[147].has_value());

  Start("", 3, false);
  ScreenSetMode(1);
  ScreenLoadKeyShapes();
  EXPECT_FALSE(ScreenCells().Glyphs[133].has_value());
}

TEST_F(VideoTest, PaletteDefaultsAndChanges) {
  // A reference, so the later checks see the changes made by the calls below.
  const auto& palette = ScreenCells().Palette;
  EXPECT_EQ(palette[0], (RgbColour{0, 0, 0}));
  EXPECT_EQ(palette[6], (RgbColour{42, 21, 0})) << "colour 6 lives in register 20";
  EXPECT_EQ(palette[8], (RgbColour{21, 21, 21}));
  EXPECT_EQ(palette[14], (RgbColour{63, 63, 21}));
  EXPECT_EQ(palette[15], (RgbColour{63, 63, 63}));
  ScreenSetPaletteColour(6, 10, 20, 30);
  EXPECT_EQ(palette[6], (RgbColour{10, 20, 30}));
  ScreenSetPaletteColour(16, 1, 1, 1);
  ScreenSetPaletteColour(-1, 1, 1, 1);
  // An index masked to four bits would turn 16 into 0, so colour 0 shows whether that call was
  // ignored.
  EXPECT_EQ(palette[0], (RgbColour{0, 0, 0}));
  // 255 becomes 63 and 64 becomes 0: the high bits are dropped, the value is not clamped.
  ScreenSetPaletteColour(1, 255, 64, 63);
  EXPECT_EQ(palette[1], (RgbColour{63, 0, 63})) << "six bits per component";
}

TEST_F(VideoTest, BlinkSwitch) {
  EXPECT_TRUE(ScreenCells().BlinkEnabled);
  ScreenSetBlink(false);
  EXPECT_FALSE(ScreenCells().BlinkEnabled);
}

}  // namespace
}  // namespace yrk
