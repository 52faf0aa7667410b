/*
 * Compares two screens cell by cell and describes the rows that differ. RowDiffers decides for
 * both public functions, so the count and the number of formatted blocks agree. RowDiff builds the
 * block of one row and calls AttributeRuns only if attributes differ in it.
 */
#include "platform/screen_diff.h"

#include <cstdio>

#include "platform/cp437.h"

namespace yrk {
namespace {

// Attribute runs listed per row at most; the marks line still shows them all.
constexpr int kMaxRunsListed = 6;

const Cell& At(const DumpCells& cells, int x, int y) { return cells[y * kScreenColumns + x]; }

bool RowDiffers(const DumpCells& expected, const DumpCells& actual, int y) {
  for (int x = 0; x < kScreenColumns; ++x)
    if (!(At(expected, x, y) == At(actual, x, y))) return true;
  return false;
}

std::string RowText(const DumpCells& cells, int y) {
  std::string text;
  for (int x = 0; x < kScreenColumns; ++x) AppendUtf8(text, kCp437Unicode[At(cells, x, y).Char]);
  return text;
}

std::string Hex(std::uint8_t value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

// "columns 62-64: attribute 1C expected, 1F actual" for each run of cells
// with the same pair of attributes.
std::string AttributeRuns(const DumpCells& expected, const DumpCells& actual, int y) {
  std::string out;
  int listed = 0, unlisted = 0;
  // The header has no step: the body moves x on by one equal cell or past a whole run.
  for (int x = 0; x < kScreenColumns;) {
    const std::uint8_t want = At(expected, x, y).Attr, got = At(actual, x, y).Attr;
    if (want == got) {
      ++x;
      continue;
    }
    // A run ends as soon as either attribute changes, even if the next cell differs too: 1C 1C 1C
    // against 1F 1F 2F gives columns 0-1 and column 2.
    int end = x + 1;
    while (end < kScreenColumns && At(expected, end, y).Attr == want && At(actual, end, y).Attr == got) ++end;
    if (listed < kMaxRunsListed) {
      out += "  column" + std::string(end - x > 1 ? "s " : " ") + std::to_string(x);
      if (end - x > 1) out += "-" + std::to_string(end - 1);
      out += ": attribute " + Hex(want) + " expected, " + Hex(got) + " actual\n";
      ++listed;
    } else {
      // Runs past the limit are still walked, to be counted: eight runs give six lines and "and 2
      // more".
      ++unlisted;
    }
    x = end;
  }
  if (unlisted > 0) out += "  and " + std::to_string(unlisted) + " more runs of differing attributes\n";
  return out;
}

std::string RowDiff(const DumpCells& expected, const DumpCells& actual, int y) {
  std::string out = "row " + std::to_string(y) + ":\n";
  out += "  expected  |" + RowText(expected, y) + "|\n";
  out += "  actual    |" + RowText(actual, y) + "|\n";
  std::string marks;
  bool any = false;
  for (int x = 0; x < kScreenColumns; ++x) {
    // Only attributes are marked; differing characters are seen by comparing the two text lines
    // above.
    const bool differs = At(expected, x, y).Attr != At(actual, x, y).Attr;
    marks += differs ? '^' : ' ';
    any = any || differs;
  }
  if (any) {
    // Drops the trailing spaces; at least one '^' is there because any is set.
    marks.erase(marks.find_last_not_of(' ') + 1);
    out += "  attribute |" + marks + "\n";
    out += AttributeRuns(expected, actual, y);
  }
  return out;
}

}  // namespace

int CountDifferingRows(const DumpCells& expected, const DumpCells& actual) {
  int rows = 0;
  for (int y = 0; y < kScreenRows; ++y) rows += RowDiffers(expected, actual, y) ? 1 : 0;
  return rows;
}

std::string FormatScreenDiff(const DumpCells& expected, const DumpCells& actual) {
  std::string out;
  for (int y = 0; y < kScreenRows; ++y)
    if (RowDiffers(expected, actual, y)) out += RowDiff(expected, actual, y);
  return out;
}

}  // namespace yrk
