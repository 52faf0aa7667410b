// Save failure and save place texts for the message line.
#include "world/save_messages.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace yrk {

namespace {

constexpr std::string_view kEllipsis = "...";

struct Reason {
  int error;
  std::string_view words;
};

// The errors a save can meet, each at most 29 characters: with the longest
// save name (8 + ".SAV") the whole text then fits the message line.
constexpr Reason kReasons[] = {
    {0, "no folder can be written"},
    {ENOSPC, "no space left on the disk"},
    {EDQUOT, "the disk quota is used up"},
    {EROFS, "the disk is read-only"},
    {EACCES, "not allowed to write there"},
    {EPERM, "not allowed to write there"},
    {EIO, "the disk reported an error"},
    {ENOENT, "the folder does not exist"},
    {ENOTDIR, "the folder does not exist"},
    {EISDIR, "a folder has that name"},
    {EINVAL, "the name is not a file name"},
    {ENAMETOOLONG, "the name is too long"},
    {EFBIG, "the file would be too large"},
    {EMFILE, "too many files are open"},
    {ENFILE, "too many files are open"},
    {ENOMEM, "not enough memory"},
};

// The home directory at the start of dir becomes "~".
std::string ShortHome(std::string_view dir) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return std::string(dir);
  std::string_view home_dir(home);
  while (home_dir.size() > 1 && home_dir.back() == '/') home_dir.remove_suffix(1);
  if (dir == home_dir) return "~";
  if (dir.size() > home_dir.size() && dir.starts_with(home_dir) && dir[home_dir.size()] == '/') {
    return "~" + std::string(dir.substr(home_dir.size()));
  }
  return std::string(dir);
}

}  // namespace

std::string FileErrorReason(int error) {
  for (const Reason& reason : kReasons) {
    if (reason.error == error) return std::string(reason.words);
  }
  // Any other error in the system's own words, as a clause.
  std::string words = std::strerror(error);
  const char first = words.empty() ? '\0' : words[0];
  if (first >= 'A' && first <= 'Z') words[0] = static_cast<char>(first - 'A' + 'a');
  return words;
}

std::string FitText(std::string_view head, std::string_view part, std::string_view tail,
                    std::size_t width) {
  std::string text = std::string(head) + std::string(part) + std::string(tail);
  if (text.size() <= width) return text;
  const std::size_t fixed = head.size() + tail.size() + kEllipsis.size();
  if (fixed < width) {
    const std::size_t keep = width - fixed;
    return std::string(head) + std::string(kEllipsis) + std::string(part.substr(part.size() - keep)) +
           std::string(tail);
  }
  text.resize(width);
  return text;
}

std::string SaveFailedText(std::string_view file_name, int error) {
  return FitText("Could not save ", file_name, ": " + FileErrorReason(error));
}

std::string SavedElsewhereText(std::string_view file_name, std::string_view dir) {
  const std::string head = "Saved " + std::string(file_name) + " in ";
  return FitText(head, ShortHome(dir), "");
}

}  // namespace yrk
