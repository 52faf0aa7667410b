#pragma once
// Shared by the demo tests: a scratch folder holding the bundled world and a
// start-up file without questions, and the files a run leaves there.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "window/run_program.h"

namespace yrk::demo_test {

// The demo world as the build packs it from worlds/demo, with its companions.
inline std::filesystem::path SourceWorlds() { return std::filesystem::path(YRK_DEMO_DIR); }

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A scratch folder with DEFAULT.YRK (a world of creatures, objects and
// random moves) and its companions, and a kelpoyrk.cfg that skips the questions.
class DemoDir : public testing::ScratchDir {
 public:
  explicit DemoDir(const std::string& tag) : ScratchDir(tag) {
    for (const char* name : {"DEFAULT.YRK", "DEFAULT.CFG", "DEFAULT.HLP"})
      std::filesystem::copy_file(SourceWorlds() / name, File(name));
    WriteFile(File("kelpoyrk.cfg"), "\nACCESSIBLE\nSKIPTOTITLE\n");
  }
  // Runs the program in this folder with args; returns its output.
  std::string Run(const std::string& args, int* status) const { return RunIn("", args, status); }
  // The same in the folder sub of this one.
  std::string RunIn(const std::string& sub, const std::string& args, int* status) const {
    return testing::RunCapture(
        "cd '" + File(sub) + "' && " + testing::kRunEnv + "timeout 120 '" + YRK_BINARY + "' " + args, status);
  }
  // Polls until the file exists; false after about 30 s.
  bool WaitForFile(const std::string& name) const {
    for (int i = 0; i < 300; ++i) {
      if (std::filesystem::exists(File(name))) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
};

// Pauses of 40..400 ms, different in every run: keys typed at irregular times.
class IrregularPause {
 public:
  IrregularPause() : random_(std::random_device{}()) {}
  void operator()() {
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(40, 400)(random_)));
  }

 private:
  std::mt19937 random_;
};

}  // namespace yrk::demo_test
