// The start-up file kelpoyrk.cfg and its option words.
#include "frame/startup_options.h"

#include <fstream>

namespace yrk {

namespace {

// Only the first six lines matter; a file is read no further than this, so
// one endless line cannot hold the start-up up.
constexpr std::size_t kStartupFileMaxBytes = 64 * 1024;

}  // namespace

StartupFileLines StartupLinesFromText(std::string_view text) {
  StartupFileLines lines;
  std::size_t pos = 0;
  for (std::string& line : lines) {
    if (pos >= text.size()) break;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    line.assign(raw.substr(0, kStartupLineLen));
    pos = end + 1;
  }
  return lines;
}

StartupFileLines ReadStartupFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::string text(kStartupFileMaxBytes, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(file.gcount()));
  return StartupLinesFromText(text);
}

void ApplyStartupWord(std::string_view word, StartupOptionSet& options, int& internal_speed) {
  if (word == "NEUROMOTORASSIST") {
    options.NeuromotorAssist = true;
  } else if (word == "VISUALSOUND") {
    options.VisualSound = true;
  } else if (word == "KEYSHAPES") {
    options.KeyShapes = true;
  } else if (word == "SKIPTOTITLE") {
    options.SkipToTitle = true;
  } else if (word.size() == 7 && word.substr(0, 6) == "SPEED " && word[6] >= '1' &&
             word[6] <= '9') {
    // Exactly "SPEED d": a longer word is no speed word.
    internal_speed = word[6] - '0' + 4;
  }
}

}  // namespace yrk
