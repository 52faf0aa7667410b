#pragma once
// How a script call shows its collected text: several lines in a text window
// whose chosen hyperlink is returned, one line on the flashing message line.
// Kept as a table of procedures so tests can watch and choose.
#include <string>
#include <string_view>
#include <vector>

namespace yrk {

// At most this many lines are kept per call, each cut to this length.
constexpr std::size_t kScriptTextMaxLines = 1024;
constexpr std::size_t kScriptTextLineLen = 50;

struct ScriptWindowOps {
  // Opens a window with the lines, lets the player choose (hyperlinks
  // return their label) and closes it; the label chosen, or "".
  std::string (*show)(std::string_view title, const std::vector<std::string>& lines);
};

extern ScriptWindowOps ScriptWindow;
void ResetScriptWindow();

}  // namespace yrk
