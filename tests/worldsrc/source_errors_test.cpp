// A malformed source gives a clear error at its file and line, and packing
// writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/engine_fixture.h"
#include "support/world_source_fixture.h"
#include "worldsrc/source_folder.h"

namespace yrk::testing {
namespace {

using worldsrc::SourceFiles;

// Checks the world source packer from two sides. The first test takes one good source, breaks a
// fresh copy of it per table row, packs it in memory and compares the printed diagnostic with the
// expected file, line and message. The second writes the same kind of source to disk and runs the
// command line tool on it, so exit codes, companion files and the refusal to overwrite are covered
// too. Both get their source from RoundTrip over PlainEngineWorld.
constexpr const char* kBoard = "boards/01-first-room.toml";
constexpr const char* kScript = "boards/01-first-room/guard.obj";

// Counts the newlines before the marker and adds 1, so a marker on the first line gives 1. The
// marker must occur in the text, as the search result is used unchecked; skip moves on to later
// occurrences.
int LineOf(const std::string& text, const std::string& marker, int skip = 0) {
  std::size_t at = text.find(marker);
  for (int i = 0; i < skip; ++i) at = text.find(marker, at + 1);
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// If from does not occur, replace throws std::out_of_range, so a case whose text has vanished from
// the fixture stops the test instead of packing an unbroken source.
void ReplaceFirst(std::string& text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
}

struct BadSource {
  const char* Name;
  // Changes the source; returns the line the error must name.
  std::function<int(SourceFiles&)> Break;
  const char* File;
  // Matched as the start of the message; an empty one accepts whatever follows "error: ".
  const char* Message;
};

TEST_F(WorldSourceTest, EachMalformedPartIsReportedAtItsFileAndLine) {
  const std::vector<BadSource> cases{
      {"malformed TOML",
       [](SourceFiles& s) {
         ReplaceFirst(s["world.toml"], "ammo = 0", "ammo = = 0");
         return LineOf(s["world.toml"], "ammo =");
       },
       "world.toml", ""},
      {"missing script file",
       [](SourceFiles& s) {
         s.erase(kScript);
         // The error belongs to the board line that names the script, since the script itself has
         // no line left.
         return LineOf(s[kBoard], "script = ");
       },
       kBoard, "script file is missing"},
      {"picture with a row too few",
       [](SourceFiles& s) {
         std::string& b = s[kBoard];
         const std::size_t row = b.find("\n|", b.find("picture = '''"));
         // Erases from the newline before the first row up to the next newline, which removes
         // exactly one line and leaves 24 rows.
         b.erase(row, b.find('\n', row + 1) - row);
         return LineOf(b, "picture = '''");
       },
       kBoard, "the picture has 24 rows, not 25"},
      {"picture row too short",
       [](SourceFiles& s) {
         std::string& b = s[kBoard];
         const int line = LineOf(b, "picture = '''") + 3;
         std::size_t at = 0;
         // Each pass moves to the start of the next line, so line - 1 passes end at the first byte
         // of the wanted row, its bar.
         for (int i = 1; i < line; ++i) at = b.find('\n', at) + 1;
         b.erase(at + 1, std::string("▓").size());  // one wall character
         return line;
       },
       kBoard, "a picture row is |60 characters|"},
      {"legend character without an entry",
       [](SourceFiles& s) {
         std::string& b = s[kBoard];
         const int line = LineOf(b, "picture = '''") + 4;
         std::size_t at = 0;
         for (int i = 1; i < line; ++i) at = b.find('\n', at) + 1;
         // Offset 7 is column 5: the bar is byte 0, the wall in column 1 takes bytes 1 to 3, and
         // columns 2 to 4 take one byte each.
         b[at + 7] = 'Z';  // after the bar, the three bytes of the wall, two spaces
         return line;
       },
       kBoard, "character 'Z' in column 5 has no entry in [legend]"},
      {"unknown key in a stat",
       [](SourceFiles& s) {
         ReplaceFirst(s[kBoard], "cycle = 3", "cycle = 3\ncolor = 4");
         return LineOf(s[kBoard], "color = 4");
       },
       kBoard, "unknown key color"},
      {"exit to a board that does not exist",
       [](SourceFiles& s) {
         ReplaceFirst(s[kBoard], "exits = { north = \"01-first-room\" }",
                      "exits = { north = \"07-nowhere\" }");
         return LineOf(s[kBoard], "07-nowhere");
       },
       kBoard, "exit north names a board that does not exist: 07-nowhere"},
      {"value out of range",
       [](SourceFiles& s) {
         ReplaceFirst(s[kBoard], "shots = 255", "shots = 256");
         return LineOf(s[kBoard], "shots = 256");
       },
       kBoard, "shots must be an integer in 0..255"},
      {"script that is not UTF-8",
       [](SourceFiles& s) {
         // 0xC3 opens a two-byte sequence, but '(' cannot continue it. The returned 6 relies on
         // the script having four lines before the added #end.
         s[kScript] += "#end\n\xC3(\n";
         return 6;
       },
       kScript, "bytes that are not UTF-8 text"},
      {"board file missing",
       [](SourceFiles& s) {
         s.erase(kBoard);
         // With no file there is no line to name, so the report reads
         // "boards/01-first-room.toml:0: error: file is missing".
         return 0;
       },
       kBoard, "file is missing"},
  };
  SourceFiles plain;
  RoundTrip(PlainEngineWorld(), &plain);
  for (const BadSource& c : cases) {
    SCOPED_TRACE(c.Name);
    // A copy per case keeps one break from leaking into the next.
    SourceFiles source = plain;
    const int line = c.Break(source);
    Bytes packed;
    worldsrc::Diagnostics out;
    EXPECT_FALSE(worldsrc::PackWorld(source, packed, out));
    EXPECT_TRUE(packed.empty());
    std::ostringstream report;
    worldsrc::PrintDiagnostics(report, out);
    const std::string expected = std::string(c.File) + ":" + std::to_string(line) + ": error: " + c.Message;
    // A substring search, so further diagnostics in the report do no harm.
    EXPECT_NE(report.str().find(expected), std::string::npos) << report.str() << "\nexpected: " << expected;
  }
}

std::string YrkWorld() { return (std::filesystem::path(YRK_BINARY).parent_path() / "yrk-world").string(); }

TEST_F(WorldSourceTest, PackOfABrokenSourceWritesNothingAndUnpackRefusesAFullFolder) {
  namespace fs = std::filesystem;
  const fs::path dir = EnterTestDirectory("yrk_worldsrc_cli_");
  SourceFiles source;
  RoundTrip(PlainEngineWorld(), &source);
  std::string error;
  ASSERT_TRUE(worldsrc::WriteSourceFolder((dir / "src").string(), source, false, error)) << error;
  EXPECT_FALSE(worldsrc::WriteSourceFolder((dir / "src").string(), source, false, error));
  EXPECT_NE(error.find("not empty"), std::string::npos);

  // A companion in the folder goes beside the packed world under the world's
  // name (where the engine looks), and back into the folder it unpacks to.
  std::ofstream(dir / "src" / "plain.ini") << "WORLD.COUNTER=\"COINS\"\r\n";
  const std::string tool = YrkWorld();
  // The relative paths here and below need the test directory to be the current one.
  ASSERT_EQ(std::system((tool + " pack src OK.YRK").c_str()), 0);
  ASSERT_TRUE(fs::exists(dir / "OK.YRK"));
  EXPECT_TRUE(fs::exists(dir / "PLAIN.INI"));
  ASSERT_EQ(std::system((tool + " unpack OK.YRK again").c_str()), 0);
  EXPECT_TRUE(fs::exists(dir / "again" / "PLAIN.INI"));
  // The first unpack filled this folder, so a second one must fail unless --force is given.
  EXPECT_NE(std::system((tool + " unpack OK.YRK again 2>/dev/null").c_str()), 0);
  EXPECT_EQ(std::system((tool + " unpack --force OK.YRK again").c_str()), 0);

  fs::remove(dir / "src" / kScript);
  EXPECT_NE(std::system((tool + " pack src BAD.YRK 2>err.txt").c_str()), 0);
  EXPECT_FALSE(fs::exists(dir / "BAD.YRK"));
  std::ifstream err(dir / "err.txt");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string report((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  // Path and message are searched for separately, which leaves the line number between them open.
  EXPECT_NE(report.find("src/boards/01-first-room.toml:"), std::string::npos) << report;
  EXPECT_NE(report.find(": error: script file is missing"), std::string::npos) << report;
}

}  // namespace
}  // namespace yrk::testing
