#pragma once
// How a script call shows its collected text when it holds several lines: a
// text window whose chosen hyperlink is returned.
#include <string>
#include <string_view>
#include <vector>

namespace yrk {

// At most this many lines are kept per call, each cut to this length.
constexpr std::size_t kScriptTextMaxLines = 1024;
constexpr std::size_t kScriptTextLineLen = 50;

// Opens a window with the lines, lets the player choose (hyperlinks return
// their label) and closes it; the label chosen, or "".
std::string ShowScriptWindow(std::string_view title, const std::vector<std::string>& lines);

}  // namespace yrk
