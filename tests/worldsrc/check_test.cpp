// yrk-world check: a world with one fault of each kind, each reported at its
// file and line; and the demo source checks clean.
#include <gtest/gtest.h>

#include <sstream>

#include "support/world_source_fixture.h"
#include "world/world_params.h"
#include "worldsrc/check.h"

namespace yrk::testing {
namespace {

using worldsrc::SourceFiles;

// A board file: art rows (padded to 60 columns and 25 rows) over the legend
// '#' NORMAL, '@' PLAYER, 'O' OBJECT, 'P' yellow PASSAGE, 'p' blue PASSAGE,
// ' ' EMPTY; then the given settings and stats.
std::string BoardToml(const std::string& title, std::vector<std::string> art, const std::string& rest) {
  // Resizing both pads and cuts: art past 25 rows or a row past 60 columns would be lost without a
  // word. The arguments are copies, so the caller's art stays as it was.
  art.resize(25);
  std::string out = "title = \"" + title + "\"\npicture = '''\n";
  for (std::string& row : art) {
    row.resize(60, ' ');
    out += "|" + row + "|\n";
  }
  // The legend is the last table opened before rest, so rest has to begin with a table header of
  // its own; a bare key there would fall into [legend].
  out +=
      "'''\n\n[legend]\n\" \" = { element = \"EMPTY\" }\n\"#\" = { element = \"NORMAL\", colour = 0x0E }\n"
      "\"@\" = { element = \"PLAYER\", colour = 0x1F }\n\"O\" = { element = \"OBJECT\", colour = 0x0F }\n"
      "\"P\" = { element = \"PASSAGE\", colour = 0x0E }\n\"p\" = { element = \"PASSAGE\", colour = 0x09 }\n";
  return out + rest;
}

// Stats are numbered from 0 in the order these blocks are joined. The text in more lands inside
// this block, so it must be whole lines, each ending in a newline.
std::string Stat(int x, int y, const std::string& element, const std::string& more = "") {
  return "\n[[stat]]\nat = [" + std::to_string(x) + ", " + std::to_string(y) + "]\nelement = \"" + element +
         "\"\n" + more;
}

// Counts the newlines before the marker's first occurrence and adds one, so a marker on the first
// line gives 1. A marker that occurs earlier in the text than the line meant would give the wrong
// line.
int LineOf(const std::string& text, const std::string& marker) {
  const std::size_t at = text.find(marker);
  EXPECT_NE(at, std::string::npos) << marker;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

struct Fault {
  const char* Kind;
  std::string File;
  std::string Marker;  // the text on the line the report must name
  const char* Level;
  // The start of the message is enough, as the report is searched for it as a substring.
  const char* Message;
};

constexpr const char* kHall = "boards/01-hall.toml";
constexpr const char* kGuard = "boards/01-hall/guard.obj";
constexpr const char* kKeeper = "boards/01-hall/keeper.obj";
constexpr const char* kEmptyRoom = "boards/02-empty.toml";

// Each fault is planted so that it gives exactly one report: the test compares the number of
// reports with its table, so a new fault here needs a row there.
SourceFiles FaultyWorld() {
  SourceFiles s;
  s["world.toml"] =
      "name = \"FAULTS\"\ncurrent_board = \"01-hall\"\nboards = [\"00-title\", \"01-hall\", \"02-empty\"]\n";
  // This board holds a player and no passage, which is what makes the hall's yellow passage to it
  // a fault.
  s["boards/00-title.toml"] = BoardToml("Title", {"@"}, "[settings]\n" + Stat(1, 1, "PLAYER"));
  // Positions count from 1 and match the art below: the player at (2, 2) is the '@' of the second
  // row, and the objects and passage at columns 5, 7 and 9 are in the third. Only the LION at (12,
  // 5) stands on a blank cell.
  std::string stats = Stat(2, 2, "PLAYER") + Stat(5, 3, "OBJECT", "glyph = 71\nscript = \"guard.obj\"\n") +
                      Stat(7, 3, "OBJECT", "script = \"keeper.obj\"\n") +
                      Stat(9, 3, "PASSAGE", "destination = \"00-title\"\n") +
                      Stat(12, 5, "LION", "intelligence = 3\n");
  // With the 5 stats above these make 155. Stat numbers start at 0, so i = 146 is stat 5 + 146 =
  // 151 and carries the marker. The objects fill rows 20 and 21 and the first 30 cells of row 22.
  for (int i = 0; i < 150; ++i)
    stats +=
        Stat(1 + i % 60, 20 + i / 60, "OBJECT", i == 146 ? "# stat 151, the first past the limit\n" : "");
  std::vector<std::string> art{"", " @", "    O O P", ""};
  // Blank rows up to the 19th put the three rows of 'O' at 20, 21 and 22, with 60 + 60 + 30 = 150
  // cells under the 150 stats. Moving them would add a mismatch report for the stats left on blank
  // cells.
  art.resize(19);
  art.push_back(std::string(60, 'O'));
  art.push_back(std::string(60, 'O'));
  art.push_back(std::string(30, 'O'));
  // The world has boards 0 to 2, so 9 names none of them.
  s[kHall] = BoardToml("Hall", art, "[settings]\nexits = { north = 9 }\n" + stats);
  // The script defines only the label :touch, and the #end before the last line leaves that line
  // with no label to reach it by.
  s[kGuard] =
      "@guard\n"
      ":touch\n"
      "#walkk n\n"
      "#put n banana\n"
      "/zigzag\n"
      "#nowhere\n"
      "#send keeper:dance\n"
      "#send ghost:touch\n"
      "#bind ghost\n"
      "#if doorsopen end\n"
      "#if flag7 above 2 end\n"
      "!missing;Pick me\n"
      "This line is a good deal longer than the fifty characters a window keeps.\n"
      "#end\n"
      "Never shown.\n";
  std::string keeper = "@keeper\n:talk\n";
  for (int i = 0; i < 1030; ++i) keeper += "Line of a very long talk.\n";
  keeper += "#end\n";
  s[kKeeper] = keeper;
  // The stat is an EMPTY on a blank cell, so it agrees with its cell and the missing player stays
  // this board's one fault.
  s[kEmptyRoom] = BoardToml("Empty", {"#####"}, "[settings]\n" + Stat(3, 3, "EMPTY"));
  return s;
}

TEST_F(WorldSourceTest, CheckReportsEachFaultAtItsFileAndLine) {
  ResetWorldParameters();
  const SourceFiles source = FaultyWorld();
  const std::vector<Fault> faults{
      {"misspelled command", kGuard, "#walkk", "error", "unknown command WALKK (did you mean WALK?)"},
      {"wrong argument kind", kGuard, "#put n banana", "error", "#PUT needs a tile kind"},
      {"direction that does not parse", kGuard, "/zigzag", "error", "bad direction ZIGZAG"},
      {"label jumped to but not defined", kGuard, "#nowhere", "error", "unknown command NOWHERE"},
      {"label sent but not defined by the object of that name", kGuard, "#send keeper:dance", "error",
       "label DANCE is sent to KEEPER, which has no :DANCE"},
      {"#SEND to a name not on the board", kGuard, "#send ghost", "error", "#SEND to GHOST, but no object"},
      {"#BIND to a name not on the board", kGuard, "#bind ghost", "error", "#BIND to GHOST, but no object"},
      {"flag tested but never set", kGuard, "#if doorsopen", "warning",
       "flag DOORSOPEN is tested but never set"},
      {"world counter tested but never set", kGuard, "#if flag7", "warning",
       "counter FLAG7 is tested but never set"},
      {"choice to a missing label", kGuard, "!missing", "error", "the choice sends label MISSING"},
      {"text line over the window's width", kGuard, "This line is", "warning",
       "a text line longer than 50 characters is cut"},
      {"text that can never run", kGuard, "Never shown.", "warning", "this line can never run"},
      {"window over the line limit", kKeeper, "Line of a very", "error",
       "the text from here shows 1030 lines in one window; a window holds 1024"},
      {"passage without a passage of its colour", kHall, "destination = ", "error",
       "passage of colour 0x0E leads to a board without a passage of that colour"},
      {"exit to a board that does not exist", kHall, "exits = { north = 9 }", "error",
       "exit to board 9, which does not exist"},
      {"more stats than the engine holds", kHall, "# stat 151", "warning",
       "the board has 155 stats; the engine adds none past 151"},
      {"stat on a cell of another element", kHall, "at = [12, 5]", "error",
       "stat 4 is a LION but stands on a EMPTY cell"},
      {"board without a player", kEmptyRoom, "title = ", "error", "the board has no player"},
  };
  worldsrc::Diagnostics out;
  worldsrc::CheckWorldSource(source, out);
  std::ostringstream report;
  worldsrc::PrintDiagnostics(report, out);
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.Kind);
    // The marker's line; a stat's report names its [[stat]] line.
    int line = LineOf(source.at(f.File), f.Marker);
    // Hall markers other than the exits sit inside a stat block, below the line the report names.
    if (f.File == kHall && f.Marker != "exits = { north = 9 }") {
      const std::string& text = source.at(f.File);
      // Finds the last [[stat]] header before the marker, then cuts the text there and ends it
      // with a byte the source does not contain, so that LineOf counts up to that header and not
      // to the first one in the file.
      std::size_t at = text.rfind("[[stat]]", text.find(f.Marker));
      line = LineOf(text.substr(0, at) + "\x01", "\x01");
    }
    const std::string expected = f.File + ":" + std::to_string(line) + ": " + f.Level + ": " + f.Message;
    EXPECT_NE(report.str().find(expected), std::string::npos) << "expected: " << expected << "\n"
                                                              << report.str();
  }
  EXPECT_TRUE(out.HasErrors());
  // The loop only proves that the expected reports are there; equal counts also rule out extra
  // ones.
  EXPECT_EQ(out.Items.size(), faults.size()) << report.str();
}

TEST_F(WorldSourceTest, ACleanWorldChecksClean) {
  ResetWorldParameters();
  SourceFiles source;
  RoundTrip(PlainEngineWorld(), &source);
  // Everything the script uses is provided for: :go exists for the #send and makes the lines after
  // #end reachable, and the flag is set before it is tested.
  source["boards/01-first-room/guard.obj"] =
      "@guard\n:touch\n#send all:go\n#end\n:go\n#set opened\n#if opened walk n\n";
  worldsrc::Diagnostics out;
  worldsrc::CheckWorldSource(source, out);
  std::ostringstream report;
  worldsrc::PrintDiagnostics(report, out);
  // Warnings count as well as errors, so the list must be empty.
  EXPECT_TRUE(out.Items.empty()) << report.str();
}

}  // namespace
}  // namespace yrk::testing
