#pragma once
// Files that come with a world (name + .CFG, .INI, ...): finding them next to
// the world without regard to letter case, and reading their lines.
#include <functional>
#include <string>
#include <string_view>

namespace yrk {

// Longest line kept by the line readers; the rest of a longer line is dropped.
constexpr std::size_t kConfigLineLen = 255;
// Reading ends at this many empty lines in total.
constexpr int kConfigEmptyLineStop = 65;
// The file readers read at most this many bytes of a file.
constexpr long kConfigFileMaxBytes = 16L * 1024 * 1024;

// The path of base + ext inside dir, matched ignoring letter case (world CAVE
// finds cave.cfg; an exact match wins). An empty dir means the current
// directory. Returns "" when there is no such regular file, when base is
// empty, or when base or ext holds a '/', a '\\', a NUL or "..".
std::string FindCompanionFile(const std::string& dir, std::string_view base, std::string_view ext);

// While one lives, FindCompanionFile reads each directory once for each base
// name: the first lookup lists the entries that could match, and the later
// ones (the other extensions) are answered from that list, with the same
// choice. For a run of lookups with no file made, renamed or removed
// between them, such as a world's load (its .CFG, .HI and .INI). Scopes may
// nest; the lists go with the outermost.
class CompanionScanScope {
 public:
  CompanionScanScope();
  ~CompanionScanScope();
  CompanionScanScope(const CompanionScanScope&) = delete;
  CompanionScanScope& operator=(const CompanionScanScope&) = delete;
};

using ConfigLineProc = std::function<void(std::string_view line)>;

// Calls proc for every line that matters: lines are cut to kConfigLineLen,
// empty lines are counted and skipped (the kConfigEmptyLineStop-th ends the
// reading), lines starting with '#' are skipped. Lines end with LF or CR LF.
void ForEachConfigLine(std::string_view text, const ConfigLineProc& proc);
// The same over a file; an empty path, a file that cannot be opened or that
// is not a regular file gives no lines. Returns whether the file was read.
bool ForEachConfigFileLine(const std::string& path, const ConfigLineProc& proc);

}  // namespace yrk
