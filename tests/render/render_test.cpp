/*
 * Checks the way from a font file and a screen frame to pixels, and on to a PNG file. Fonts are
 * loaded by name and examined code by code, and the colour rules are called directly. The frame
 * tests share a fixture that loads the default font first, because the place of each pixel they
 * read depends on its cell size. The last test checks which changes make two frames count as
 * different.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>
#include <string>

#include "platform/render/frame_pixels.h"
#include "platform/render/pc_font.h"
#include "platform/render/screenshot.h"

namespace yrk {
namespace {

// Counts the set pixels over the whole cell, so 0 means that the code draws nothing.
int InkCount(const PcFont& font, int code) {
  int ink = 0;
  for (int y = 0; y < font.CellHeight; ++y) {
    for (int x = 0; x < font.CellWidth; ++x) ink += font.Ink(code, x, y) ? 1 : 0;
  }
  return ink;
}

// An empty Name asks for the default font, whose cell is 8x14.
struct FontCase {
  const char* Name;
  int Width;
  int Height;
};

class FontTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontTest, EveryCodeDrawsAGlyphExceptTheBlanks) {
  PcFont font;
  std::string error;
  ASSERT_TRUE(LoadPcFont(PcFontPath(GetParam().Name), &font, &error)) << error;
  EXPECT_EQ(font.CellWidth, GetParam().Width);
  EXPECT_EQ(font.CellHeight, GetParam().Height);
  for (int code = 0; code < 256; ++code) {
    // Code 255 is the no-break space. A glyph missing for some other code would show up as zero
    // ink.
    const bool blank = code == 0 || code == 32 || code == 255;
    if (blank) {
      EXPECT_EQ(InkCount(font, code), 0) << "code " << code;
    } else {
      EXPECT_GT(InkCount(font, code), 0) << "code " << code;
    }
  }
  // The full block covers the whole cell (8 wide at least); the lower half
  // block only the bottom half.
  for (int y = 0; y < font.CellHeight; ++y) {
    // The loop stops after eight columns for the 9-pixel font too, so that font's last column is
    // not checked here.
    for (int x = 0; x < 8; ++x) EXPECT_TRUE(font.Ink(219, x, y)) << x << "," << y;
  }
  EXPECT_FALSE(font.Ink(220, 0, 0));
  EXPECT_TRUE(font.Ink(220, 0, font.CellHeight - 1));
  // Distinct codes draw distinct glyphs (the mapping is not collapsed).
  EXPECT_NE(font.Glyphs[1], font.Glyphs[2]);
  EXPECT_NE(font.Glyphs['A'], font.Glyphs['B']);
  EXPECT_NE(font.Glyphs[176], font.Glyphs[177]);
}

INSTANTIATE_TEST_SUITE_P(PcFonts, FontTest,
                         ::testing::Values(FontCase{"", 8, 14}, FontCase{"vga8", 8, 16},
                                           FontCase{"vga9", 9, 16}),
                         [](const auto& info) {
                           // GoogleTest does not accept an empty name for a case, so the default
                           // font runs as "ega".
                           return std::string(*info.param.Name ? info.param.Name : "ega");
                         });

TEST(PcFontTest, NamesAndPathsResolve) {
  EXPECT_EQ(PcFontPath(""), "/usr/share/fonts/pc/Px_IBM_EGA8.ttf");
  EXPECT_EQ(PcFontPath("vga9"), "/usr/share/fonts/pc/Px_IBM_VGA9.ttf");
  EXPECT_EQ(PcFontPath("/tmp/x.ttf"), "/tmp/x.ttf");
  PcFont font;
  std::string error;
  EXPECT_FALSE(LoadPcFont(PcFontPath("no-such-font"), &font, &error));
  // The message has to contain the name, so that the user can tell which font failed.
  EXPECT_NE(error.find("no-such-font"), std::string::npos);
  // A file that is not a font fails cleanly too.
  error.clear();
  // On Linux this file can be opened but holds plain text, so it is the parsing that has to fail.
  EXPECT_FALSE(LoadPcFont("/proc/self/status", &font, &error));
  EXPECT_FALSE(error.empty());
}

// Level 63 must reach 255, where a plain shift by two would stop at 252. 42 becomes 170 (0xAA) and
// 21 becomes 85 (0x55); red sits in the highest byte.
TEST(ColourTest, DacUnitsScaleToEightBits) {
  EXPECT_EQ(DacToRgb({0, 0, 0}), 0x000000u);
  EXPECT_EQ(DacToRgb({63, 63, 63}), 0xFFFFFFu);
  EXPECT_EQ(DacToRgb({42, 21, 0}), 0xAA5500u);
  EXPECT_EQ(DacToRgb({21, 63, 42}), 0x55FFAAu);
}

// The low four bits are the foreground and bits 4 to 6 the background. 0x9E is foreground 14,
// background 1 and bit 7: blinking in the off phase draws the foreground in colour 1 as well,
// while without blinking bit 7 adds 8 and the background becomes 9.
TEST(ColourTest, AttributeBitSevenBlinksOrBrightensTheBackground) {
  struct Case {
    std::uint8_t Attr;
    bool BlinkEnabled;
    bool Visible;
    int Fg;
    int Bg;
  };
  const Case cases[] = {
      {0x1E, true, true, 14, 1},   {0x1E, true, false, 14, 1},  // no bit 7: never hidden
      {0x9E, true, true, 14, 1},   {0x9E, true, false, 1, 1},   // blinking: hidden when off
      {0x9E, false, true, 14, 9},  {0x9E, false, false, 14, 9},  // bright background
      {0xF0, false, true, 0, 15},  {0x70, false, true, 0, 7},
  };
  for (const Case& c : cases) {
    const CellColours colours = ColoursOf(c.Attr, c.BlinkEnabled, c.Visible);
    EXPECT_EQ(colours.Foreground, c.Fg) << std::hex << int{c.Attr};
    EXPECT_EQ(colours.Background, c.Bg) << std::hex << int{c.Attr};
  }
}

// Holds the default font and a frame whose 16 palette entries all differ, so that a wrong colour
// index shows as a wrong pixel.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font_ = DefaultPcFont(&error);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use font_
    // without a check.
    ASSERT_NE(font_, nullptr) << error;
    for (int i = 0; i < 16; ++i) {
      frame_.Palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 4),
                                                    static_cast<std::uint8_t>(63 - i), 7};
    }
    // Keeps the cursor out of the pixels the tests read.
    frame_.CursorVisible = false;
  }
  Cell& At(int x, int y) { return frame_.Cells[static_cast<std::size_t>(y * kScreenColumns + x)]; }
  // x and y count from the top-left pixel of the cell. With the 8x14 font, column 3 of row 2
  // starts 24 pixels right of and 28 below the inner corner of the border.
  std::uint32_t Pixel(const PixelImage& image, int column, int row, int x, int y) const {
    return image.At(kBorderPx + column * font_->CellWidth + x, kBorderPx + row * font_->CellHeight + y);
  }
  std::uint32_t Colour(int index) const { return DacToRgb(frame_.Palette[static_cast<std::size_t>(index)]); }

  const PcFont* font_ = nullptr;
  ScreenFrame frame_;
};

TEST_F(FrameTest, BorderSurroundsTheTextAreaInThePaletteColour) {
  frame_.Border = 1;
  PixelImage image;
  RenderFrame(frame_, *font_, true, &image);
  ASSERT_EQ(image.Width, 80 * 8 + 2 * kBorderPx);
  ASSERT_EQ(image.Height, 25 * 14 + 2 * kBorderPx);
  EXPECT_EQ(image.At(0, 0), Colour(1));
  EXPECT_EQ(image.At(image.Width - 1, image.Height - 1), Colour(1));
  // The last border pixel before the text area; one pixel further right the first column of cells
  // begins.
  EXPECT_EQ(image.At(kBorderPx - 1, image.Height / 2), Colour(1));
  EXPECT_EQ(image.At(kBorderPx, kBorderPx), Colour(0));  // blank cell, attribute 0
}

TEST_F(FrameTest, ReplacedGlyphShowsItsRowsInTheCellColours) {
  // One byte a row with the leftmost pixel in bit 7: 0x3C inks columns 2 to 5.
  const std::array<std::uint8_t, kGlyphRows> rows = {0x00, 0x00, 0x3C, 0x6E, 0x4A, 0x52, 0x76,
                                                     0x3C, 0x18, 0x7E, 0x18, 0x18, 0x00, 0x00};
  frame_.Glyphs[140] = rows;
  At(3, 2) = {140, 0x4E};  // yellow on red
  At(4, 2) = {141, 0x4E};  // not replaced: the font's glyph
  PixelImage image;
  RenderFrame(frame_, *font_, true, &image);
  for (int y = 0; y < kGlyphRows; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool ink = ((rows[static_cast<std::size_t>(y)] >> (7 - x)) & 1) != 0;
      EXPECT_EQ(Pixel(image, 3, 2, x, y), ink ? Colour(14) : Colour(4)) << x << "," << y;
      EXPECT_EQ(Pixel(image, 4, 2, x, y), font_->Ink(141, x, y) ? Colour(14) : Colour(4));
    }
  }
}

TEST_F(FrameTest, BlinkingCellLosesItsForegroundOnlyInTheOffPhase) {
  At(0, 0) = {219, 0x9F};  // blinking white full block on blue
  PixelImage on, off;
  RenderFrame(frame_, *font_, true, &on);
  RenderFrame(frame_, *font_, false, &off);
  // Any pixel of the full block is foreground, so (2, 5) shows the blink phase directly.
  EXPECT_EQ(Pixel(on, 0, 0, 2, 5), Colour(15));
  EXPECT_EQ(Pixel(off, 0, 0, 2, 5), Colour(1));
  frame_.BlinkEnabled = false;
  // A full block would hide the background; the corner pixel of 'A' carries no ink and shows it.
  At(0, 0) = {'A', 0x9F};
  RenderFrame(frame_, *font_, false, &off);
  EXPECT_EQ(Pixel(off, 0, 0, 0, 0), Colour(9));  // bright blue background, no blinking
}

TEST_F(FrameTest, ScreenshotPngHoldsExactlyTheRenderedPixels) {
  frame_.Border = 3;
  for (int i = 0; i < kScreenColumns * kScreenRows; ++i) {
    frame_.Cells[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7)};
  }
  // The process id keeps test runs that overlap from sharing one file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("yrk_render_" + std::to_string(getpid()) + ".png")).string();
  std::string error;
  ASSERT_TRUE(WriteScreenshotPng(frame_, path, &error)) << error;
  PixelImage written, expected;
  ASSERT_TRUE(ReadPixelImagePng(path, &written, &error)) << error;
  std::filesystem::remove(path);
  // The cells include blinking attributes, so the picture matches only if the screenshot is drawn
  // in the on phase.
  RenderFrame(frame_, *font_, true, &expected);
  EXPECT_EQ(written.Width, expected.Width);
  EXPECT_EQ(written.Height, expected.Height);
  EXPECT_TRUE(written.Pixels == expected.Pixels);
  EXPECT_FALSE(WriteScreenshotPng(frame_, "/nonexistent-dir/x.png", &error));
  EXPECT_FALSE(ReadPixelImagePng("/nonexistent-dir/x.png", &written, &error));
}

}  // namespace
}  // namespace yrk

namespace yrk {
namespace {

// Each entry changes one part of a fresh default frame, so a part that SameScreen passed over
// would fail under its own index. The last entry replaces a glyph by an all-zero one, which must
// still differ from no replacement.
TEST(SameScreenTest, AnyVisibleDifferenceCounts) {
  const ScreenFrame base;
  std::vector<std::function<void(ScreenFrame&)>> changes = {
      [](ScreenFrame& f) { f.Cells[1999].Attr = 1; },
      [](ScreenFrame& f) { f.Palette[15].B = 1; },
      [](ScreenFrame& f) { f.BlinkEnabled = !f.BlinkEnabled; },
      [](ScreenFrame& f) { f.Border = 2; },
      [](ScreenFrame& f) { f.CursorVisible = !f.CursorVisible; },
      [](ScreenFrame& f) { f.CursorX = 5; },
      [](ScreenFrame& f) { f.Glyphs[133] = std::array<std::uint8_t, kGlyphRows>{}; },
  };
  EXPECT_TRUE(SameScreen(base, ScreenFrame{}));
  for (std::size_t i = 0; i < changes.size(); ++i) {
    ScreenFrame changed;
    changes[i](changed);
    EXPECT_FALSE(SameScreen(base, changed)) << "change " << i;
  }
}

}  // namespace
}  // namespace yrk
