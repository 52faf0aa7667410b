#pragma once
// A readable difference of two screens, for a screen that is not the one a
// test or a world author expected: every row that differs shows the expected
// characters above the actual ones, and, where attributes differ, a line of
// marks under those cells and the attribute bytes of each marked run.
#include <string>

#include "platform/screen_dump.h"

namespace yrk {

// The number of rows in which the screens differ (characters or attributes).
int CountDifferingRows(const DumpCells& expected, const DumpCells& actual);

// Empty when the screens are the same; otherwise one block of lines per
// differing row, each line ending in '\n'.
std::string FormatScreenDiff(const DumpCells& expected, const DumpCells& actual);

}  // namespace yrk
