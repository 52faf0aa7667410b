#include "world/companion_files.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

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

bool IsRegularFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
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

std::string FindCompanionFile(const std::string& dir, std::string_view base, std::string_view ext) {
  if (base.empty() || !SafeNamePart(base) || !SafeNamePart(ext)) return "";
  std::string wanted = std::string(base) + std::string(ext);
  std::filesystem::path folder = dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
  std::filesystem::path exact = folder / wanted;
  if (IsRegularFile(exact)) return exact.string();
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return "";
  std::string found;
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    if (!SameIgnoringCase(name, wanted) || !IsRegularFile(entry.path())) continue;
    // Several spellings may exist: take the smallest name so the choice
    // does not depend on the directory order.
    if (found.empty() || name < found) found = name;
  }
  return found.empty() ? "" : (folder / found).string();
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
