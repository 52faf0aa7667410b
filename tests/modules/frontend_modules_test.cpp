// The heavy front-end libraries are mapped only by the runs that use them,
// and a front-end whose module is missing or broken is reported, not run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/modules/module_abi.h"
#include "window/run_program.h"

namespace yrk {
namespace {

namespace fs = std::filesystem;
using testing::kRunEnv;
using testing::RunCapture;
using testing::ScratchDir;

// The shared libraries the dynamic loader opened during a run of yrk with
// these arguments (file names only), from its LD_DEBUG=files report. No
// display is named, so that a window front-end cannot open.
std::set<std::string> LibrariesOpened(const std::string& cwd, const std::string& arguments) {
  const std::string out = RunCapture("(cd '" + cwd + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + kRunEnv +
                                     "LD_DEBUG=files '" YRK_BINARY "' " + arguments + " </dev/null >/dev/null)");
  std::set<std::string> opened;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find("file=");
    if (at == std::string::npos) continue;
    const std::string path = line.substr(at + 5, line.find_first_of(" \t[", at + 5) - at - 5);
    opened.insert(fs::path(path).filename().string());
  }
  return opened;
}

bool Opened(const std::set<std::string>& opened, const std::string& prefix) {
  for (const std::string& name : opened) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

TEST(FrontendModulesTest, EachRunMapsOnlyTheLibrariesItUses) {
  ScratchDir dir("yrk_modules_libs");
  const std::string world = YRK_DEMO_DIR "/DEFAULT.YRK";
  const std::vector<std::string> heavy = {"libSDL2", "libncursesw", "libfreetype", "libpng16", "libcrypto",
                                          "yrk-window", "yrk-terminal", "yrk-pictures"};
  struct Case {
    std::string Arguments;
    std::set<std::string> Expected;  // of `heavy`, exactly these are opened
  };
  const std::vector<Case> cases = {
      {"--headless --max-time 1", {}},
      {"--help", {}},
      {"--version", {}},
      {"--headless --max-time 1 --screenshot shot.png", {"libfreetype", "libpng16", "yrk-pictures"}},
      {"--headless --keys WAIT:5 --record-demo play.demo '" + world + "'", {"libcrypto"}},
      // Each front-end's module is loaded even when the front-end then cannot start.
      {"--frontend window", {"libSDL2", "libfreetype", "libpng16", "yrk-window"}},
      {"--frontend terminal", {"libSDL2", "libncursesw", "yrk-terminal"}},
  };
  for (const Case& c : cases) {
    const std::set<std::string> opened = LibrariesOpened(dir.File(""), c.Arguments);
    ASSERT_TRUE(Opened(opened, "libc.so")) << "no loader report for " << c.Arguments;
    for (const std::string& library : heavy) {
      EXPECT_EQ(Opened(opened, library), c.Expected.count(library) == 1) << library << " with " << c.Arguments;
    }
  }
}

// A copy of the program in a folder of its own: no module beside it and
// none installed next to it, unless a test puts one there.
class MissingModulesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new ScratchDir("yrk_modules_missing");
    fs::create_directories(dir_->File("bin"));
    fs::copy_file(YRK_BINARY, Program());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string Program() { return dir_->File("bin/yrk"); }
  // Runs the copy in the scratch folder with `env` (VAR=value ...) added.
  static std::string Run(const std::string& env, const std::string& arguments, int* status) {
    return RunCapture("cd '" + dir_->File("") + "' && env " + env + " " + kRunEnv + "'" + Program() + "' " +
                          arguments + " </dev/null",
                      status);
  }
  static ScratchDir* dir_;
};
ScratchDir* MissingModulesTest::dir_ = nullptr;

TEST_F(MissingModulesTest, AFrontEndAskedForIsReportedAndTheRunFails) {
  struct Case {
    std::string Arguments;
    std::string Message;
    std::string Module;
  };
  const std::vector<Case> cases = {
      {"--frontend window", "yrk: the window front-end is not available: ", "yrk-window.so"},
      {"--frontend terminal", "yrk: the terminal front-end is not available: ", "yrk-terminal.so"},
      {"--headless --max-time 1 --screenshot shot.png", "yrk: --screenshot: pictures are not available: ",
       "yrk-pictures.so"},
  };
  for (const Case& c : cases) {
    for (const bool broken : {false, true}) {
      const std::string module = dir_->File("bin/" + c.Module);
      if (broken) std::ofstream(module) << "not a shared object";
      int status = 0;
      const std::string out = Run("-u DISPLAY -u WAYLAND_DISPLAY", c.Arguments, &status);
      fs::remove(module);
      SCOPED_TRACE(c.Arguments + (broken ? " (broken module)" : " (no module)"));
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
      // The loader's message names the file it tried.
      EXPECT_NE(out.find(c.Message), std::string::npos) << out;
      EXPECT_NE(out.find(c.Module), std::string::npos) << out;
      EXPECT_FALSE(fs::exists(dir_->File("shot.png")));
    }
  }
}

TEST_F(MissingModulesTest, TheAutomaticChoiceFallsBackToHeadless) {
  // A display is named but the window module is missing, and stdout is no
  // terminal: the run is headless, as when the window cannot start.
  int status = 0;
  const std::string out = Run("DISPLAY=:93", "--frontend auto --keys ESC --dump-screen screen.txt", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out.find("not available"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(dir_->File("screen.txt")));
}

TEST(InstalledModulesTest, AnInstalledProgramFindsItsInstalledModules) {
  ScratchDir stage("yrk_modules_install");
  int status = 0;
  const std::string out = RunCapture("DESTDIR='" + stage.File("") + "' '" YRK_CMAKE_COMMAND "' --install '" YRK_BUILD_DIR
                                     "' --prefix /opt/yrk",
                                     &status);
  ASSERT_EQ(status, 0) << out;
  const fs::path prefix = fs::path(stage.File("")) / "opt" / "yrk";
  fs::path modules;
  for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
    if (entry.path().filename() == "yrk-window.so") modules = entry.path().parent_path();
  }
  ASSERT_FALSE(modules.empty()) << "no module is installed";
  EXPECT_EQ(modules.filename(), "yrk");
  for (const char* module : {"yrk-terminal.so", "yrk-pictures.so"}) {
    EXPECT_TRUE(fs::is_regular_file(modules / module)) << module;
  }
  // The terminal's module loads and the front-end itself refuses a run
  // without a terminal; the pictures module draws a screenshot.
  const std::string program = (prefix / "bin" / "yrk").string();
  const std::string terminal =
      RunCapture("cd '" + stage.File("") + "' && " + kRunEnv + "'" + program + "' --frontend terminal </dev/null");
  EXPECT_NE(terminal.find("yrk: the terminal front-end cannot start"), std::string::npos) << terminal;
  const std::string shot = RunCapture("cd '" + stage.File("") + "' && " + kRunEnv + "'" + program +
                                          "' --headless --max-time 1 --screenshot shot.png",
                                      &status);
  EXPECT_EQ(status, 0) << shot;
  EXPECT_TRUE(fs::is_regular_file(stage.File("shot.png"))) << shot;
}

TEST(ModuleStampTest, AModuleOfAnotherBuildIsRefused) {
  struct Case {
    ModuleStamp Program;
    bool Accepted;
  };
  ModuleStamp other_build;
  other_build.Build = "0.0.0 another compiler";
  ModuleStamp other_options;
  other_options.OptionsSize += 8;
  ModuleStamp other_frame;
  other_frame.FrameSize -= 1;
  for (const Case& c : std::vector<Case>{{ModuleStamp{}, true}, {other_build, false}, {other_options, false},
                                         {other_frame, false}}) {
    std::string error;
    EXPECT_EQ(SameBuild(c.Program, &error), c.Accepted) << c.Program.Build;
    EXPECT_EQ(error.empty(), c.Accepted) << error;
  }
}

}  // namespace
}  // namespace yrk
