#include "world/companion_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace yrk {
namespace {

namespace fs = std::filesystem;

class CompanionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The world folder and its "outside" neighbour share a root of this
    // process's own, so parallel test processes never touch each other's.
    root_ = fs::temp_directory_path() / ("yrk_companion_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    dir_ = root_ / "world";
    fs::create_directories(dir_ / "sub");
    for (const char* name : {"cave.cfg", "CASTLE.INI", "Mixed.Hlp", "sub/inner.cfg"}) Touch(name);
    fs::create_directories(dir_ / "folder.cfg");  // a directory is not a companion file
    fs::create_directories(dir_.parent_path() / "yrk_outside");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x\n"; }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }

  fs::path root_;
  fs::path dir_;
};

TEST_F(CompanionFiles, MatchesIgnoringCase) {
  const std::string d = dir_.string();
  EXPECT_EQ(FindCompanionFile(d, "CAVE", ".CFG"), Path("cave.cfg"));
  EXPECT_EQ(FindCompanionFile(d, "cave", ".cfg"), Path("cave.cfg"));
  EXPECT_EQ(FindCompanionFile(d, "Castle", ".ini"), Path("CASTLE.INI"));
  EXPECT_EQ(FindCompanionFile(d, "MIXED", ".HLP"), Path("Mixed.Hlp"));
  EXPECT_EQ(FindCompanionFile(d, "CAVE", ".INI"), "");
  EXPECT_EQ(FindCompanionFile(d, "FOLDER", ".CFG"), "");
  EXPECT_EQ(FindCompanionFile(d + "/missing", "CAVE", ".CFG"), "");
}

TEST_F(CompanionFiles, ExactSpellingWinsOverOthers) {
  Touch("CAVE.CFG");
  const std::string d = dir_.string();
  EXPECT_EQ(FindCompanionFile(d, "CAVE", ".CFG"), Path("CAVE.CFG"));
  EXPECT_EQ(FindCompanionFile(d, "cave", ".cfg"), Path("cave.cfg"));
  // No exact spelling: the choice does not depend on directory order.
  EXPECT_EQ(FindCompanionFile(d, "Cave", ".Cfg"), Path("CAVE.CFG"));
}

TEST_F(CompanionFiles, RefusesNamesLeavingTheDirectory) {
  std::ofstream(dir_.parent_path() / "yrk_outside" / "x.cfg") << "x\n";
  const std::string d = dir_.string();
  for (const char* base : {"", "sub/inner", "../yrk_outside/x", "..", "a..b", "sub\\inner"}) {
    EXPECT_EQ(FindCompanionFile(d, base, ".cfg"), "") << base;
  }
  EXPECT_EQ(FindCompanionFile(d, "cave", "/../x.cfg"), "");
  EXPECT_EQ(FindCompanionFile(d, std::string("cave\0x", 6), ".cfg"), "");
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  ForEachConfigLine(text, [&](std::string_view line) { out.emplace_back(line); });
  return out;
}

TEST(ConfigLines, SkipsCommentsAndEmptyLinesAndCutsLongOnes) {
  EXPECT_EQ(Lines("a\r\n#c\n\r\n\nb"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Lines(" #not a comment\n"), (std::vector<std::string>{" #not a comment"}));
  std::string long_line(300, 'z');
  EXPECT_EQ(Lines(long_line + "\r\nnext"), (std::vector<std::string>{std::string(255, 'z'), "next"}));
  EXPECT_TRUE(Lines("").empty());
}

TEST(ConfigLines, SixtyFifthEmptyLineEndsReading) {
  EXPECT_EQ(Lines("a" + std::string(65, '\n') + "b\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Lines("a" + std::string(66, '\n') + "b\n"), (std::vector<std::string>{"a"}));
  // Empty lines count in total, not only in a row.
  std::string spread;
  for (int i = 0; i < 65; ++i) spread += "x\n\n";
  spread += "last\n";
  EXPECT_EQ(Lines(spread).size(), 65u);
}

TEST_F(CompanionFiles, FileLinesMatchTextLines) {
  std::string text = "one\r\n\r\n# c\r\n" + std::string(400, 'q') + "\r\n" + std::string(256, 'r') + "\r\nlast";
  std::ofstream(dir_ / "lines.cfg", std::ios::binary) << text;
  std::vector<std::string> from_file;
  EXPECT_TRUE(ForEachConfigFileLine(Path("lines.cfg"), [&](std::string_view l) { from_file.emplace_back(l); }));
  EXPECT_EQ(from_file, Lines(text));
  EXPECT_EQ(from_file.size(), 4u);
  EXPECT_FALSE(ForEachConfigFileLine(Path("none.cfg"), [](std::string_view) { FAIL(); }));
  EXPECT_FALSE(ForEachConfigFileLine("", [](std::string_view) { FAIL(); }));
  // Not regular files: no lines, and no endless reading from a device.
  EXPECT_FALSE(ForEachConfigFileLine(dir_.string(), [](std::string_view) { FAIL(); }));
  EXPECT_FALSE(ForEachConfigFileLine("/dev/zero", [](std::string_view) { FAIL(); }));
}

}  // namespace
}  // namespace yrk
