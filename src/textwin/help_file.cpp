#include "textwin/help_file.h"

#include <cstdio>
#include <memory>

#include "world/companion_files.h"
#include "world/file_places.h"

namespace yrk {
namespace {

constexpr char kCtrlZ = '\x1A';

// Reads lines from next() (a character, or -1 at the end) into the window.
template <typename NextChar>
void ReadLines(NextChar next, TextWindow& window) {
  TextWindowClear(window);
  std::string line;
  bool pending = false;   // characters seen since the last line end
  bool after_cr = false;  // the LF of a CR LF pair is not a second line end
  for (int c = next(); c >= 0 && c != kCtrlZ; c = next()) {
    if (window.LineCount >= kTextWindowMaxLines) return;
    if (c == '\n' && after_cr) {
      after_cr = false;
      continue;
    }
    after_cr = (c == '\r');
    if (c == '\r' || c == '\n') {
      TextWindowAppend(window, line);
      line.clear();
      pending = false;
      continue;
    }
    pending = true;
    // The rest of a longer line is skipped.
    if (line.size() < kTextWindowLineLen) line.push_back(static_cast<char>(c));
  }
  if (pending) TextWindowAppend(window, line);
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string FindHelpFile(std::string_view file_name) {
  std::string name(file_name.substr(0, 128));
  if (name.find('.') == std::string::npos) name += ".HLP";
  if (!name.empty() && name[0] == '*') name.erase(0, 1);
  const std::size_t dot = name.rfind('.');
  return FindCompanionFile(WorldDirectory(), std::string_view(name).substr(0, dot),
                           std::string_view(name).substr(dot));
}

void TextWindowLoadText(std::string_view text, TextWindow& window) {
  std::size_t pos = 0;
  ReadLines([&]() { return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : -1; },
            window);
}

void TextWindowLoadFile(std::string_view file_name, TextWindow& window) {
  TextWindowClear(window);
  const std::string path = FindHelpFile(file_name);
  if (path.empty()) return;
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return;
  ReadLines([&]() { return std::fgetc(file.get()); }, window);
}

}  // namespace yrk
