/*
 * Checks the case-blind search for a file in a world's folder and the line reader for config text.
 * The lookup tests run in a temporary folder tree built afresh for each test, and compare results
 * either with fixed paths or with a slow reference search that reads the disk every time. Lookups
 * are also repeated inside scopes that let one directory reading serve several of them. The reader
 * is tested on text in memory first, and the file version is then held to the same result.
 */
#include "world/companion_files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace yrk {
namespace {

namespace fs = std::filesystem;

class CompanionFiles : public ::testing::Test {
 protected:
  // Leftovers are removed first, since a process id can be reused after a run that never reached
  // TearDown. The folder "sub" has to exist before Touch is called, because an ofstream does not
  // create missing directories.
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
  // Files stripped of all permissions can still be removed here, as deleting needs rights on the
  // folder and not on the file.
  void TearDown() override { fs::remove_all(root_); }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // next step looks for it.
  void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x\n"; }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }

  fs::path root_;
  fs::path dir_;
};

// A hit returns the name as spelled on disk, not as asked for; no match, or a missing folder,
// gives an empty string.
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

// Needs a file system that tells case apart: elsewhere CAVE.CFG and cave.cfg would be one file and
// the expectations could not hold.
TEST_F(CompanionFiles, ExactSpellingWinsOverOthers) {
  Touch("CAVE.CFG");
  const std::string d = dir_.string();
  EXPECT_EQ(FindCompanionFile(d, "CAVE", ".CFG"), Path("CAVE.CFG"));
  EXPECT_EQ(FindCompanionFile(d, "cave", ".cfg"), Path("cave.cfg"));
  // No exact spelling: the choice does not depend on directory order.
  EXPECT_EQ(FindCompanionFile(d, "Cave", ".Cfg"), Path("CAVE.CFG"));
}

TEST_F(CompanionFiles, RefusesNamesLeavingTheDirectory) {
  // The file really exists, so the empty result for "../yrk_outside/x" shows a refusal and not
  // just a failed search. The same goes for "sub/inner", made in SetUp.
  std::ofstream(dir_.parent_path() / "yrk_outside" / "x.cfg") << "x\n";
  const std::string d = dir_.string();
  for (const char* base : {"", "sub/inner", "../yrk_outside/x", "..", "a..b", "sub\\inner"}) {
    EXPECT_EQ(FindCompanionFile(d, base, ".cfg"), "") << base;
  }
  EXPECT_EQ(FindCompanionFile(d, "cave", "/../x.cfg"), "");
  // The length 6 counts the embedded NUL and the x after it. Without it the string would end at
  // "cave", and cave.cfg would be found.
  EXPECT_EQ(FindCompanionFile(d, std::string("cave\0x", 6), ".cfg"), "");
}

// The lookup in its plain form: the exact spelling if it is a regular file,
// else the smallest name of the directory's regular files that match it
// ignoring case.
std::string PlainFind(const std::string& dir, std::string_view base, std::string_view ext) {
  for (std::string_view part : {base, ext}) {
    // The explicit length 3 keeps the NUL in the set of refused characters; a plain literal would
    // stop before it.
    if (part.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return "";
    if (part.find("..") != std::string_view::npos) return "";
  }
  // Only the base must be non-empty. An empty extension is allowed, so "CAVE.CFG" with "" is a
  // valid lookup.
  if (base.empty()) return "";
  const std::string wanted = std::string(base) + std::string(ext);
  const fs::path folder = dir.empty() ? fs::path(".") : fs::path(dir);
  std::error_code ec;
  // The check follows links and looks only at the file type: a link to a file counts, a link to a
  // folder or to nothing does not, and an unreadable file still does.
  if (fs::is_regular_file(folder / wanted, ec)) return (folder / wanted).string();
  std::string found;
  // A folder that cannot be opened sets ec and leaves the loop unentered, so the result is empty
  // and nothing is thrown.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A dangling link may set ec here, but the increment that follows the continue overwrites it,
    // so the scan goes on.
    if (name.size() != wanted.size() || !fs::is_regular_file(it->path(), ec)) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size(); ++i)
      same = same && std::toupper(static_cast<unsigned char>(name[i])) ==
                         std::toupper(static_cast<unsigned char>(wanted[i]));
    // Directory order is unspecified, so the smallest name is kept. Capitals sort before small
    // letters: of CAVE.cfg, Cave.cfg and cave.cfg, the first wins if it is a regular file.
    if (same && (found.empty() || name < found)) found = name;
  }
  return found.empty() ? "" : (folder / found).string();
}

// Folders holding several spellings of a world's companions, as files,
// folders, links and files that cannot be read: every lookup finds what the
// plain form finds, alone or with the directory read once for all of them.
TEST_F(CompanionFiles, LookupsFindWhatThePlainFormFindsAloneOrReadOnce) {
  enum Kind { kFile, kFolder, kLinkToFile, kLinkToFolder, kDangling, kUnreadable };
  struct Entry {
    const char* name;
    Kind kind;
  };
  const struct {
    const char* what;
    std::vector<Entry> entries;
  } layouts[] = {
      {"nothing of the world", {{"other.cfg", kFile}}},
      {"one spelling each", {{"cave.cfg", kFile}, {"CAVE.INI", kFile}, {"Cave.Hi", kFile}}},
      {"several spellings, the exact one among them",
       {{"CAVE.CFG", kFile}, {"cave.cfg", kFile}, {"Cave.cfg", kFile}, {"cAVE.CFG", kFile}}},
      {"several spellings, none exact for most lookups",
       {{"cave.CFG", kFile}, {"CAVE.cfg", kFile}, {"caVE.Cfg", kFile}}},
      {"the smallest spelling a folder, the next a file",
       {{"CAVE.cfg", kFolder}, {"Cave.cfg", kFile}, {"cave.cfg", kFile}}},
      {"the exact spelling a folder", {{"CAVE.CFG", kFolder}, {"cave.cfg", kFile}}},
      {"links to a file, to a folder and to nothing",
       {{"CAVE.CFG", kLinkToFolder},
        {"Cave.CFG", kDangling},
        {"cave.cfg", kLinkToFile},
        {"CAVE.INI", kDangling}}},
      {"a file that cannot be read", {{"Cave.Cfg", kUnreadable}, {"cave.ini", kUnreadable}}},
      {"names that begin like the world's",
       {{"CAVEX.CFG", kFile}, {"CAV.CFG", kFile}, {"CAVE.CFG.OLD", kFile}}},
  };
  // Several pairs join to the same name, such as "CAVE" with ".CFG" and "CA" with "VE.CFG", so
  // where the name is split must not matter. "/../x" and the empty base cover refusals.
  const std::pair<std::string_view, std::string_view> lookups[] = {
      {"CAVE", ".CFG"}, {"cave", ".cfg"},  {"Cave", ".Cfg"}, {"CAVE", ".INI"}, {"cave", ".ini"},
      {"CAVE", ".HI"},  {"CAVE", ""},      {"CAVE.CFG", ""}, {"CA", "VE.CFG"}, {"cave", "/../x"},
      {"", ".CFG"},     {"CAVEX", ".CFG"}, {"CAV", ".cfg"},
  };
  // The link targets stay outside the layout folder, so they survive its rebuilding and never show
  // up in its listing.
  std::ofstream(root_ / "target.txt") << "x\n";
  fs::create_directories(root_ / "target_folder");
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.what);
    const fs::path d = root_ / "layout";
    // Every layout reuses this path. That works because each scope below ends before the next
    // layout is built; a surviving one could answer from the old listing.
    fs::remove_all(d);
    fs::create_directories(d);
    for (const Entry& e : layout.entries) {
      const fs::path at = d / e.name;
      switch (e.kind) {
        case kFile:
          std::ofstream(at) << "x\n";
          break;
        case kFolder:
          fs::create_directories(at);
          break;
        case kLinkToFile:
          fs::create_symlink(root_ / "target.txt", at);
          break;
        case kLinkToFolder:
          fs::create_symlink(root_ / "target_folder", at);
          break;
        case kDangling:
          fs::create_symlink(root_ / "no such target", at);
          break;
        case kUnreadable:
          std::ofstream(at) << "x\n";
          fs::permissions(at, fs::perms::none);
          break;
      }
    }
    for (const std::string& dir : {d.string(), d.string() + "/"}) {
      for (const auto& [base, ext] : lookups) {
        SCOPED_TRACE(dir + " " + std::string(base) + std::string(ext));
        const std::string want = PlainFind(dir, base, ext);
        EXPECT_EQ(FindCompanionFile(dir, base, ext), want);
        // Declared after the first check, so the lookup above runs without a scope and the one
        // below within it.
        const CompanionScanScope once;
        EXPECT_EQ(FindCompanionFile(dir, base, ext), want);
      }
      // One scope now spans all the lookups, so a refused or failed one must not spoil the answers
      // after it.
      const CompanionScanScope once;
      for (const auto& [base, ext] : lookups) {
        SCOPED_TRACE("read once: " + dir + " " + std::string(base) + std::string(ext));
        EXPECT_EQ(FindCompanionFile(dir, base, ext), PlainFind(dir, base, ext));
      }
    }
  }
  // Folders that cannot be read as folders: none, and a file.
  const CompanionScanScope once;
  for (const std::string& dir : {Path("missing"), Path("cave.cfg")}) {
    EXPECT_EQ(FindCompanionFile(dir, "CAVE", ".CFG"), "") << dir;
    EXPECT_EQ(FindCompanionFile(dir, "x", ""), "") << dir;
  }
}

// A directory read once serves only while the scope lives: what is made
// after it is found by the next lookup.
TEST_F(CompanionFiles, AReadingEndsWithItsScope) {
  const std::string d = dir_.string();
  {
    const CompanionScanScope once;
    // The scope is not told a directory, so it is this lookup that has the folder read, before
    // Cave.Ini exists.
    EXPECT_EQ(FindCompanionFile(d, "CAVE", ".INI"), "");
    {
      // The end of the inner scope must not drop the outer one's list, or the lookup after Touch
      // would find the new file.
      const CompanionScanScope nested;
      EXPECT_EQ(FindCompanionFile(d, "CAVE", ".CFG"), Path("cave.cfg"));
    }
    Touch("Cave.Ini");
    EXPECT_EQ(FindCompanionFile(d, "CAVE", ".INI"), "");  // the outer scope still reads its list
  }
  EXPECT_EQ(FindCompanionFile(d, "CAVE", ".INI"), Path("Cave.Ini"));
  // A new scope starts with a fresh reading and does not take up the list of the ended one.
  const CompanionScanScope once;
  EXPECT_EQ(FindCompanionFile(d, "CAVE", ".INI"), Path("Cave.Ini"));
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  // Each line is copied into a string, so the result does not depend on how long the view passed
  // to the callback stays valid.
  ForEachConfigLine(text, [&](std::string_view line) { out.emplace_back(line); });
  return out;
}

// A # marks a comment only as the first character. Of the 300 z's, 255 are kept and the other 45
// are dropped, not handed on as another line.
TEST(ConfigLines, SkipsCommentsAndEmptyLinesAndCutsLongOnes) {
  EXPECT_EQ(Lines("a\r\n#c\n\r\n\nb"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Lines(" #not a comment\n"), (std::vector<std::string>{" #not a comment"}));
  std::string long_line(300, 'z');
  EXPECT_EQ(Lines(long_line + "\r\nnext"), (std::vector<std::string>{std::string(255, 'z'), "next"}));
  EXPECT_TRUE(Lines("").empty());
}

TEST(ConfigLines, SixtyFifthEmptyLineEndsReading) {
  // The first newline ends "a", so 65 newlines make 64 empty lines and b is still read; 66 make
  // 65, and reading stops before b.
  EXPECT_EQ(Lines("a" + std::string(65, '\n') + "b\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Lines("a" + std::string(66, '\n') + "b\n"), (std::vector<std::string>{"a"}));
  // Empty lines count in total, not only in a row.
  std::string spread;
  // Each round adds one line and one empty line. The 65th empty line follows the 65th x, so "last"
  // is never delivered.
  for (int i = 0; i < 65; ++i) spread += "x\n\n";
  spread += "last\n";
  EXPECT_EQ(Lines(spread).size(), 65u);
}

TEST_F(CompanionFiles, FileLinesMatchTextLines) {
  std::string text = "one\r\n\r\n# c\r\n" + std::string(400, 'q') + "\r\n" + std::string(256, 'r') + "\r\nlast";
  // Binary mode writes the \r\n pairs unchanged, so file and text hold the same bytes.
  std::ofstream(dir_ / "lines.cfg", std::ios::binary) << text;
  std::vector<std::string> from_file;
  EXPECT_TRUE(ForEachConfigFileLine(Path("lines.cfg"), [&](std::string_view l) { from_file.emplace_back(l); }));
  EXPECT_EQ(from_file, Lines(text));
  // The four are "one", the q's and the r's cut to 255 each, and "last", which has no newline; the
  // empty line and the comment are skipped.
  EXPECT_EQ(from_file.size(), 4u);
  // FAIL in the callback checks that a file that cannot be read delivers no line at all, besides
  // returning false.
  EXPECT_FALSE(ForEachConfigFileLine(Path("none.cfg"), [](std::string_view) { FAIL(); }));
  EXPECT_FALSE(ForEachConfigFileLine("", [](std::string_view) { FAIL(); }));
  // Not regular files: no lines, and no endless reading from a device.
  EXPECT_FALSE(ForEachConfigFileLine(dir_.string(), [](std::string_view) { FAIL(); }));
  EXPECT_FALSE(ForEachConfigFileLine("/dev/zero", [](std::string_view) { FAIL(); }));
}

}  // namespace
}  // namespace yrk
