/*
 * Builds the chooser's directory listing and its window title. One pass over the directory splits
 * the entries into subdirectories and matching files; both lists are then sorted, the parent entry
 * is put in front and the total is cut to the limit, directories taking precedence.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "textwin/chooser.h"
#include "textwin/text_window.h"

namespace yrk {
namespace {

namespace fs = std::filesystem;

std::string Folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool EndsWithIgnoringCase(std::string_view name, std::string_view ending) {
  return name.size() >= ending.size() &&
         Folded(name.substr(name.size() - ending.size())) == Folded(ending);
}

void SortIgnoringCase(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string fa = Folded(a), fb = Folded(b);
    // Names equal but for case fall back to byte order, so "A" comes before "a" whatever order the
    // directory gives them in.
    return fa != fb ? fa < fb : a < b;
  });
}

bool IsRoot(const std::string& dir) {
  std::error_code ec;
  const fs::path path = fs::absolute(dir.empty() ? "." : dir, ec);
  return !ec && path == path.root_path();
}

}  // namespace

ChooserListing ListChooserDirectory(const std::string& dir, std::string_view extension) {
  ChooserListing listing;
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? "." : dir, fs::directory_options::skip_permission_denied,
                            ec);
  const fs::directory_iterator end;
  // A directory that cannot be opened skips the loop, and an error midway ends it with the names
  // read so far kept.
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Hidden entries are left out of the list.
    if (name.empty() || name[0] == '.') continue;
    std::error_code kind_ec;
    if (it->is_directory(kind_ec)) {
      listing.Directories.push_back(name);
    } else if (!kind_ec && name.size() > extension.size() &&
               EndsWithIgnoringCase(name, extension)) {
      listing.Files.push_back(name.substr(0, name.size() - extension.size()));
    }
  }
  SortIgnoringCase(listing.Directories);
  SortIgnoringCase(listing.Files);
  // Added after the sort, which could put other names before it, and before the cut, so it counts
  // towards the limit.
  if (!IsRoot(dir)) listing.Directories.insert(listing.Directories.begin(), "..");
  const auto max_entries = static_cast<std::size_t>(kChooserMaxEntries);
  if (listing.Directories.size() > max_entries) listing.Directories.resize(max_entries);
  // The subtraction cannot wrap below zero, as the directories were cut first; 1000 directories
  // leave room for 23 files.
  listing.Files.resize(std::min(listing.Files.size(), max_entries - listing.Directories.size()));
  return listing;
}

std::string ChooserTitle(std::string_view title, std::string_view directory) {
  constexpr std::size_t kShownLen = 24;
  std::string shown(directory);
  if (shown.size() > kShownLen) shown = "..." + shown.substr(shown.size() - kShownLen);
  std::string out = std::string(title) + ": " + shown;
  return out.substr(0, kTextWindowTitleLen);
}

}  // namespace yrk
