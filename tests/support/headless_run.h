#pragma once
// Runs the built yrk program headless with a key script and returns its exit
// status, what it wrote on stderr and the parsed screen dump of the run.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace yrk::test {

struct HeadlessRun {
  int ExitStatus = -1;  // -1 when the program did not exit normally
  std::string Stderr;
  std::string Stdout;
  std::string DumpText;  // the dump file as written
  std::optional<std::array<Cell, kScreenColumns * kScreenRows>> Screen;
  // Every other file the run left in its working directory, by name.
  std::map<std::string, std::string> Files;

  Cell At(int x, int y) const { return (*Screen)[y * kScreenColumns + x]; }
  // Characters of screen row y, columns from..from+count-1 (code 0 as ' ').
  std::string Row(int y, int from = 0, int count = kScreenColumns) const;
};

// Runs binary with --headless --dump-screen <temp file> and the extra
// arguments, in a fresh temporary working directory (files named in
// `files` are written there first, name then content).
HeadlessRun RunBinaryHeadless(const std::string& binary, const std::vector<std::string>& arguments,
                        const std::vector<std::pair<std::string, std::string>>& files = {});

// The same without any argument added (no --headless, no dump).
HeadlessRun RunBinaryRaw(const std::string& binary, const std::vector<std::string>& arguments);

#ifdef YRK_BINARY
inline HeadlessRun RunHeadless(const std::vector<std::string>& arguments,
                               const std::vector<std::pair<std::string, std::string>>& files = {}) {
  return RunBinaryHeadless(YRK_BINARY, arguments, files);
}
inline HeadlessRun RunProgramRaw(const std::vector<std::string>& arguments) {
  return RunBinaryRaw(YRK_BINARY, arguments);
}
#endif

}  // namespace yrk::test
