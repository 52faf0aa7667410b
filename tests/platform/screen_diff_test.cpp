/*
 * Checks how two 80x25 screens are compared and how their differences are printed. Each test
 * starts from identical blank screens, alters some cells and looks at the row count or the
 * formatted text. Whole strings are compared, so a changed space or word in the formatter's layout
 * fails here.
 */
#include "platform/screen_diff.h"

#include <gtest/gtest.h>

#include <string>

namespace yrk {
namespace {

DumpCells Blank() {
  DumpCells cells;
  cells.fill(Cell{' ', 0x07});
  return cells;
}

void Put(DumpCells& cells, int x, int y, std::string_view text, std::uint8_t attr) {
  // Nothing clips here: text longer than the rest of the row would go on in the next one.
  for (char c : text) cells[y * kScreenColumns + x++] = Cell{static_cast<std::uint8_t>(c), attr};
}

TEST(ScreenDiffTest, TheSameScreensHaveNoDiff) {
  EXPECT_EQ(CountDifferingRows(Blank(), Blank()), 0);
  EXPECT_EQ(FormatScreenDiff(Blank(), Blank()), "");
}

TEST(ScreenDiffTest, RowsThatDifferShowExpectedAboveActualAndMarkAttributes) {
  DumpCells expected = Blank(), actual = Blank();
  Put(expected, 2, 3, "Pick", 0x1C);
  Put(actual, 2, 3, "Pock", 0x1C);  // characters only: no marks
  Put(expected, 0, 7, "ab\x02", 0x1E);
  Put(actual, 0, 7, "ab\x02", 0x1E);
  actual[7 * kScreenColumns + 1].Attr = 0x9E;  // attributes only
  actual[7 * kScreenColumns + 2].Attr = 0x9E;
  // Columns 1 and 2 share one pair of attributes and are reported as one run; column 79 is a run
  // of its own.
  actual[7 * kScreenColumns + 79].Attr = 0x70;
  EXPECT_EQ(CountDifferingRows(expected, actual), 2);
  const std::string pad = std::string(76, ' ');
  const std::string tail = std::string(77, ' ');
  EXPECT_EQ(FormatScreenDiff(expected, actual),
            "row 3:\n"
            "  expected  |  Pick" +
                pad.substr(2) +
                "|\n"
                "  actual    |  Pock" +
                pad.substr(2) +
                "|\n"
                "row 7:\n"
                "  expected  |ab\u263B" +
                tail +
                "|\n"
                "  actual    |ab\u263B" +
                tail +
                "|\n"
                "  attribute | ^^" +
                std::string(76, ' ') +
                "^\n"
                "  columns 1-2: attribute 1E expected, 9E actual\n"
                "  column 79: attribute 07 expected, 70 actual\n");
}

TEST(ScreenDiffTest, ManyAttributeRunsInARowAreCountedBeyondTheFirstFew) {
  DumpCells expected = Blank(), actual = Blank();
  // The 40 even columns differ, each a run of one cell. Columns 0 to 10 are the six listed, which
  // leaves 34 for the closing line.
  for (int x = 0; x < kScreenColumns; x += 2) actual[x].Attr = 0x17;
  const std::string diff = FormatScreenDiff(expected, actual);
  EXPECT_NE(diff.find("  column 10: attribute 07 expected, 17 actual\n"), std::string::npos) << diff;
  EXPECT_EQ(diff.find("column 12:"), std::string::npos) << diff;
  EXPECT_NE(diff.find("  and 34 more runs of differing attributes\n"), std::string::npos) << diff;
}

}  // namespace
}  // namespace yrk
