// `cmake --install` into a temporary staging folder (DESTDIR), then the
// installed program run headless: with no world named it opens the
// installed demo world.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/headless_run.h"
#include "window/run_program.h"

namespace yrk {
namespace {

namespace fs = std::filesystem;
using testing::RunCapture;
using testing::ScratchDir;

TEST(InstallTest, InstalledProgramOpensTheInstalledDemoWorld) {
  ScratchDir stage("yrk_install");
  int status = 0;
  const std::string out =
      RunCapture("DESTDIR='" + stage.File("") +
                     "' '" YRK_CMAKE_COMMAND "' --install '" YRK_BUILD_DIR "' --prefix /opt/yrk",
                 &status);
  ASSERT_EQ(status, 0) << out;
  const fs::path prefix = fs::path(stage.File("")) / "opt" / "yrk";
  for (const char* file : {"bin/yrk", "bin/yrk-world", "share/yrk/worlds/DEFAULT.YRK", "share/yrk/worlds/DEFAULT.INI", "share/man/man1/yrk.1",
                           "share/applications/yrk.desktop", "share/icons/hicolor/scalable/apps/yrk.svg"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file << " is not installed";
  }
  const std::string man = RunCapture("cat '" + (prefix / "share/man/man1/yrk.1").string() + "'");
  EXPECT_NE(man.find("volume"), std::string::npos) << "the manual page lists the options";
  EXPECT_NE(man.find("yrk.conf"), std::string::npos) << "and the files";

  // The start-up questions skipped, the title screen names the world open.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"}};
  const test::HeadlessRun installed =
      test::RunBinaryHeadless((prefix / "bin" / "yrk").string(), {"--seed", "1", "--keys", "WAIT:50"}, files);
  ASSERT_TRUE(installed.Screen) << installed.Stderr;
  EXPECT_EQ(installed.ExitStatus, 0) << installed.Stderr;
  EXPECT_EQ(installed.Row(8, 69, 7), "DEFAULT") << installed.Row(8);

  // The program in the build tree is not installed: it opens no world.
  const test::HeadlessRun tree = test::RunHeadless({"--seed", "1", "--keys", "WAIT:50"}, files);
  ASSERT_TRUE(tree.Screen) << tree.Stderr;
  EXPECT_NE(tree.Row(8, 69, 7), "DEFAULT") << tree.Row(8);
}

}  // namespace
}  // namespace yrk
