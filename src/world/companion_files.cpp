#include "world/companion_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace yrk {

namespace {

bool SafeNamePart(std::string_view s) {
  if (s.find('/') != std::string_view::npos || s.find('\\') != std::string_view::npos) return false;
  if (s.find('\0') != std::string_view::npos) return false;
  return s.find("..") == std::string_view::npos;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Whether path names a regular file, a link followed.
bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The directory a lookup reads: "." for an empty one.
std::string Folder(const std::string& dir) { return dir.empty() ? std::string(".") : dir; }

// name inside folder, with one '/' between them unless folder ends with one.
std::string Join(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

// An entry of a directory whose name could be a companion of a base name.
struct ListedEntry {
  std::string Name;
  unsigned char Type;  // the directory's d_type: DT_REG, DT_DIR, DT_LNK, DT_UNKNOWN...
};

// The entries of folder whose names begin with base, letter case ignored
// ("." and ".." left out); false when the directory cannot be read, with
// errno saying why.
bool ListEntries(const std::string& folder, std::string_view base, std::vector<ListedEntry>& entries) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return false;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == ".." || name.size() < base.size()) continue;
    if (!SameIgnoringCase(name.substr(0, base.size()), base)) continue;
    entries.push_back(ListedEntry{std::string(name), entry->d_type});
  }
  ::closedir(listing);
  return true;
}

// Whether an entry is a regular file: its type as listed, or, for a link
// or a type the directory does not give, as its target is.
bool ListedRegular(const std::string& folder, const ListedEntry& entry) {
  if (entry.Type == DT_REG) return true;
  if (entry.Type != DT_LNK && entry.Type != DT_UNKNOWN) return false;
  return IsRegularFile(Join(folder, entry.Name));
}

// The companion wanted among the listed entries: the exact spelling when it
// is a regular file, else the smallest name (so the choice does not depend
// on the directory order) among the regular files matching it ignoring case.
std::string Choose(const std::string& folder, const std::vector<ListedEntry>& entries,
                   std::string_view wanted) {
  const std::string* found = nullptr;
  for (const ListedEntry& entry : entries) {
    if (!SameIgnoringCase(entry.Name, wanted) || !ListedRegular(folder, entry)) continue;
    if (entry.Name == wanted) return Join(folder, entry.Name);
    if (found == nullptr || entry.Name < *found) found = &entry.Name;
  }
  return found == nullptr ? "" : Join(folder, *found);
}

// One directory read for one base name, while a CompanionScanScope lives.
struct Listing {
  std::string Folder;
  std::string Base;
  bool Read = false;
  bool Missing = false;  // no such directory: no file can be reached in it either
  std::vector<ListedEntry> Entries;
};

int scope_depth = 0;
std::vector<Listing> listings;

const Listing& ListingFor(const std::string& folder, std::string_view base) {
  for (const Listing& listing : listings) {
    if (listing.Folder == folder && listing.Base == base) return listing;
  }
  Listing& listing = listings.emplace_back();
  listing.Folder = folder;
  listing.Base = base;
  listing.Read = ListEntries(folder, base, listing.Entries);
  listing.Missing = !listing.Read && (errno == ENOENT || errno == ENOTDIR);
  return listing;
}

// The lookup without a scope: the exact spelling asked for first, then the
// directory read.
std::string FindUnscoped(const std::string& folder, std::string_view base, const std::string& wanted) {
  std::string exact = Join(folder, wanted);
  if (IsRegularFile(exact)) return exact;
  std::vector<ListedEntry> entries;
  if (!ListEntries(folder, base, entries)) return "";
  return Choose(folder, entries, wanted);
}

// Feeds one physical line (without its LF) through the line rules. Returns
// false once reading must stop.
class LineFeeder {
 public:
  explicit LineFeeder(const ConfigLineProc& proc) : proc_(proc) {}
  bool Line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kConfigLineLen) line = line.substr(0, kConfigLineLen);
    if (line.empty()) return ++empty_lines_ < kConfigEmptyLineStop;
    if (line.front() != '#') proc_(line);
    return true;
  }

 private:
  const ConfigLineProc& proc_;
  int empty_lines_ = 0;
};

}  // namespace

CompanionScanScope::CompanionScanScope() { ++scope_depth; }

CompanionScanScope::~CompanionScanScope() {
  if (--scope_depth == 0) listings.clear();
}

std::string FindCompanionFile(const std::string& dir, std::string_view base, std::string_view ext) {
  if (base.empty() || !SafeNamePart(base) || !SafeNamePart(ext)) return "";
  const std::string wanted = std::string(base) + std::string(ext);
  const std::string folder = Folder(dir);
  if (scope_depth == 0) return FindUnscoped(folder, base, wanted);
  const Listing& listing = ListingFor(folder, base);
  if (listing.Missing) return "";
  // A directory that cannot be listed may still let a named file be reached.
  if (!listing.Read) return FindUnscoped(folder, base, wanted);
  return Choose(folder, listing.Entries, wanted);
}

void ForEachConfigLine(std::string_view text, const ConfigLineProc& proc) {
  LineFeeder feeder(proc);
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!feeder.Line(line)) return;
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

bool ForEachConfigFileLine(const std::string& path, const ConfigLineProc& proc) {
  // Devices, pipes and directories could feed endless lines or none.
  if (path.empty() || !IsRegularFile(path)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  LineFeeder feeder(proc);
  std::string line;
  long bytes_left = kConfigFileMaxBytes;
  bool more = true;
  while (more) {
    line.clear();
    bool ended = false;  // the line ended with LF
    int c = EOF;
    while (bytes_left > 0 && (c = std::fgetc(f)) != EOF) {
      --bytes_left;
      if (c == '\n') {
        ended = true;
        break;
      }
      // Keep one byte past the limit so a CR right after a full line is seen.
      if (line.size() <= kConfigLineLen) line.push_back(static_cast<char>(c));
    }
    if (!ended && line.empty()) break;
    more = feeder.Line(line) && ended;
  }
  std::fclose(f);
  return true;
}

}  // namespace yrk
