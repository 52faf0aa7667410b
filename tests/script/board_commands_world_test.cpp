// The board commands that reach other boards and the world: board labels,
// #EDGE, #BOARD, #QUICKSAVE and #QUICKLOAD.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/world_chooser.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_script.h"
#include "script/board_commands_internal.h"
#include "script/interpreter_fixture.h"
#include "store/store.h"
#include "support/engine_fixture.h"
#include "world/atomic_file.h"
#include "world/board_pack.h"
#include "world/file_places.h"
#include "world/play_state.h"
#include "world/session.h"

namespace yrk {
namespace {

using testing::ExpectFault;
using testing::Log;

class BoardWorldTest : public testing::InterpreterFixture {
 protected:
  void SetUp() override {
    InterpreterFixture::SetUp();
    dir_ = testing::EnterTestDirectory("yrk_boardworld_");
    SetWorldDirectory(dir_.string());
    testing::OpenBoardStore(true, true);
    WorkBuffers.PlayerPathMap.assign(kPlayerPathMapSize, 0);
    Session.QuickSaveName = "";
  }

  void TearDown() override {
    FreeBoardSlots();
    BlockStoreShutdown();
    ReleaseIoBuffer();
    Session.QuickSaveName = "";
    SetWorldDirectory("");
    InterpreterFixture::TearDown();
    std::filesystem::remove_all(dir_);
  }

  struct BoardSpec {
    std::string name;
    std::vector<std::string_view> art;
    std::vector<std::string> scripts;  // of stats 1, 2, ...
  };

  // Boards 0..n-1, stored; board `live` is left live.
  void World(const std::vector<BoardSpec>& boards, int live = 0) {
    TheWorld.BoardCount = static_cast<std::int16_t>(boards.size() - 1);
    for (std::size_t n = 0; n < boards.size(); ++n) {
      TheWorld.Info.CurrentBoard = static_cast<std::int16_t>(n);
      Board(boards[n].art);
      TheWorld.Board.Name = boards[n].name;
      TheWorld.BoardNames[n] = boards[n].name;
      for (std::size_t s = 0; s < boards[n].scripts.size(); ++s) {
        Script(static_cast<int>(s + 1), boards[n].scripts[s]);
      }
      PackBoard();
    }
    ASSERT_TRUE(UnpackBoard(static_cast<std::int16_t>(live)));
  }

  // Only the board names, for the label look-ups.
  static void Names(const std::vector<std::string>& names) {
    TheWorld.BoardCount = static_cast<std::int16_t>(names.size() - 1);
    for (std::size_t n = 0; n < names.size(); ++n) TheWorld.BoardNames[n] = names[n];
  }

  bool Saved(const std::string& file) const { return std::filesystem::exists(dir_ / file); }

  std::filesystem::path dir_;
};

TEST_F(BoardWorldTest, BoardLabelIsTheStartOfABoardName) {
  Names({"Title screen", ":CAVE2", ":cavern", ":CAVE Dark cave", ":SHOP Item shop", ":"});
  struct Case {
    const char* word;
    int board;  // -1: none of the boards
  };
  const Case cases[] = {
      {"CAVE", 2},  // CAVE2 goes on with a digit; "cavern" with a lower-case letter
      {"cavern", 2}, {"CAVE2", 1}, {"SHOP", 4}, {"CAV", 2},
      {"DARK", -1},  {"3", 3},     {"0", 0},    {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Board({"O"});
    Script(1, std::string(c.word) + "\r");
    std::int16_t cursor = 0;
    const int board = BoardByLabel(1, cursor);
    if (c.board >= 0) {
      EXPECT_EQ(board, c.board);
    } else {
      EXPECT_TRUE(board < 0 || board > TheWorld.BoardCount) << board;
    }
  }
}

TEST_F(BoardWorldTest, EdgeSetsAnExitOrFaults) {
  Names({"Title screen", ":CAVE", ":SHOP Item shop"});
  struct Case {
    const char* script;
    int exit;  // index into Exits, -1 for none
    int board;
    const char* fault;
  };
  const Case cases[] = {
      {"#EDGE N SHOP\r", 0, 2, ""},
      {"#EDGE S CAVE\r", 1, 1, ""},
      {"#EDGE W 2\r", 2, 2, ""},
      {"#EDGE E 0\r", 3, 0, ""},
      {"#EDGE NE CAVE\r", -1, 0, "Bad board direction"},
      {"#EDGE TO N E CAVE\r", -1, 0, "Bad board direction"},
      {"#EDGE I CAVE\r", -1, 0, "Bad board direction"},
      {"#EDGE E NOWHERE\r", -1, 0, "No board label :NOWHERE"},
      {"#EDGE E 3\r", -1, 0, "No board label :3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Log().flashes.clear();
    Board({"O"});
    TheWorld.Board.Info.Exits = {9, 9, 9, 9};
    Script(1, c.script);
    Turn();
    ExpectFault(c.fault);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(TheWorld.Board.Info.Exits[i], i == c.exit ? c.board : 9) << i;
    }
  }
}

// Board 0 holds the object that runs the script; board 1 (the shop) has an
// object of its own with an enter label; board 2 has no object.
const std::vector<std::string> kShopScripts = {"@keeper\r#GIVE GEMS 5\r#END\r:ENTER\r#GIVE AMMO 1\r"};

TEST_F(BoardWorldTest, BoardTakesThePlayerToTheLabelledBoard) {
  World({{"Title screen", {"O.", ".@"}, {"@runner\r"}},
         {":SHOP Item shop", {"@O"}, kShopScripts},
         {":CAVE", {"..@"}, {}}});
  Script(1, "#BOARD SHOP 10 5\r#GIVE TORCHES 9\r");
  MarkScreen();
  Turn();
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 1);
  EXPECT_EQ(TheWorld.Board.Stats[0].X, 10);
  EXPECT_EQ(TheWorld.Board.Stats[0].Y, 5);
  EXPECT_EQ(TileAt(10, 5).Element, PLAYER);
  EXPECT_TRUE(PlayfieldRedrawn());
  // The call went on with the shop's object, moved to its enter label.
  EXPECT_EQ(TheWorld.Info.Torches, 0);
  EXPECT_EQ(TheWorld.Info.Ammo, 1);
  EXPECT_EQ(TheWorld.Info.Gems, 0);
}

TEST_F(BoardWorldTest, BoardByNumberKeepsTheStoredPositionAndEndsWithoutAStat) {
  World({{"Title screen", {"O.", ".@"}, {"@runner\r"}},
         {":SHOP Item shop", {"@O"}, kShopScripts},
         {":CAVE", {"..@"}, {}},
         {":PLAIN", {"@O"}, {"#GIVE GEMS 5\r#END\r"}}});
  // The object of the same index goes on from its own position at once.
  Script(1, "#BOARD PLAIN\r#GIVE TORCHES 9\r");
  Turn();
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 3);
  EXPECT_EQ(TheWorld.Info.Gems, 5);
  EXPECT_EQ(TheWorld.Info.Torches, 0);

  ASSERT_TRUE(SwitchBoard(0));
  Script(1, "#BOARD 2\r#GIVE TORCHES 9\r");
  Turn();
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 2);
  EXPECT_EQ(TheWorld.Board.Stats[0].X, 3);
  EXPECT_EQ(TheWorld.Board.Stats[0].Y, 1);
  EXPECT_EQ(TheWorld.Info.Torches, 0);
  // A cell off the playfield is not walked to.
  ASSERT_TRUE(SwitchBoard(0));
  Script(1, "#BOARD CAVE 70 5\r");
  Turn();
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 2);
  EXPECT_EQ(TheWorld.Board.Stats[0].X, 3);
}

TEST_F(BoardWorldTest, BoardFaultsOnAnUnknownBoard) {
  World({{"Title screen", {"O.", ".@"}, {"@runner\r"}}, {":SHOP Item shop", {"@O"}, kShopScripts}});
  for (const char* script : {"#BOARD NOWHERE 3 3\r", "#BOARD 2\r", "#BOARD -1\r", "#BOARD\r"}) {
    SCOPED_TRACE(script);
    Log().flashes.clear();
    Script(1, script);
    Turn();
    EXPECT_EQ(TheWorld.Info.CurrentBoard, 0);
    ASSERT_FALSE(Log().flashes.empty());
    EXPECT_EQ(Log().flashes.back().rfind("ERR:No board label :", 0), 0u) << Log().flashes.back();
  }
  EXPECT_EQ(Log().flashes.back(), "ERR:No board label :");
}

// A #QUICKSAVE that cannot write tells the player why, as the save key does.
TEST_F(BoardWorldTest, QuickSaveThatFailsSaysWhy) {
  World({{"Title screen", {"O@"}, {"@saver\r"}}});
  for (const char* script : {"#QUICKSAVE SLOT1\r", "#QUICKSAVE\r"}) {
    SCOPED_TRACE(script);
    Session.QuickSaveName = "SLOT1";
    TheWorld.Board.Info.Message = "";
    SetAtomicFault(AtomicFault::kFailWrite, 0, ENOSPC);
    Script(1, script);
    Turn();
    SetAtomicFault(AtomicFault::kNone);
    EXPECT_EQ(TheWorld.Board.Info.Message.View(), "Could not save SLOT1.SAV: no space left on the disk");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "SLOT1.SAV"));
  }
}

TEST_F(BoardWorldTest, QuickSaveWritesShortNamesOnly) {
  World({{"Title screen", {"O@"}, {"@runner\r"}}});
  struct Case {
    const char* script;
    const char* world_name;
    const char* file;  // nullptr: nothing written
  };
  const Case cases[] = {
      {"#QUICKSAVE SLOT1\r#GIVE GEMS 1\r", "", "SLOT1.SAV"},
      {"#QUICKSAVE ABCDEFGH\r", "", "ABCDEFGH.SAV"},
      {"#QUICKSAVE ABCDEFGHI\r", "", nullptr},
      // No name: the world's, cut to eight characters, remembered.
      {"#QUICKSAVE\r", "LONGWORLDNAME", "LONGWORL.SAV"},
      {"#QUICKSAVE\r", "../up", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Session.QuickSaveName = "";
    TheWorld.Info.Name = c.world_name;
    TheWorld.Info.Gems = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      std::filesystem::remove(entry.path());
    }
    Script(1, c.script);
    Turn();
    EXPECT_EQ(TheWorld.Info.Gems, 0);  // the turn ends
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      files.push_back(entry.path().filename().string());
    }
    if (c.file == nullptr) {
      EXPECT_TRUE(files.empty()) << files.front();
    } else {
      EXPECT_EQ(files, std::vector<std::string>{c.file});
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "up.SAV"));
  }
  EXPECT_EQ(Session.QuickSaveName.Str(), "");
  TheWorld.Info.Name = "LONGWORLDNAME";
  Script(1, "#QUICKSAVE\r");
  Turn();
  EXPECT_EQ(Session.QuickSaveName.Str(), "LONGWORL");
}

TEST_F(BoardWorldTest, QuickLoadRestoresTheSavedGameOnItsBoard) {
  World({{"Title screen", {"O@"}, {"#QUICKLOAD SLOT1\r#GIVE AMMO 9\r"}},
         {":SHOP Item shop", {"@O"}, {"#QUICKSAVE SLOT1\r"}}},
        1);
  TheWorld.Info.Gems = 7;
  Turn();  // the shop's object saves the game on board 1
  ASSERT_TRUE(Saved("SLOT1.SAV"));

  TheWorld.Info.Gems = 0;
  ASSERT_TRUE(SwitchBoard(0));
  Play.ReturnBoard = 0;
  MarkScreen();
  Turn();
  EXPECT_EQ(TheWorld.Info.Gems, 7);
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 1);
  EXPECT_EQ(Play.ReturnBoard, 1);
  EXPECT_EQ(TileAt(1, 1).Element, PLAYER);
  EXPECT_EQ(TheWorld.Info.Ammo, 0);  // the call ended with the load
  EXPECT_TRUE(PlayfieldRedrawn());
}

// Without a name and before any quick save, the saved-game chooser opens
// in the current directory; Esc leaves the world, a chosen file loads.
TEST_F(BoardWorldTest, QuickLoadWithoutANameChoosesASavedGame) {
  World({{"Title screen", {"O@"}, {"#QUICKLOAD\r#GIVE AMMO 9\r"}},
         {":SHOP Item shop", {"@O"}, {"#QUICKSAVE SLOT1\r"}}},
        1);
  TheWorld.Info.Gems = 7;
  Turn();
  ASSERT_TRUE(Saved("SLOT1.SAV"));
  Session.QuickSaveName = "";
  ASSERT_TRUE(SwitchBoard(0));
  Play.ReturnBoard = 0;

  // The listing: "..", then SLOT1 on line 2.
  const struct {
    const char* keys;
    bool loads;
  } cases[] = {{"ESC", false}, {"DOWN ENTER", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    TheWorld.Info.Gems = 0;
    TheWorld.Info.Ammo = 0;
    Session.SavesChooserPosition = 1;
    FrontendOptions options;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(c.keys, &options.Keys, &error)) << error;
    Platform& before = CurrentPlatform();
    HeadlessPlatform keys(options);
    SetCurrentPlatform(&keys);
    Script(1, "#QUICKLOAD\r#GIVE AMMO 9\r");
    Turn();
    SetCurrentPlatform(&before);
    EXPECT_EQ(TheWorld.Info.Gems, c.loads ? 7 : 0);
    EXPECT_EQ(TheWorld.Info.CurrentBoard, c.loads ? 1 : 0);
    EXPECT_EQ(Play.ReturnBoard, c.loads ? 1 : 0);
    EXPECT_EQ(TheWorld.Info.Ammo, 0);  // the call ended either way
    if (!c.loads) {
      ASSERT_TRUE(SwitchBoard(0));
    }
  }
}

TEST_F(BoardWorldTest, QuickLoadOfTheQuickSaveNameAndOfAMissingFile) {
  World({{"Title screen", {"O@"}, {"#QUICKSAVE SAVED1\r"}}});
  TheWorld.Info.Score = 42;
  Turn();
  ASSERT_TRUE(Saved("SAVED1.SAV"));

  Session.QuickSaveName = "SAVED1";
  TheWorld.Info.Score = 0;
  Script(1, "#QUICKLOAD\r");
  Turn();
  EXPECT_EQ(TheWorld.Info.Score, 42);

  // A missing file leaves the world as it was, and the turn still ends.
  Script(1, "#QUICKLOAD MISSING\r#GIVE AMMO 9\r");
  TheWorld.Info.Score = 5;
  Turn();
  EXPECT_EQ(TheWorld.Info.Score, 5);
  EXPECT_EQ(TheWorld.Info.Ammo, 0);
  EXPECT_EQ(ScriptText(1), "#QUICKLOAD MISSING\r#GIVE AMMO 9\r");
}

// A saved game chosen in play that does not load leaves the empty world; its
// board is brought in and drawn, not left under the chooser's red blocks.
TEST_F(BoardWorldTest, QuickLoadOfAFileThatDoesNotLoadDrawsTheEmptyWorldsBoard) {
  World({{"Title screen", {"O@"}, {"#QUICKLOAD\r#GIVE AMMO 9\r"}}});
  std::string bad(600, '\0');  // a header that claims 300 boards
  bad[0] = '\xFF';
  bad[1] = '\xFF';
  bad[2] = static_cast<char>(300 & 0xFF);
  bad[3] = static_cast<char>(300 >> 8);
  std::ofstream(dir_ / "BAD.SAV", std::ios::binary) << bad;
  Session.QuickSaveName = "";
  Session.SavesChooserPosition = 1;

  FrontendOptions options;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("DOWN ENTER", &options.Keys, &error)) << error;  // "..", BAD
  Platform& before = CurrentPlatform();
  HeadlessPlatform keys(options);
  SetCurrentPlatform(&keys);
  MarkScreen();
  Turn();
  SetCurrentPlatform(&before);

  EXPECT_EQ(TheWorld.Info.Ammo, 0);  // the call ended with the load
  EXPECT_EQ(Play.ReturnBoard, 0);
  EXPECT_TRUE(PlayfieldRedrawn());
  int red = 0;
  for (const Cell& cell : ScreenCells().Cells) red += cell.Attr == 0x44 ? 1 : 0;
  EXPECT_EQ(red, 0) << "cells of the chooser's red transition left on screen";
}

}  // namespace
}  // namespace yrk
