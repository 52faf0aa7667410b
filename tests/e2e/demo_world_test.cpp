// The bundled demo world (packed from worlds/demo at build time): it loads
// as a sound world whose boards hang together, its people say and give what
// they should, the packed file is its checked source, and the real program
// plays it from the title screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "elements/element_table.h"
#include "elements/object.h"
#include "frame/engine_reset.h"
#include "game/world_load.h"
#include "input/input.h"
#include "platform/frontends.h"
#include "platform/platform.h"
#include "script/interpreter.h"
#include "script/script_hooks.h"
#include "store/store.h"
#include "support/headless_run.h"
#include "support/window_reading_platform.h"
#include "support/world_builder.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/file_places.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/world_file.h"
#include "world/world_params.h"
#include "worldsrc/check.h"
#include "worldsrc/source_folder.h"
#include "worldsrc/world_source.h"

namespace yrk {
namespace {

namespace fs = std::filesystem;

// Where the build puts the packed demo world and its companion files.
fs::path WorldsDir() { return YRK_DEMO_DIR; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The script of a stat as lines (without their carriage returns).
std::vector<std::string> ScriptLines(const Stat& stat) {
  std::vector<std::string> lines(1);
  for (int i = 0; i < stat.ScriptLen; ++i) {
    if (stat.Script[i] == '\r') {
      lines.emplace_back();
    } else {
      lines.back().push_back(stat.Script[i]);
    }
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// ---------------------------------------------------------------- in process

class DemoWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    SetCurrentPlatform(&platform_);
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
    ResetGameTexts();
    ResetWorldParameters();
    ResetScriptHooks();
    InitElementDefs();
    ControlsStartup();
    testing::OpenWorldStore();
    ASSERT_TRUE(LoadWorld((WorldsDir() / "DEFAULT").string(), ".YRK"));
  }
  void TearDown() override {
    testing::CloseWorldStore();
    ResetScriptHooks();
    SetWorldDirectory(".");
    SetCurrentPlatform(nullptr);
  }

  // The stat on the current board whose script starts with "@" + name.
  static int ObjectNamed(std::string_view name) {
    const Board& board = TheWorld.Board;
    for (int i = 1; i <= board.StatCount; ++i) {
      const Stat& stat = board.Stats[i];
      if (stat.ScriptLen > 0 && ScriptLines(stat).front() == "@" + std::string(name)) return i;
    }
    return -1;
  }

  // The player walks into the object, which then takes its turn; the
  // windows it opens are answered with the links shown, as given.
  void Talk(int object, std::deque<std::string> answers) {
    platform_.answers = std::move(answers);
    const Stat& stat = TheWorld.Board.Stats[object];
    std::int16_t dx = 0, dy = 1;
    TouchObject(stat.X, stat.Y, 0, dx, dy);
    TickObject(object);
  }

  testing::WindowReadingPlatform platform_;
};

// Every way one board says a stat, a passage or an exit hangs together.
std::vector<std::string> BoardProblems(int n) {
  std::vector<std::string> problems;
  const Board& board = TheWorld.Board;
  auto say = [&](const std::string& what) { problems.push_back("board " + std::to_string(n) + ": " + what); };
  std::vector<std::vector<int>> stat_on(kBoardWidth + 2, std::vector<int>(kBoardHeight + 2, -1));
  for (int i = 0; i <= board.StatCount; ++i) {
    const Stat& stat = board.Stats[i];
    if (stat.X < 1 || stat.X > kBoardWidth || stat.Y < 1 || stat.Y > kBoardHeight) {
      say("stat " + std::to_string(i) + " off the playfield");
      continue;
    }
    if (stat_on[stat.X][stat.Y] >= 0) say("two stats on one cell, " + std::to_string(i));
    stat_on[stat.X][stat.Y] = i;
    const ElementId element = board.Tiles[stat.X][stat.Y].Element;
    if (i == 0 ? element != PLAYER : ElementDefs[element].cycle < 0) {
      say("stat " + std::to_string(i) + " on a cell of " + ElementDefs[element].name.Str());
    }
    if (element == PASSAGE && (stat.P3 < 1 || stat.P3 > TheWorld.BoardCount || stat.P3 == n)) {
      say("passage to board " + std::to_string(stat.P3));
    }
  }
  for (int x = 1; x <= kBoardWidth; ++x) {
    for (int y = 1; y <= kBoardHeight; ++y) {
      const ElementId element = board.Tiles[x][y].Element;
      if (element != PLAYER && ElementDefs[element].cycle >= 0 && stat_on[x][y] < 0) {
        say(ElementDefs[element].name.Str() + " without a stat at " + std::to_string(x) + "," +
            std::to_string(y));
      }
    }
  }
  for (int exit = 0; exit < 4; ++exit) {
    const int to = board.Info.Exits[static_cast<std::size_t>(exit)];
    if (to != 0 && (to > TheWorld.BoardCount || to == n)) say("exit to board " + std::to_string(to));
  }
  return problems;
}

// Passages land on a passage of their colour; a gap in an edge wall leads
// to a board whose opposite edge is open on the same row and leads back.
std::vector<std::string> LinkProblems() {
  struct Facts {
    std::vector<std::pair<std::uint8_t, int>> passages;  // colour, destination
    std::array<std::uint8_t, 4> exits{};
    std::array<bool, kBoardHeight + 1> open_west{}, open_east{};
  };
  std::vector<Facts> boards(static_cast<std::size_t>(TheWorld.BoardCount) + 1);
  for (int n = 0; n <= TheWorld.BoardCount; ++n) {
    SwitchBoard(static_cast<std::int16_t>(n));
    const Board& board = TheWorld.Board;
    Facts& facts = boards[static_cast<std::size_t>(n)];
    facts.exits = board.Info.Exits;
    for (int i = 1; i <= board.StatCount; ++i) {
      const Stat& stat = board.Stats[i];
      const Tile tile = board.Tiles[stat.X][stat.Y];
      if (tile.Element == PASSAGE) facts.passages.emplace_back(tile.Colour, stat.P3);
    }
    for (int y = 1; y <= kBoardHeight; ++y) {
      facts.open_west[static_cast<std::size_t>(y)] = ElementDefs[board.Tiles[1][y].Element].walkable;
      facts.open_east[static_cast<std::size_t>(y)] = ElementDefs[board.Tiles[kBoardWidth][y].Element].walkable;
    }
  }
  std::vector<std::string> problems;
  for (std::size_t n = 0; n < boards.size(); ++n) {
    for (const auto& [colour, to] : boards[n].passages) {
      bool lands = false;
      for (const auto& other : boards[static_cast<std::size_t>(to)].passages) lands |= other.first == colour;
      if (!lands) problems.push_back("passage of board " + std::to_string(n) + " lands on no passage");
    }
    // The title board is never played, so its edges lead nowhere.
    for (int y = 1; n > 0 && y <= kBoardHeight; ++y) {
      const std::size_t row = static_cast<std::size_t>(y);
      const std::size_t east = boards[n].exits[3], west = boards[n].exits[2];
      if (boards[n].open_east[row] && (east == 0 || !boards[east].open_west[row] || boards[east].exits[2] != n)) {
        problems.push_back("east gap of board " + std::to_string(n) + " row " + std::to_string(y));
      }
      if (boards[n].open_west[row] && (west == 0 || !boards[west].open_east[row] || boards[west].exits[3] != n)) {
        problems.push_back("west gap of board " + std::to_string(n) + " row " + std::to_string(y));
      }
    }
  }
  return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST_F(DemoWorldTest, LoadsAsASoundWorldWhoseBoardsHangTogether) {
  const WorldInfo& info = TheWorld.Info;
  EXPECT_EQ(info.Name.View(), "DEFAULT");
  EXPECT_GE(TheWorld.BoardCount, 2);
  EXPECT_LE(TheWorld.BoardCount, 7);
  EXPECT_EQ(info.CurrentBoard, 1) << "play starts on the first board after the title";
  EXPECT_EQ(info.IsSave, 0);
  EXPECT_EQ(info.Health, 100);
  for (int n = 0; n <= TheWorld.BoardCount; ++n) {
    EXPECT_TRUE(SwitchBoard(static_cast<std::int16_t>(n))) << "board " << n << " unpacks sound";
    EXPECT_FALSE(TheWorld.Board.Name.Empty()) << "board " << n;
    const std::vector<std::string> problems = BoardProblems(n);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
  }
  const std::vector<std::string> links = LinkProblems();
  EXPECT_TRUE(links.empty()) << Joined(links);
}

// Text a script shows must fit the window (43 columns, a link's text 38)
// and every link must lead to a label of the same script.
TEST_F(DemoWorldTest, ScriptsFitTheWindowAndTheirLinksReachTheirLabels) {
  constexpr std::size_t kTextColumns = 43, kLinkColumns = 38;
  std::vector<std::string> problems;
  for (int n = 0; n <= TheWorld.BoardCount; ++n) {
    SwitchBoard(static_cast<std::int16_t>(n));
    for (int i = 1; i <= TheWorld.Board.StatCount; ++i) {
      const Stat& stat = TheWorld.Board.Stats[i];
      if (stat.ScriptLen <= 0) continue;
      const std::vector<std::string> lines = ScriptLines(stat);
      const std::string where = "board " + std::to_string(n) + " " + lines.front() + ": ";
      if (lines.front().empty() || lines.front()[0] != '@') problems.push_back(where + "no name line");
      std::vector<std::string> labels;
      for (const std::string& line : lines) {
        if (!line.empty() && line[0] == ':') labels.push_back(Upper(line.substr(1)));
      }
      for (const std::string& line : lines) {
        if (line.empty() || std::string_view(":'@/?#").find(line[0]) != std::string_view::npos) continue;
        if (line[0] != '!') {
          if (line.size() > kTextColumns) problems.push_back(where + "too wide: " + line);
          continue;
        }
        const std::size_t semicolon = line.find(';');
        const std::string target = Upper(line.substr(1, semicolon - 1));
        if (std::find(labels.begin(), labels.end(), target) == labels.end()) {
          problems.push_back(where + "link to no label: " + line);
        }
        if (semicolon == std::string::npos || line.size() - semicolon - 1 > kLinkColumns) {
          problems.push_back(where + "link text missing or too wide: " + line);
        }
      }
    }
  }
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(DemoWorldTest, HermitGivesHisGiftAndHisKeyOnlyOnce) {
  SwitchBoard(2);
  const int hermit = ObjectNamed("Hermit");
  ASSERT_GT(hermit, 0);
  WorldInfo& info = TheWorld.Info;
  const WorldInfo before = info;

  Talk(hermit, {"Could you spare something?"});
  ASSERT_EQ(platform_.shown.size(), 2u) << "the question, then his answer";
  EXPECT_EQ(info.Ammo, before.Ammo + 10);
  EXPECT_EQ(info.Torches, before.Torches + 2);
  EXPECT_EQ(info.Health, before.Health + 20);

  Talk(hermit, {"How do I get out of here?"});
  EXPECT_EQ(info.Keys[2], before.Keys[2] + 1) << "the green key";

  Talk(hermit, {"Could you spare something?"});
  Talk(hermit, {"How do I get out of here?"});
  EXPECT_EQ(info.Ammo, before.Ammo + 10);
  EXPECT_EQ(info.Keys[2], before.Keys[2] + 1);

  const std::size_t windows = platform_.shown.size();
  Talk(hermit, {"Nothing, thank you."});
  EXPECT_EQ(platform_.shown.size(), windows + 1) << "a goodbye is one line on the message line";
  EXPECT_GE(TheWorld.Board.Stats[hermit].X, 1) << "he stays";
}

// A showcase: every element is on some board, except the edge (the ring of
// every board), darkness (only the look of unlit cells) and the monitor
// (stat 0 on the title screen).
TEST_F(DemoWorldTest, EveryElementIsOnSomeBoard) {
  EXPECT_EQ(TheWorld.BoardCount, 7);
  std::set<int> seen;
  for (int b = 0; b <= TheWorld.BoardCount; ++b) {
    SwitchBoard(static_cast<std::int16_t>(b));
    for (int x = 1; x <= kBoardWidth; ++x) {
      for (int y = 1; y <= kBoardHeight; ++y) seen.insert(TheWorld.Board.Tiles[x][y].Element);
    }
  }
  for (int e = 0; e < kElementCount; ++e) {
    if (e == EDGE || e == DARKNESS || e == MONITOR) continue;
    EXPECT_EQ(seen.count(e), 1u) << ElementDefs[static_cast<std::size_t>(e)].name.View();
  }
}

TEST_F(DemoWorldTest, WayOutEndsTheTourOnlyWhenChosen) {
  SwitchBoard(3);
  const int way_out = ObjectNamed("The way out");
  ASSERT_GT(way_out, 0);
  WorldInfo& info = TheWorld.Info;
  const std::int16_t score = info.Score;

  Talk(way_out, {"Look around a little longer"});
  EXPECT_GT(info.Health, 0);
  Talk(way_out, {"End the tour here"});
  EXPECT_EQ(info.Health, 0) << "the game ends";
  EXPECT_EQ(info.Score, score + 100);
}

// ---------------------------------------------------------------- source

// The build packs worlds/demo; the packed file is what packing the source
// gives, and the source checks clean.
TEST(DemoWorldSourceTest, PackedWorldIsItsSourceAndChecksClean) {
  worldsrc::SourceFiles source;
  std::string error;
  ASSERT_TRUE(worldsrc::LoadSourceFolder(YRK_DEMO_SOURCE_DIR, source, error)) << error;
  InitElementDefs();
  ResetGameTexts();
  ResetWorldParameters();
  LoadWorldParameters((fs::path(YRK_DEMO_SOURCE_DIR) / "DEFAULT.INI").string());
  worldsrc::Diagnostics out;
  worldsrc::CheckWorldSource(source, out);
  std::ostringstream report;
  worldsrc::PrintDiagnostics(report, out);
  EXPECT_TRUE(out.Items.empty()) << report.str();
  worldsrc::Bytes packed;
  ASSERT_TRUE(worldsrc::PackWorld(source, packed, out)) << report.str();
  const std::string file = ReadFile(WorldsDir() / "DEFAULT.YRK");
  EXPECT_TRUE(std::string(packed.begin(), packed.end()) == file) << "the packed demo is stale";
  ResetWorldParameters();
}

// ---------------------------------------------------------------- program

test::HeadlessRun PlayDemo(const std::string& keys) {
  std::vector<std::pair<std::string, std::string>> files = {{"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"}};
  for (const char* name : {"DEFAULT.YRK", "DEFAULT.CFG", "DEFAULT.HLP", "DEFAULT.INI"}) {
    files.emplace_back(name, ReadFile(WorldsDir() / name));
  }
  return test::RunHeadless({"DEFAULT", "--seed", "3", "--keys", "P WAIT:50 " + keys}, files);
}

Cell BoardCell(const test::HeadlessRun& run, int x, int y) { return run.At(x - 1, y - 1); }

TEST(DemoWorldProgramTest, PlaysFromTheTitleScreenAndBack) {
  // The courtyard: the player starts at (5, 13) and walks two steps east
  // and one south; the guide greets him on the first turn.
  const test::HeadlessRun walked = PlayDemo("RIGHT WAIT:20 RIGHT WAIT:20 DOWN WAIT:40");
  ASSERT_TRUE(walked.Screen) << walked.Stderr;
  EXPECT_EQ(walked.ExitStatus, 0) << walked.Stderr;
  EXPECT_EQ(walked.Row(7, 64, 8), " Health:") << "the play sidebar";
  EXPECT_EQ(BoardCell(walked, 7, 14), (Cell{0x02, 0x1F}));
  EXPECT_EQ(BoardCell(walked, 5, 13), (Cell{' ', 0x0F}));
  EXPECT_NE(walked.Row(24, 0, 60).find("Welcome!"), std::string::npos) << walked.Row(24);
  EXPECT_EQ(walked.Row(24).find("ERR:"), std::string::npos) << walked.Row(24);

  // Quitting the game goes back to the title screen, which names the world.
  const test::HeadlessRun back = PlayDemo("RIGHT WAIT:20 RIGHT WAIT:20 Q WAIT:20 Y WAIT:80");
  ASSERT_TRUE(back.Screen) << back.Stderr;
  EXPECT_EQ(back.ExitStatus, 0) << back.Stderr;
  EXPECT_EQ(back.Row(8, 69, 7), "DEFAULT") << back.Row(8);
  EXPECT_EQ(back.Row(5, 62, 15), "Pick a command:");
}

// Steps written short: R18 is eighteen steps right, each given time for
// the player's turn; any other token is passed on as it is.
std::string Steps(const std::string& plan) {
  static const std::map<char, std::string> kArrows{{'R', "RIGHT"}, {'L', "LEFT"}, {'U', "UP"}, {'D', "DOWN"}};
  std::istringstream in(plan);
  std::string token, keys;
  while (in >> token) {
    const auto arrow = kArrows.find(token[0]);
    if (token.size() > 1 && arrow != kArrows.end() && std::isdigit(static_cast<unsigned char>(token[1]))) {
      for (int i = std::stoi(token.substr(1)); i > 0; --i) keys += arrow->second + " WAIT:12 ";
    } else {
      keys += token + " ";
    }
  }
  return keys;
}

// The whole tour, board by board, to the crown.
TEST(DemoWorldProgramTest, TheTourIsWonByKeyScriptOnAllEightBoards) {
  const std::string tour =
      // The courtyard: push the boulders east through the gap, take the
      // blue key, open the blue door, into the passage.
      "R18 U1 R17 U8 L2 R5 D9 R7 WAIT:50 "
      // The dark cellar: to the hermit, ask him the way (the second choice)
      // and take his green key, through the green door and the east exit.
      "R14 D7 R22 U1 R7 U7 WAIT:30 RIGHT WAIT:30 RIGHT WAIT:50 D4 ENTER WAIT:50 ENTER WAIT:50 D1 R6 U1 R8 WAIT:50 "
      // The water garden: the transporter over the water, then the purple
      // passage in the south-east.
      "R28 WAIT:30 R18 D4 R3 D7 RIGHT WAIT:50 "
      // The workshop, straight through the forest.
      "R57 WAIT:50 "
      // The transporter puzzle: the arrow carries the player over the water.
      "R20 WAIT:30 R25 WAIT:50 "
      // The centipede gallery, between its walls.
      "R57 WAIT:50 "
      // The throne room: challenge King Rat three times; the gate opens;
      // take the crown.
      "R24 WAIT:30 RIGHT WAIT:50 D2 ENTER WAIT:60 RIGHT WAIT:50 D2 ENTER WAIT:60 RIGHT WAIT:50 D2 ENTER WAIT:120 "
      "R20 WAIT:30 RIGHT WAIT:50 D6 ENTER WAIT:100";
  const test::HeadlessRun run = PlayDemo(Steps(tour));
  ASSERT_TRUE(run.Screen) << run.Stderr;
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_NE(run.Row(1, 0, 60).find("the throne room"), std::string::npos) << run.DumpText.substr(0, 2000);
  EXPECT_NE(run.Row(24).find("The tour is over"), std::string::npos) << run.Row(24);
  // 4 gems, two duels, the King's defeat and the crown.
  EXPECT_NE(run.Row(11, 60, 20).find("Score:740"), std::string::npos) << run.Row(11);
  EXPECT_NE(run.Row(7, 60, 20).find("Health:0"), std::string::npos) << run.Row(7);
}

}  // namespace
}  // namespace yrk
