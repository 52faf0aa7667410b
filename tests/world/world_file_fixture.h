#pragma once
// Worlds built in memory and written to a scratch directory, for the world
// file tests. Each test gets its own directory as WorldDirectory() and as
// XDG_DATA_HOME, so nothing is written outside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "elements/element_table.h"
#include "frame/engine_reset.h"
#include "game/world_load.h"
#include "input/input.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_script.h"
#include "store/store.h"
#include "support/board_fixture.h"
#include "support/engine_fixture.h"
#include "support/world_builder.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/file_places.h"
#include "world/game_texts.h"
#include "world/layout.h"
#include "world/model.h"
#include "world/world_file.h"
#include "world/world_params.h"

namespace yrk::testing {

using Bytes = std::vector<std::uint8_t>;

// Legend of the boards: '#' yellow NORMAL, '@' PLAYER, 'O' OBJECT,
// '*' GEM, '~' WATER.
inline const ArtLegend kWorldLegend{
    {'#', {NORMAL, 0x0E}}, {'@', {PLAYER, 0x1F}}, {'O', {OBJECT, 0x0F}},
    {'*', {GEM, 0x0A}},    {'~', {WATER, 0x9F}},
};

inline const std::vector<std::vector<std::string_view>> kWorldArt{
    {"########",
     "#@  O O#",
     "#  *   #",
     "########"},
    {"~~~~~~~~~~~~",
     "~ @    O   ~",
     "~~~~~~~~~~~~"},
    {"  *  *  *  *",
     "   @    O  O  O"},
};

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The stored bytes of board i's slot.
inline Bytes SlotBytes(int i) {
  Bytes bytes(TheWorld.BoardLen[i]);
  if (!bytes.empty()) BlockRead(TheWorld.BoardSlots[i], bytes.data(), TheWorld.BoardLen[i]);
  return bytes;
}

inline Bytes WorldInfoBytes() {
  Bytes bytes(kStoredWorldInfoSize);
  StoreWorldInfo(TheWorld.Info, bytes.data());
  return bytes;
}

inline void GiveScript(Stat& stat, std::string_view text) {
  stat.Script = ScriptText::Copy(text);
  stat.ScriptLen = static_cast<std::int16_t>(text.size());
}

// Fills the live board from art and gives it a name, board info worth
// keeping and scripts: the first object its own, every later object bound
// to the first.
inline void FillBoard(int n, const std::vector<std::string_view>& art) {
  ReleaseBoardScripts();
  LoadBoardArt(art, kWorldLegend);
  Board& board = TheWorld.Board;
  board.Name = "Board " + std::to_string(n);
  board.Info.Exits = {static_cast<std::uint8_t>(n), 1, 2, 0};
  board.Info.Message = "Hello " + std::to_string(n);
  board.Info.StartX = static_cast<std::uint8_t>(2 + n);
  board.Info.StartY = 3;
  board.Info.TimeLimit = static_cast<std::int16_t>(100 * n);
  for (int k = 1; k <= 7; ++k) board.Info.LocalCounters[k] = static_cast<std::int16_t>(-k * (n + 1));
  int owner = 0;
  for (int i = 1; i <= board.StatCount; ++i) {
    Stat& stat = board.Stats[i];
    if (board.Tiles[stat.X][stat.Y].Element != OBJECT) continue;
    if (owner == 0) {
      GiveScript(stat, "@guard\r:touch\r#send all:go\r#end\r");
      owner = i;
    } else {
      stat.Script = board.Stats[owner].Script;
      stat.ScriptLen = board.Stats[owner].ScriptLen;
    }
    stat.ObjCounter1 = static_cast<std::int16_t>(1000 + i);
  }
}

// NewWorld over a world in play: it releases the old world's slots and
// scripts itself.
inline void FreshWorld() { NewWorld(); }

// A world of boards 0..last built from kWorldArt, board 0 current.
inline void BuildWorld(int last) {
  FreshWorld();
  for (int n = 0; n <= last; ++n) {
    if (n > 0) {
      TheWorld.BoardCount = static_cast<std::int16_t>(n);
      SwitchBoard(static_cast<std::int16_t>(n));
    }
    FillBoard(n, kWorldArt[static_cast<std::size_t>(n) % kWorldArt.size()]);
  }
  WorldInfo& info = TheWorld.Info;
  info.Name = "Castle";
  info.Ammo = 12;
  info.Gems = -3;
  info.Keys[2] = 4;
  info.Health = 77;
  info.Torches = 5;
  info.Score = 3210;
  info.WorldParams[1] = 11;
  info.WorldParams[64] = -64;
  info.Flags.fill(' ');
  std::memcpy(info.Flags.data(), "GATEOPEN", 8);
  info.PlayerColour = 0x1E;
  info.PlayerGlyph = 2;
  for (int c = 0; c < 16; ++c) info.Palette[c] = {static_cast<std::uint8_t>(c), 7, static_cast<std::uint8_t>(63 - c)};
  info.KeySpeed = -1;
  SwitchBoard(0);
}

class WorldFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    char pattern[] = "/tmp/yrk_world_file_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    data_home_ = dir_ + "/data";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    had_xdg_ = xdg != nullptr;
    if (had_xdg_) saved_xdg_ = xdg;
    ::setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
    SetWorldDirectory(dir_);
    UseKeys("");
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
    ScreenCells().Cells.fill(Cell{});
    ResetGameTexts();
    ResetWorldParameters();
    InitElementDefs();
    ControlsStartup();
    OpenWorldStore();
  }
  void TearDown() override {
    CloseWorldStore();
    SetWorldDirectory(".");
    had_xdg_ ? ::setenv("XDG_DATA_HOME", saved_xdg_.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    SetCurrentPlatform(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Keys for the prompts; the run ends a little after the last one.
  void UseKeys(std::string_view script) { UseKeyScript(platform_, script); }

  std::string Path(const std::string& file) const { return dir_ + "/" + file; }

  static std::string ScreenText(int x, int y, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>(ScreenCells().Cells[y * kScreenColumns + x + i].Char);
    return text;
  }
  static std::uint8_t ScreenAttr(int x, int y) { return ScreenCells().Cells[y * kScreenColumns + x].Attr; }

  // The empty one-board world NewWorld leaves.
  static void ExpectEmptyWorld() {
    EXPECT_EQ(TheWorld.BoardCount, 0);
    EXPECT_EQ(TheWorld.Info.CurrentBoard, 0);
    EXPECT_EQ(TheWorld.Info.Name.View(), "Template");
    EXPECT_EQ(TheWorld.Board.Name.View(), "Title screen");
    EXPECT_EQ(TheWorld.Board.StatCount, 0);
    EXPECT_EQ(TheWorld.Info.Health, 100);
    EXPECT_TRUE(LoadedWorldName().Empty());
  }

  std::string dir_;
  std::string data_home_;
  bool had_xdg_ = false;
  std::string saved_xdg_;
  std::unique_ptr<HeadlessPlatform> platform_;
};

}  // namespace yrk::testing
