/*
 * Checks that console output stays inside its window, wrapping and scrolling there, and that the
 * colour helpers change only their own bits of the attribute.
 */
#include "video/console.h"

#include <gtest/gtest.h>

#include <string>

#include "video/video.h"

namespace yrk {
namespace {

std::string RowText(int y, int from, int count) {
  std::string row;
  for (int x = from; x < from + count; ++x) row += static_cast<char>(ScreenCells().Cells[y * 80 + x].Char);
  return row;
}

TEST(ConsoleTest, WritesWrapAndScrollInsideTheWindow) {
  SetModelledBiosMode(3);
  ScreenInit();
  ConsoleWindow(11, 3, 15, 4);  // 5 columns, 2 rows: screen columns 10..14, rows 2..3
  ConsoleTextColour(0x0E);
  ConsoleWrite("abcdefg");
  EXPECT_EQ(RowText(2, 10, 5), "abcde");
  EXPECT_EQ(RowText(3, 10, 5), "fg   ");
  EXPECT_EQ(ScreenCells().Cells[2 * 80 + 10].Attr, 0x0E);
  // Window coordinates count from 1, so 3 is the cell after fg.
  EXPECT_EQ(ConsoleWhereX(), 3);
  ConsoleWriteLine("");
  ConsoleWrite("xy");
  EXPECT_EQ(RowText(2, 10, 5), "fg   ") << "the window scrolled up";
  EXPECT_EQ(RowText(3, 10, 5), "xy   ");
  EXPECT_EQ(RowText(2, 9, 1), " ") << "nothing outside the window moves";
  // Backspace moves without erasing: two steps back from column 3, z replaces x and y stays.
  ConsoleWrite("\b\bz");
  EXPECT_EQ(RowText(3, 10, 5), "zy   ");
  ConsoleWindow(0, 1, 81, 25);  // invalid: ignored
  EXPECT_EQ(Console.WindowLeft, 10);
}

TEST(ConsoleTest, AttributeHelpersKeepTheOtherBits) {
  Console.TextAttr = 0x07;
  ConsoleTextBackground(1);
  EXPECT_EQ(Console.TextAttr, 0x17);
  ConsoleTextColour(0x0A);
  EXPECT_EQ(Console.TextAttr, 0x1A);
  // 9 keeps its low three bits, 001, so the background stays 1.
  ConsoleTextBackground(9);  // only three background bits
  EXPECT_EQ(Console.TextAttr, 0x1A);
}

}  // namespace
}  // namespace yrk
