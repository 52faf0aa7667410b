#pragma once
// Golden screens go through the program's own screen checks. A run of the
// binary takes GoldenScreenArguments (--expect-screen, plus --update-expected
// when YRK_UPDATE_GOLDEN=1); a screen taken in this process is checked with
// CheckGoldenScreen, the same reader, diff and update switch. Rewrite golden
// files only on purpose, and read their diff before committing them.
#include <string>
#include <vector>

#include "platform/platform.h"

namespace yrk::test {

bool UpdatingGolden();

// The command-line arguments that compare the screen at the stop with path.
std::vector<std::string> GoldenScreenArguments(const std::string& path);

// Empty when the screen matches path (or path was rewritten); otherwise the
// checks' report: the file that could not be read, or the diff.
std::string CheckGoldenScreen(const ScreenFrame& screen, const std::string& path);

}  // namespace yrk::test
