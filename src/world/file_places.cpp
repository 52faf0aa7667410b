// The loaded world's directory and the directory written files go to.
#include "world/file_places.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "world/companion_files.h"

namespace yrk {

namespace {

std::string world_directory = ".";

// Null is an unset environment variable; an empty one fails as well, its first character being the
// terminator.
bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

std::string WorldDirectory() { return world_directory; }

void SetWorldDirectory(const std::string& dir) { world_directory = dir.empty() ? "." : dir; }

std::string DirectoryOfPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  // The root keeps its slash: for "/cave" the substring before it would be empty, and
  // SetWorldDirectory would turn that into ".".
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string FileNameOfPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // "worlds/cave" gives "cave"; a path that ends in '/' gives an empty name.
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string UserDataDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (IsAbsolute(xdg)) return std::string(xdg) + "/yrk";
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return std::string(home) + "/.local/share/yrk";
  return "";
}

bool DirectoryWritable(const std::string& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return false;
  // Creating an entry in a directory takes search permission as well as write permission, so both
  // are asked for.
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

std::string WritableDirectory() {
  const std::string world_dir = WorldDirectory();
  if (DirectoryWritable(world_dir)) return world_dir;
  const std::string data_dir = UserDataDirectory();
  if (data_dir.empty()) return "";
  std::error_code ec;
  // ec keeps a failure from throwing and is not examined: the check on the next line decides, so a
  // directory that could not be made ends as "".
  std::filesystem::create_directories(data_dir, ec);
  return DirectoryWritable(data_dir) ? data_dir : "";
}

std::string WritableFilePath(std::string_view file_name) {
  if (file_name.empty()) return "";
  const std::string dir = WritableDirectory();
  if (dir.empty()) return "";
  return dir + "/" + std::string(file_name);
}

std::string FindWorldCompanion(std::string_view base, std::string_view ext) {
  std::string found = FindCompanionFile(WorldDirectory(), base, ext);
  if (!found.empty()) return found;
  // WritableFilePath may have fallen back to this directory, so files written there are found
  // again here.
  const std::string data_dir = UserDataDirectory();
  if (data_dir.empty()) return "";
  return FindCompanionFile(data_dir, base, ext);
}

}  // namespace yrk
