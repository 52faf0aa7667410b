#pragma once
// Two small file services: whether a file can be read, and the chooser that
// lists the subdirectories and the files of one extension of the current
// directory in a text window, lets the user walk into other directories and
// returns the chosen name without its extension.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yrk {

constexpr std::size_t kFileNameLen = 128;

// True when name (cut to 128 characters) is a file that can be opened for
// reading; a directory or any error gives false.
bool FileExists(std::string_view name);

// The chooser's listing of one directory: subdirectory names (".." first
// unless dir is the root; hidden entries left out) and the names of the
// files whose names end in extension, letter case ignored, each with that
// ending cut off. Both lists are sorted by name ignoring letter case; together
// they hold at most kChooserMaxEntries names.
struct ChooserListing {
  std::vector<std::string> Directories;
  std::vector<std::string> Files;
};
constexpr int kChooserMaxEntries = 1023;  // the window's last line is "Exit"
ChooserListing ListChooserDirectory(const std::string& dir, std::string_view extension);

// The chooser's window title: title + ": " + the directory, the directory
// shown as "..." and its last 24 characters when longer; cut to 50.
std::string ChooserTitle(std::string_view title, std::string_view directory);

// Called when a file was chosen in a directory other than the one the
// chooser started in (the world chooser resets its remembered positions).
using ChooserDirectoryChangedProc = void (*)();

// Lists the current directory in a text window, starting on line position
// (brought into the list's range). Accepting a directory changes into it and
// lists it; accepting a file sets result to its name without the extension
// (in the directory then current) and position to its line; "Exit" or Esc
// give an empty result and change back to the start directory.
void ChooseFile(std::string& result, std::string_view title, std::string_view extension,
                std::int16_t& position, ChooserDirectoryChangedProc on_directory_changed = nullptr);

}  // namespace yrk
