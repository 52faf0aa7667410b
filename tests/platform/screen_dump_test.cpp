/*
 * Checks the text form of a screen, both written and read back, and the table between CP437 codes
 * and Unicode. A dump is 25 rows of glyphs, an empty line and 25 rows of attributes, two
 * upper-case hex digits a cell. The tests pin that layout, send all character codes through a
 * write and a read, and hand the reader damaged copies of a good dump.
 */
#include "platform/screen_dump.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace yrk {
namespace {

// Splits at the line breaks and drops them. After the loop start stands just past the last break,
// so it equals the text size only when nothing follows that break.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the dump ends with a line break";
  return lines;
}

TEST(ScreenDumpTest, LayoutOfCharactersAndAttributes) {
  ScreenFrame frame;
  frame.Cells.fill(Cell{' ', 0x00});
  frame.Cells[0] = Cell{0x00, 0xAB};      // code 0 reads as a space
  frame.Cells[1] = Cell{0xB2, 0x0E};      // a shaded block
  frame.Cells[2] = Cell{0x02, 0x1F};      // the face glyph
  frame.Cells[79] = Cell{'~', 0xF0};
  frame.Cells[24 * 80 + 79] = Cell{0xFF, 0x07};
  const std::vector<std::string> lines = Lines(FormatScreenDump(frame));
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[0], " \u2593\u263B" + std::string(76, ' ') + "~");
  EXPECT_EQ(lines[24], std::string(79, ' ') + "\u00A0");
  EXPECT_EQ(lines[25], "");
  // Three cells give 6 digits, 76 cells of attribute 0 give 152 and the last cell 2, which makes
  // 160.
  EXPECT_EQ(lines[26], "AB0E1F" + std::string(152, '0') + "F0");
  EXPECT_EQ(lines[50], std::string(158, '0') + "07");
  for (int i = 26; i < 51; ++i) EXPECT_EQ(lines[i].size(), 160u);
}

TEST(ScreenDumpTest, EveryCodeRoundTrips) {
  ScreenFrame frame;
  // 2000 cells run through the 256 codes more than seven times, and as 7 is odd, i * 7 % 256 takes
  // every attribute value too.
  for (int i = 0; i < kScreenColumns * kScreenRows; ++i)
    frame.Cells[i] = Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i * 7 % 256)};
  std::string error;
  const auto cells = ParseScreenDump(FormatScreenDump(frame), &error);
  ASSERT_TRUE(cells) << error;
  for (int i = 0; i < kScreenColumns * kScreenRows; ++i) {
    const std::uint8_t expected_char = frame.Cells[i].Char == 0 ? 32 : frame.Cells[i].Char;
    EXPECT_EQ((*cells)[i], (Cell{expected_char, frame.Cells[i].Attr})) << i;
  }
}

TEST(ScreenDumpTest, ReaderRefusesDamagedDumps) {
  const std::string good = FormatScreenDump(ScreenFrame{});
  // The first double line break closes the glyph part, so attrs is the offset of the first hex
  // digit.
  const std::size_t attrs = good.find("\n\n") + 2;
  const std::string cases[] = {
      "",
      good.substr(0, good.size() - 1),                   // last line break missing
      good + "\n",                                       // extra line
      " " + good,                                        // first row 81 characters
      good.substr(1),                                    // first row 79 characters
      good.substr(0, attrs) + "g" + good.substr(attrs + 1),  // not a hex digit
      good.substr(0, attrs) + "a" + good.substr(attrs + 1),  // lower case
      "\xFF" + good.substr(1),                           // not UTF-8
  };
  for (const std::string& text : cases) {
    std::string error;
    EXPECT_FALSE(ParseScreenDump(text, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(Cp437Test, GlyphsAndReverseLookup) {
  EXPECT_EQ(Cp437ToUtf8(0), " ");
  EXPECT_EQ(Cp437ToUtf8('A'), "A");
  EXPECT_EQ(Cp437ToUtf8(0x01), "\u263A");
  EXPECT_EQ(Cp437ToUtf8(0x7F), "\u2302");
  EXPECT_EQ(Cp437ToUtf8(0xB0), "\u2591");
  EXPECT_EQ(Cp437ToUtf8(0xE1), "\u00DF");
  // Code 0 reads as a space like code 32 and has no glyph of its own to look up, so the loop
  // starts at 1.
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(UnicodeToCp437(kCp437Unicode[code]), code) << "glyphs are distinct: " << code;
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);
}

}  // namespace
}  // namespace yrk
