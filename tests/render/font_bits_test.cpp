/*
 * Checks that a font packed by EncodeFontBits comes back from DecodeFontBits with the same cell
 * size and pixels. The fonts are compared field by field, then by drawing one frame with each. The
 * last test damages a good file in one place at a time and wants a refusal with a message.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/font_bits.h"
#include "platform/render/frame_pixels.h"
#include "platform/render/pc_font.h"

namespace yrk {
namespace {

// Every PC font survives the bit file unchanged, the 9-pixel-wide one (two
// bytes a row) included, so the page draws the window's pixels.
TEST(FontBitsTest, EveryPcFontRoundTripsPixelForPixel) {
  for (const char* name : {"ega", "vga8", "vga9"}) {
    PcFont font;
    std::string error;
    ASSERT_TRUE(LoadPcFont(PcFontPath(name), &font, &error)) << error;
    PcFont back;
    ASSERT_TRUE(DecodeFontBits(EncodeFontBits(font), &back, &error)) << name << ": " << error;
    EXPECT_EQ(back.CellWidth, font.CellWidth) << name;
    EXPECT_EQ(back.CellHeight, font.CellHeight) << name;
    EXPECT_EQ(back.Glyphs, font.Glyphs) << name;
  }
}

TEST(FontBitsTest, AFrameDrawnWithTheDecodedFontIsTheSamePicture) {
  const PcFont* font = DefaultPcFont(nullptr);
  ASSERT_NE(font, nullptr);
  PcFont back;
  // The decoder has to accept a null error pointer.
  ASSERT_TRUE(DecodeFontBits(EncodeFontBits(*font), &back, nullptr));
  ScreenFrame frame;
  for (std::size_t i = 0; i < frame.Cells.size(); ++i) {
    frame.Cells[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7)};
  }
  for (int c = 0; c < 16; ++c) {
    // The components stay within the DAC range of 0 to 63: c * 4 ends at 60 and 63 - c at 48.
    frame.Palette[static_cast<std::size_t>(c)] = {static_cast<std::uint8_t>(c * 4), 20,
                                                  static_cast<std::uint8_t>(63 - c)};
  }
  PixelImage expected, got;
  RenderFrame(frame, *font, true, &expected);
  RenderFrame(frame, back, true, &got);
  EXPECT_EQ(got.Pixels, expected.Pixels);
}

TEST(FontBitsTest, DamagedFilesAreRefused) {
  PcFont font;
  font.CellWidth = 8;
  font.CellHeight = 14;
  for (auto& glyph : font.Glyphs) glyph.assign(8 * 14, 1);
  const std::vector<std::uint8_t> good = EncodeFontBits(font);
  struct Case {
    const char* What;
    std::vector<std::uint8_t> Bytes;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"header only", {good.begin(), good.begin() + 6}},
      {"one byte short", {good.begin(), good.end() - 1}},
      {"one byte long", good},
      {"wrong magic", good},
      {"too narrow", good},
      {"too tall", good},
  };
  // The last four cases start as full copies and are altered here by index, so a case inserted
  // into the list above shifts these numbers.
  cases[3].Bytes.push_back(0);
  cases[4].Bytes[0] = 'X';
  cases[5].Bytes[4] = 3;
  cases[6].Bytes[5] = 65;
  for (const Case& c : cases) {
    PcFont out;
    std::string error;
    EXPECT_FALSE(DecodeFontBits(c.Bytes, &out, &error)) << c.What;
    EXPECT_FALSE(error.empty()) << c.What;
  }
  PcFont out;
  // The unaltered bytes decode, so the refusals above come from the changes and not from the
  // sample font.
  EXPECT_TRUE(DecodeFontBits(good, &out, nullptr));
}

}  // namespace
}  // namespace yrk
