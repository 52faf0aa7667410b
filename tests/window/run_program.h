#pragma once
// Helpers for tests that run the yrk program itself.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace yrk::testing {

// Runs a shell command and returns what it printed (stdout and stderr).
inline std::string RunCapture(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  const int rc = pclose(pipe);
  if (status != nullptr) *status = rc;
  return out;
}

inline bool CommandExists(const std::string& name) {
  int status = 0;
  RunCapture("command -v " + name + " >/dev/null", &status);
  return status == 0;
}

// The program accepts --frontend (the front-end choice is wired in).
inline bool ProgramHasFrontends() {
  return RunCapture(std::string("'") + YRK_BINARY + "' --help").find("--frontend") != std::string::npos;
}

// A fresh directory under the temporary folder, removed with the object.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& tag)
      : path_(std::filesystem::temp_directory_path() / (tag + "_" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Leak reports of system libraries (X11, D-Bus, audio) would fail a run
// built with sanitizers; the program's own faults still abort it.
constexpr const char* kRunEnv = "ASAN_OPTIONS=detect_leaks=0 ";

}  // namespace yrk::testing
