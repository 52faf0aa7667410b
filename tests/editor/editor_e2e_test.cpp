// The board editor driven through the whole program, headless, by key
// scripts: drawing, text, a creature with a stat, undo and redo, saving; the
// saved file read back field by field and played; and golden screens of the
// editor's main views.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "elements/element_table.h"
#include "game/world_load.h"
#include "platform/frontends.h"
#include "platform/platform.h"
#include "support/golden_screen.h"
#include "support/headless_run.h"
#include "support/world_builder.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/model.h"
#include "world/world_file.h"

namespace yrk::test {
namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::pair<std::string, std::string>>;

const std::pair<std::string, std::string> kSkipToTitle = {"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"};

// From the new world's player at (30, 12): a normal wall drawn in draw mode
// over (29..27, 12), "Hi" written at (27, 13), a lion put at (29, 14), the
// lion undone and redone.
const char* const kDrawing =
    "WAIT:20 2 TAB LEFT LEFT LEFT TAB DOWN F4 \"Hi\" ESC DOWN "
    "F2 WAIT:20 DOWN DOWN DOWN DOWN DOWN DOWN DOWN ENTER WAIT:20 SPACE U R ";

HeadlessRun RunEditor(const std::string& keys, const std::vector<std::string>& extra = {}, Files files = {}) {
  std::vector<std::string> arguments = {"--edit", "--seed", "1", "--keys", keys};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  files.push_back(kSkipToTitle);
  return RunHeadless(arguments, files);
}

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Loads world file bytes into the engine in this process.
class SavedWorld {
 public:
  explicit SavedWorld(const std::string& bytes) {
    platform_ = MakeHeadlessPlatform(FrontendOptions{});
    SetCurrentPlatform(platform_.get());
    InitElementDefs();
    testing::OpenWorldStore();
    dir_ = fs::temp_directory_path() / ("yrk_editor_e2e_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "LOADED.YRK", std::ios::binary) << bytes;
    loaded_ = LoadWorld((dir_ / "LOADED").string(), ".YRK").Loaded();
  }
  ~SavedWorld() {
    testing::CloseWorldStore();
    fs::remove_all(dir_);
    SetCurrentPlatform(nullptr);
  }
  bool Loaded() const { return loaded_; }

 private:
  std::unique_ptr<Platform> platform_;
  fs::path dir_;
  bool loaded_ = false;
};

// The whole round: after kDrawing, the lion's intelligence set in the stat
// editor, an object put at (31, 14) and its script written in the script
// editor, the wall and text block (27..29, 12..13) copied and pasted at
// (40, 18), the paste undone and redone, a board added after board 0 and
// linked as board 0's east exit, the world saved.
const char* const kFullRound =
    "ENTER WAIT:30 DOWN ENTER WAIT:10 \"7\" ENTER WAIT:30 ESC WAIT:30 "
    "RIGHT RIGHT F2 WAIT:30 DOWN DOWN ENTER WAIT:30 SPACE "
    "ENTER WAIT:30 DOWN DOWN DOWN ENTER WAIT:20 \"@bob\" ENTER \"#end\" ESC WAIT:30 ESC WAIT:30 "
    "LEFT LEFT LEFT LEFT UP UP B RIGHT RIGHT DOWN C "
    "SHIFT+RIGHT RIGHT RIGHT RIGHT DOWN DOWN DOWN DOWN DOWN V U R "
    "L WAIT:30 DOWN ENTER WAIT:30 "
    "L WAIT:30 ENTER WAIT:30 UP ENTER WAIT:30 "
    "I WAIT:30 DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN ENTER WAIT:30 DOWN ENTER WAIT:30 ESC WAIT:30 "
    "S \"EDTEST\" ENTER WAIT:20 ESC WAIT:30";

TEST(EditorE2eTest, WorldMadeInTheEditorReadsBackFieldByField) {
  const HeadlessRun run = RunEditor(std::string(kDrawing) + kFullRound);
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  ASSERT_TRUE(run.Files.contains("EDTEST.YRK")) << "files written: " << run.Files.size();
  // Leaving the editor shows the title screen with the edited world.
  EXPECT_EQ(Trimmed(run.Row(8, 69, 11)), "EDTEST");

  SavedWorld world(run.Files.at("EDTEST.YRK"));
  ASSERT_TRUE(world.Loaded());
  const WorldInfo& info = TheWorld.Info;
  EXPECT_EQ(info.Name.View(), "EDTEST");
  EXPECT_EQ(info.IsSave, 0);
  EXPECT_EQ(info.CurrentBoard, 0);
  ASSERT_EQ(TheWorld.BoardCount, 1);
  const Board& board = TheWorld.Board;
  EXPECT_EQ(board.Name.View(), "Title screen");
  EXPECT_EQ(board.Info.Exits, (std::array<std::uint8_t, 4>{0, 0, 0, 1}));

  struct Expected {
    int x, y;
    ElementId element;
    std::uint8_t colour;
  };
  const Expected cells[] = {
      {27, 12, NORMAL, 0x0E},    {28, 12, NORMAL, 0x0E},    {29, 12, NORMAL, 0x0E}, {30, 12, PLAYER, 0x1F},
      {27, 13, YELLOWTEXT, 'H'}, {28, 13, YELLOWTEXT, 'i'}, {29, 13, EMPTY, 0x00},  {29, 14, LION, 0x0C},
      {26, 12, EMPTY, 0x00},     {31, 14, OBJECT, 0x0E},    {40, 18, NORMAL, 0x0E}, {42, 18, NORMAL, 0x0E},
      {40, 19, YELLOWTEXT, 'H'}, {41, 19, YELLOWTEXT, 'i'}, {42, 19, EMPTY, 0x00},  {43, 18, EMPTY, 0x00},
  };
  for (const Expected& cell : cells) {
    SCOPED_TRACE("cell " + std::to_string(cell.x) + "," + std::to_string(cell.y));
    EXPECT_EQ(board.Tiles[cell.x][cell.y].Element, cell.element);
    EXPECT_EQ(board.Tiles[cell.x][cell.y].Colour, cell.colour);
  }
  ASSERT_EQ(board.StatCount, 2);
  EXPECT_EQ(board.Stats[0].X, 30);
  EXPECT_EQ(board.Stats[0].Y, 12);
  const Stat& lion = board.Stats[1];
  EXPECT_EQ(lion.X, 29);
  EXPECT_EQ(lion.Y, 14);
  EXPECT_EQ(lion.Cycle, ElementDefs[LION].cycle);
  EXPECT_EQ(lion.P1, 7) << "intelligence set in the stat editor";
  EXPECT_EQ(lion.P2, ElementDefs[LION].param2);
  EXPECT_EQ(lion.UnderTile, (Tile{EMPTY, 0}));
  EXPECT_EQ(lion.ScriptLen, 0);
  EXPECT_EQ(lion.Follower, -1);
  EXPECT_EQ(lion.Leader, -1);
  const Stat& object = board.Stats[2];
  EXPECT_EQ(object.X, 31);
  EXPECT_EQ(object.Y, 14);
  EXPECT_EQ(object.Cycle, ElementDefs[OBJECT].cycle);
  ASSERT_GT(object.ScriptLen, 0);
  EXPECT_EQ(std::string(object.Script.get(), static_cast<std::size_t>(object.ScriptLen)), "@bob\r#end\r");

  ASSERT_TRUE(SwitchBoard(1));
  EXPECT_EQ(TheWorld.Board.Name.View(), "New board");
  EXPECT_EQ(TheWorld.Board.StatCount, 0);
  EXPECT_EQ(TheWorld.Board.Tiles[30][12].Element, PLAYER);
  EXPECT_EQ(TheWorld.Board.Tiles[1][1], (Tile{NORMAL, 0x0E}));
}

TEST(EditorE2eTest, SavedWorldPlaysAsDrawn) {
  const HeadlessRun edit = RunEditor("WAIT:20 2 LEFT SPACE S \"WALLED\" ENTER WAIT:20 ESC WAIT:30");
  ASSERT_TRUE(edit.Files.contains("WALLED.YRK")) << edit.Stderr;
  // The player steps right, then walks left into the wall drawn at (29, 12)
  // and stays next to it.
  const HeadlessRun play =
      RunHeadless({"WALLED", "--seed", "1", "--keys",
                   "WAIT:20 P WAIT:50 RIGHT WAIT:30 LEFT WAIT:30 LEFT WAIT:30 LEFT WAIT:30"},
                  {kSkipToTitle, {"WALLED.YRK", edit.Files.at("WALLED.YRK")}});
  ASSERT_EQ(play.ExitStatus, 0) << play.Stderr;
  constexpr std::uint8_t kPlayerGlyph = 2;
  constexpr std::uint8_t kNormalGlyph = 178;
  EXPECT_EQ(play.At(29, 11).Char, kPlayerGlyph);
  EXPECT_EQ(play.At(28, 11).Char, kNormalGlyph);
  EXPECT_EQ(play.Row(7, 64, 8), " Health:");
}

TEST(EditorE2eTest, LeavingWithChangesAsksToSave) {
  // Esc with a change asks; N leaves without saving and the title shows.
  const HeadlessRun asked = RunEditor("WAIT:20 2 LEFT SPACE ESC WAIT:20");
  EXPECT_EQ(Trimmed(asked.Row(5, 63, 16)), "Save changes? _");
  const HeadlessRun left = RunEditor("WAIT:20 2 LEFT SPACE ESC N WAIT:30");
  EXPECT_FALSE(left.Files.contains("TEMPLATE.YRK"));
  EXPECT_EQ(Trimmed(left.Row(11, 62, 8)), " P  Play");
  EXPECT_EQ(Trimmed(left.Row(14, 62, 14)), " E  Edit world");
}

TEST(EditorE2eTest, RefusalsAreExplainedOnTheSidebar) {
  struct Case {
    const char* keys;
    const char* notice;
  };
  const Case cases[] = {
      {"WAIT:20 2 SPACE", "The player stays"},
      {"WAIT:20 U", "Nothing to undo"},
      {"WAIT:20 R", "Nothing to redo"},
      // A lion's intelligence of 12 is refused, with the field's bounds.
      {"WAIT:20 F2 WAIT:30 DOWN DOWN DOWN DOWN DOWN DOWN DOWN ENTER WAIT:30 RIGHT SPACE "
       "ENTER WAIT:30 DOWN ENTER WAIT:10 \"12\" ENTER WAIT:30 ESC WAIT:30",
       "Refused: 0..9"},
      {"WAIT:20 L WAIT:30 DOWN DOWN DOWN ENTER WAIT:30", "Title board stays"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const HeadlessRun run = RunEditor(std::string(c.keys) + " WAIT:20");
    EXPECT_EQ(Trimmed(run.Row(5, 61, 19)), c.notice);
  }
}

// The board list's changes are undone and redone by U and R like any other.
TEST(EditorE2eTest, UndoAndRedoTakeBackABoardAdded) {
  struct Case {
    const char* keys;
    const char* board_row;
  };
  const Case cases[] = {
      {"L WAIT:30 DOWN ENTER WAIT:30", "Board 1 of 1 *"},
      {"L WAIT:30 DOWN ENTER WAIT:30 U", "Board 0 of 0 *"},
      {"L WAIT:30 DOWN ENTER WAIT:30 U R", "Board 1 of 1 *"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const HeadlessRun run = RunEditor(std::string("WAIT:20 ") + c.keys + " WAIT:20");
    ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
    EXPECT_EQ(Trimmed(run.Row(3, 61, 19)), c.board_row);
  }
}

TEST(EditorE2eTest, ADamagedWorldIsReportedAndNeverWrittenOver) {
  // Two boards; the last one's stored bytes are cut short inside stat 0.
  // The engine refuses such a file whole: the editor edits what can be read
  // of it (board 1 as the sound part of its bytes), says which board was
  // repaired, and the file stays as it was.
  testing::BeginWorld("DAMAGED");
  TheWorld.BoardCount = 1;
  SwitchBoard(1);
  ClearBoard();
  SwitchBoard(0);
  std::string bytes = testing::SavedWorldBytes("DAMAGED", "yrk_editor_damaged_");
  constexpr std::size_t kCut = 10;
  const std::size_t board0_len = static_cast<std::uint8_t>(bytes[kWorldHeaderSize]) |
                                 (static_cast<std::uint8_t>(bytes[kWorldHeaderSize + 1]) << 8);
  const std::size_t board1_at = kWorldHeaderSize + 2 + board0_len;
  const std::size_t board1_len =
      static_cast<std::uint8_t>(bytes[board1_at]) | (static_cast<std::uint8_t>(bytes[board1_at + 1]) << 8);
  ASSERT_EQ(bytes.size(), board1_at + 2 + board1_len);
  bytes[board1_at] = static_cast<char>((board1_len - kCut) & 0xFF);
  bytes[board1_at + 1] = static_cast<char>((board1_len - kCut) >> 8);
  bytes.resize(bytes.size() - kCut);
  SetCurrentPlatform(nullptr);

  const HeadlessRun run = RunEditor("WAIT:20", {"DAMAGED"}, {{"DAMAGED.YRK", bytes}});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_EQ(Trimmed(run.Row(5, 61, 19)), "Repaired 1");
  EXPECT_EQ(Trimmed(run.Row(3, 61, 19)), "Board 0 of 1");
  EXPECT_EQ(run.Files.at("DAMAGED.YRK"), bytes);
  // A header that lists 300 boards gives nothing to edit: a new world.
  bytes[2] = static_cast<char>(300 & 0xFF);
  bytes[3] = static_cast<char>(300 >> 8);
  const HeadlessRun refused = RunEditor("WAIT:20", {"DAMAGED"}, {{"DAMAGED.YRK", bytes}});
  EXPECT_EQ(Trimmed(refused.Row(5, 61, 19)), "DAMAGED not read");
  EXPECT_EQ(Trimmed(refused.Row(3, 61, 19)), "Board 0 of 0");
  EXPECT_EQ(refused.Files.at("DAMAGED.YRK"), bytes);
}

TEST(EditorE2eTest, TheScriptEditorMarksWhatTheCheckerFinds) {
  const HeadlessRun run = RunEditor(
      "WAIT:20 DOWN F2 WAIT:30 DOWN DOWN ENTER WAIT:30 SPACE ENTER WAIT:30 DOWN DOWN DOWN ENTER "
      "WAIT:20 \"@bob\" ENTER \"#goo\" ENTER \"#end\" UP WAIT:20");
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_NE(run.Row(0).find("unknown command GOO"), std::string::npos) << run.Row(0);
  constexpr std::uint8_t kMarked = 0x4F;
  constexpr std::uint8_t kPlain = 0x1F;
  EXPECT_EQ(run.At(2, 2).Attr, kMarked) << "the line #goo";
  EXPECT_EQ(run.At(2, 1).Attr, kPlain);
  EXPECT_EQ(run.At(2, 3).Attr, kPlain);
}

TEST(EditorE2eTest, SaveNeverWritesOverASavedGame) {
  // A saved game under the name: its header marks it (IsSave set).
  std::string saved_game(kWorldHeaderSize, '\0');
  saved_game[0] = '\xFF';
  saved_game[1] = '\xFF';
  saved_game[4 + 260] = 1;
  const HeadlessRun run =
      RunEditor("WAIT:20 2 LEFT SPACE S \"GAME\" ENTER WAIT:20", {}, {{"GAME.YRK", saved_game}});
  EXPECT_EQ(Trimmed(run.Row(5, 61, 19)), "A saved game: kept");
  EXPECT_EQ(run.Files.at("GAME.YRK"), saved_game);
}

TEST(EditorE2eTest, TestPlayPutsTheWorldBackAsItWas) {
  // A lion beside the player walks while the board is played; after the
  // test (Esc, asked nothing) the board, the figures and the saved file are
  // as before.
  const std::string place_lion =
      "WAIT:20 F2 WAIT:30 DOWN DOWN DOWN DOWN DOWN DOWN DOWN ENTER WAIT:30 "
      "RIGHT RIGHT RIGHT SPACE LEFT ";
  const HeadlessRun run = RunEditor(place_lion +
                                    "T WAIT:100 UP WAIT:100 ESC WAIT:50 "
                                    "S \"PLAYED\" ENTER WAIT:30");
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_EQ(run.Row(1, 64, 12), "Board editor");
  ASSERT_TRUE(run.Files.contains("PLAYED.YRK"));
  SavedWorld world(run.Files.at("PLAYED.YRK"));
  ASSERT_TRUE(world.Loaded());
  const Board& board = TheWorld.Board;
  EXPECT_EQ(TheWorld.Info.IsSave, 0);
  EXPECT_EQ(TheWorld.Info.Health, 100);
  EXPECT_EQ(TheWorld.Info.Score, 0);
  ASSERT_EQ(board.StatCount, 1);
  EXPECT_EQ(board.Stats[0].X, 30) << "the player is back where the editor had it";
  EXPECT_EQ(board.Stats[1].X, 33);
  EXPECT_EQ(board.Stats[1].Y, 12);
  EXPECT_EQ(board.Tiles[33][12].Element, LION);
  EXPECT_EQ(board.Tiles[32][12].Element, EMPTY);
  EXPECT_EQ(board.Info.StartX, 0) << "the entry point of the test is not kept";
}

// Arrow keys from one cell to another.
std::string MoveTo(int from_x, int from_y, int to_x, int to_y) {
  std::string keys;
  for (int x = from_x; x < to_x; ++x) keys += "RIGHT ";
  for (int x = from_x; x > to_x; --x) keys += "LEFT ";
  for (int y = from_y; y < to_y; ++y) keys += "DOWN ";
  for (int y = from_y; y > to_y; --y) keys += "UP ";
  return keys;
}

std::string Downs(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "DOWN ";
  return keys;
}

// Board b of the eight-board world, from the cursor on the player at
// (30, 12): a solid marker at (10 + b, 3), a lion, a tiger, an object with
// its script, and a passage beside the player to board b + 1 (the last one
// back to board 1).
std::string EightBoardKeys(int b) {
  const std::string dest = std::to_string(b == 7 ? 1 : b + 1);
  std::string keys = MoveTo(30, 12, 10 + b, 3) + "1 SPACE ";
  keys += MoveTo(10 + b, 3, 10 + b, 5) + "F2 WAIT:30 " + Downs(7) + "ENTER WAIT:30 SPACE ";
  keys += MoveTo(10 + b, 5, 12 + b, 7) + "F2 WAIT:30 " + Downs(8) + "ENTER WAIT:30 SPACE ";
  keys += MoveTo(12 + b, 7, 14 + b, 9) + "F2 WAIT:30 " + Downs(2) + "ENTER WAIT:30 SPACE ";
  keys += "ENTER WAIT:30 " + Downs(3) + "ENTER WAIT:20 \"@o" + std::to_string(b) +
          "\" ENTER \"#end\" ESC WAIT:30 ESC WAIT:30 ";
  keys += MoveTo(14 + b, 9, 31, 12) + "F1 WAIT:30 " + Downs(6) + "ENTER WAIT:30 SPACE ";
  keys += "ENTER WAIT:30 DOWN ENTER WAIT:10 \"" + dest + "\" ENTER WAIT:30 ESC WAIT:30 ";
  // On to the next board: the switch's list opens on this board's line.
  if (b < 7) keys += "L WAIT:30 ENTER WAIT:30 DOWN ENTER WAIT:30 ";
  return keys;
}

// World info's counters: FLAG3 set to -123; 40000 for FLAG4 is refused
// with the bounds shown; FLAG5 set to 9 and that change undone. The saved
// file keeps what was set.
TEST(EditorE2eTest, WorldCountersAreEditedWithinTheirBounds) {
  const std::string world_counters = "W WAIT:30 " + Downs(16) + "ENTER WAIT:30 ";
  const std::string keys = "WAIT:20 " + world_counters +
                           "DOWN DOWN ENTER WAIT:10 \"-123\" ENTER WAIT:20 "
                           "DOWN ENTER WAIT:10 \"40000\" ENTER WAIT:20 ESC WAIT:20 ESC WAIT:20";
  const HeadlessRun refused = RunEditor(keys);
  ASSERT_EQ(refused.ExitStatus, 0) << refused.Stderr;
  EXPECT_EQ(Trimmed(refused.Row(5, 61, 19)), "Only -32768..32767");
  const HeadlessRun run = RunEditor(keys + " " + world_counters + Downs(4) +
                                    "ENTER WAIT:10 \"9\" ENTER WAIT:20 ESC WAIT:20 ESC WAIT:20 U "
                                    "S \"COUNTED\" ENTER WAIT:30");
  ASSERT_TRUE(run.Files.contains("COUNTED.YRK")) << run.Stderr;
  SavedWorld world(run.Files.at("COUNTED.YRK"));
  ASSERT_TRUE(world.Loaded());
  EXPECT_EQ(TheWorld.Info.WorldParams[3], -123);
  EXPECT_EQ(TheWorld.Info.WorldParams[4], 0);
  EXPECT_EQ(TheWorld.Info.WorldParams[5], 0) << "undone";
}

TEST(EditorE2eTest, EightBoardWorldMadeInTheEditorLoadsAndPlays) {
  // Seven boards added after board 0, then back to board 0 to fill them in
  // order (a passage names a board that exists).
  std::string keys = "WAIT:20 ";
  for (int b = 1; b <= 7; ++b) keys += "L WAIT:30 DOWN ENTER WAIT:30 ";
  keys += "L WAIT:30 ENTER WAIT:30 " + std::string(7 * 3, ' ');
  for (int b = 1; b <= 7; ++b) keys += "UP ";
  keys += "ENTER WAIT:30 ";
  for (int b = 0; b <= 7; ++b) keys += EightBoardKeys(b);
  keys += "S \"EIGHT\" ENTER WAIT:20 ESC WAIT:30";
  const HeadlessRun edit = RunEditor(keys, {"--max-time", "200000"});
  ASSERT_EQ(edit.ExitStatus, 0) << edit.Stderr;
  ASSERT_TRUE(edit.Files.contains("EIGHT.YRK"));
  {
    SavedWorld world(edit.Files.at("EIGHT.YRK"));
    ASSERT_TRUE(world.Loaded());
    ASSERT_EQ(TheWorld.BoardCount, 7);
    for (int b = 0; b <= 7; ++b) {
      SCOPED_TRACE("board " + std::to_string(b));
      ASSERT_TRUE(SwitchBoard(static_cast<std::int16_t>(b)));
      const Board& board = TheWorld.Board;
      EXPECT_EQ(board.Tiles[10 + b][3].Element, SOLID);
      EXPECT_EQ(board.Tiles[10 + b][5].Element, LION);
      EXPECT_EQ(board.Tiles[12 + b][7].Element, TIGER);
      ASSERT_EQ(board.Tiles[14 + b][9].Element, OBJECT);
      ASSERT_EQ(board.Tiles[31][12].Element, PASSAGE);
      ASSERT_EQ(board.StatCount, 4);
      const Stat& object = board.Stats[3];
      EXPECT_EQ(std::string(object.Script.get(), static_cast<std::size_t>(object.ScriptLen)),
                "@o" + std::to_string(b) + "\r#end\r");
      EXPECT_EQ(board.Stats[4].P3, b == 7 ? 1 : b + 1);
    }
  }
  // Played: the player steps into board 0's passage and arrives on board 1,
  // whose marker stands one cell further right.
  const HeadlessRun play = RunHeadless({"EIGHT", "--seed", "1", "--keys", "WAIT:20 P WAIT:50 RIGHT WAIT:100"},
                                       {kSkipToTitle, {"EIGHT.YRK", edit.Files.at("EIGHT.YRK")}});
  ASSERT_EQ(play.ExitStatus, 0) << play.Stderr;
  constexpr std::uint8_t kSolidGlyph = 219;
  EXPECT_EQ(play.At(10, 2).Char, kSolidGlyph) << "board 1's marker at (11, 3)";
  EXPECT_NE(play.At(9, 2).Char, kSolidGlyph) << "board 0's marker at (10, 3) is not shown";
}

TEST(EditorE2eTest, MainViewsMatchTheirGoldenScreens) {
  struct View {
    const char* golden;
    std::string keys;
  };
  const View views[] = {
      {"editor_board.txt", std::string(kDrawing) + "WAIT:20"},
      {"editor_menu.txt", "WAIT:20 F2 WAIT:40 DOWN DOWN"},
      {"editor_colour.txt", "WAIT:20 K WAIT:20 RIGHT DOWN"},
      {"editor_stat.txt", std::string(kDrawing) + "ENTER WAIT:40 DOWN WAIT:20"},
      {"editor_script.txt",
       "WAIT:20 DOWN F2 WAIT:30 DOWN DOWN ENTER WAIT:30 SPACE ENTER WAIT:30 DOWN DOWN DOWN ENTER "
       "WAIT:20 \"@bob\" ENTER \"#end\" UP HOME WAIT:20"},
      {"editor_board_info.txt", "WAIT:20 I WAIT:40 DOWN DOWN WAIT:20"},
  };
  for (const View& view : views) {
    SCOPED_TRACE(view.golden);
    const HeadlessRun run =
        RunEditor(view.keys, GoldenScreenArguments(std::string(YRK_GOLDEN_DIR) + "/" + view.golden));
    EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  }
}

}  // namespace
}  // namespace yrk::test
