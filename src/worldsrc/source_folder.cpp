/*
 * Moves a world source between disk and the in-memory SourceFiles map, and copies the companion
 * files that travel with a world. Loading and copying both go through ReadWholeFile, which
 * enforces a size limit, and all writing goes through WriteFileAtomically. Failures come back as
 * false with a reason in error, except in the companion listings, which just return what they
 * found.
 */
#include "worldsrc/source_folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "world/atomic_file.h"

namespace yrk::worldsrc {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kMaxSourceBytes = 64u << 20;
constexpr std::size_t kMaxCompanionBytes = 16u << 20;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool IsCompanionExtension(const fs::path& path) {
  const std::string ext = Upper(path.extension().string());
  return ext == ".CFG" || ext == ".HLP" || ext == ".INI";
}

// Regular files of dir that pass keep, in name order.
template <typename Keep>
std::vector<std::string> FilesIn(const fs::path& dir, Keep keep) {
  std::vector<std::string> found;
  std::error_code ec;
  // An error while opening or stepping through the folder ends the loop, so a missing folder gives
  // an empty list.
  for (auto it = fs::directory_iterator(dir.empty() ? "." : dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec) && IsCompanionExtension(it->path()) && keep(it->path())) {
      found.push_back(it->path().string());
    }
  }
  // Directory iteration has no defined order; sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t max_bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  bytes.clear();
  char chunk[65536];
  // The last read usually comes up short and sets the fail state, so gcount decides whether there
  // are still bytes to append. The next read then yields none and ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Checked after each chunk, so at most one chunk beyond the limit is held. On failure bytes
    // keeps what was read so far.
    if (bytes.size() > max_bytes) {
      error = path + ": larger than " + std::to_string(max_bytes) + " bytes";
      return false;
    }
  }
  if (in.bad()) {
    error = path + ": read failed";
    return false;
  }
  return true;
}

std::vector<std::string> CompanionsNamed(const std::string& dir, const std::string& base) {
  const std::string stem = Upper(base);
  return FilesIn(dir, [&](const fs::path& p) { return Upper(p.stem().string()) == stem; });
}

std::vector<std::string> SourceCompanions(const std::string& dir) {
  return FilesIn(dir, [](const fs::path&) { return true; });
}

bool CopyCompanions(const std::vector<std::string>& files, const std::string& dir,
                    const std::string& rename_to, std::string& error) {
  for (const std::string& file : files) {
    std::string bytes;
    if (!ReadWholeFile(file, bytes, kMaxCompanionBytes, error)) return false;
    const fs::path from(file);
    // With rename_to "CAVE", town.cfg is written as CAVE.CFG; with an empty rename_to it stays
    // town.cfg.
    const std::string name =
        rename_to.empty() ? from.filename().string() : rename_to + Upper(from.extension().string());
    const fs::path to = fs::path(dir.empty() ? "." : dir) / name;
    if (!WriteFileAtomically(to.string(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                             bytes.size())) {
      error = to.string() + ": cannot be written";
      return false;
    }
  }
  return true;
}

bool LoadSourceFolder(const std::string& dir, SourceFiles& files, std::string& error) {
  files.clear();
  std::error_code ec;
  std::size_t total = 0;
  auto add = [&](const fs::path& path) {
    std::string bytes;
    // Each file gets only what the earlier ones left of the shared limit. A successful read never
    // exceeds that remainder, so the subtraction cannot wrap below zero.
    if (!ReadWholeFile(path.string(), bytes, kMaxSourceBytes - total, error)) return false;
    total += bytes.size();
    // Keys are relative and use forward slashes on every platform, so they match the names
    // BoardFile builds, such as "boards/03-the-cellar.toml".
    files[fs::relative(path, dir, ec).generic_string()] = std::move(bytes);
    return true;
  };
  const fs::path world = fs::path(dir) / kWorldFileName;
  if (!fs::is_regular_file(world, ec)) {
    error = world.string() + ": missing (not a world source folder)";
    return false;
  }
  if (!add(world)) return false;
  const fs::path boards = fs::path(dir) / kBoardsFolder;
  // A missing boards folder is no failure here; the map then holds world.toml alone.
  if (!fs::is_directory(boards, ec)) return true;
  for (auto it = fs::recursive_directory_iterator(boards, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec) && !add(it->path())) return false;
  }
  if (ec) {
    error = boards.string() + ": " + ec.message();
    return false;
  }
  return true;
}

bool WriteSourceFolder(const std::string& dir, const SourceFiles& files, bool replace, std::string& error) {
  std::error_code ec;
  const fs::path root(dir);
  if (fs::exists(root, ec) && !fs::is_empty(root, ec)) {
    if (!replace) {
      error = dir + ": not empty (use --force to replace its world source)";
      return false;
    }
    // Only these two entries are removed, so companion files in the folder survive. Clearing
    // boards/ as a whole also drops files of boards the new source no longer has.
    fs::remove(root / kWorldFileName, ec);
    fs::remove_all(root / kBoardsFolder, ec);
  }
  for (const auto& [name, content] : files) {
    const fs::path path = root / name;
    fs::create_directories(path.parent_path(), ec);
    if (ec || !WriteFileAtomically(path.string(), reinterpret_cast<const std::uint8_t*>(content.data()),
                                   content.size())) {
      error = path.string() + ": cannot be written";
      return false;
    }
  }
  return true;
}

}  // namespace yrk::worldsrc
