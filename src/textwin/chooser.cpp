#include "textwin/chooser.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "textwin/line_kinds.h"
#include "textwin/text_window.h"

namespace yrk {
namespace {

namespace fs = std::filesystem;

std::string CurrentDirectory() {
  std::error_code ec;
  const fs::path path = fs::current_path(ec);
  return ec ? std::string() : path.string();
}

// A directory line: a link whose target is the name. A name starting with
// "-" would read as a help-file link, so its target gets a "./" in front;
// the chooser changes directory by the line number, not by the target.
std::string DirectoryLine(const std::string& name) {
  const std::string target = (!name.empty() && name[0] == '-') ? "./" + name : name;
  return "!" + target + ";[" + name + "]";
}

// A file line shows the name; a name that starts with a character giving a
// line its kind (a link, a label, ...) gets a blank in front so that it
// shows as the plain name it is.
std::string FileLine(const std::string& name) {
  if (TextWindowLineKind(name) != TextLineKind::kPlain) return " " + name;
  return name;
}

void FillWindow(TextWindow& window, const ChooserListing& listing, std::int16_t position) {
  TextWindowClear(window);
  for (const std::string& dir : listing.Directories) TextWindowAppend(window, DirectoryLine(dir));
  for (const std::string& file : listing.Files) TextWindowAppend(window, FileLine(file));
  TextWindowAppend(window, "Exit");
  // A remembered position beyond this list is brought into range.
  window.LinePos = static_cast<std::int16_t>(std::clamp<int>(position, 1, window.LineCount));
}

}  // namespace

bool FileExists(std::string_view name) {
  const std::string path(name.substr(0, kFileNameLen));
  if (path.empty()) return false;
  std::error_code ec;
  // A directory can be opened for reading here, unlike a file.
  if (fs::is_directory(path, ec)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

void ChooseFile(std::string& result, std::string_view title, std::string_view extension,
                std::int16_t& position, ChooserDirectoryChangedProc on_directory_changed) {
  result.clear();
  const std::string start = CurrentDirectory();
  TextWindow window;
  for (;;) {
    const std::string here = CurrentDirectory();
    const ChooserListing listing = ListChooserDirectory(here, extension);
    window.Title = ChooserTitle(title, here);
    FillWindow(window, listing, position);
    TextWindowOpen(window);
    TextWindowSelect(window, kTextWindowSelectMode);
    TextWindowClose(window);
    const int line = window.LinePos;
    const int dir_count = static_cast<int>(listing.Directories.size());
    std::error_code ec;
    if (TextWindowRejected || line >= window.LineCount) {
      if (!start.empty()) fs::current_path(start, ec);
      break;
    }
    if (line <= dir_count) {
      fs::current_path(listing.Directories[static_cast<std::size_t>(line - 1)], ec);
      TextWindowFree(window);
      continue;
    }
    result = listing.Files[static_cast<std::size_t>(line - dir_count - 1)].substr(0, kFileNameLen);
    if (CurrentDirectory() != start && on_directory_changed != nullptr) on_directory_changed();
    position = static_cast<std::int16_t>(line);
    break;
  }
  TextWindowFree(window);
}

}  // namespace yrk
