#pragma once
// Boards with scripted objects for the interpreter tests: the board is drawn
// as ASCII art, scripts are given as engine-owned blocks ("\r" ends lines),
// text windows are read from the screen and answered with a chosen link
// (support/window_reading_platform.h), and function files are written into
// a scratch world directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/primitives.h"
#include "script/flags.h"
#include "script/interpreter.h"
#include "script/interpreter_functions.h"
#include "script/script_fixture.h"
#include "support/board_fixture.h"
#include "support/window_reading_platform.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/model.h"

namespace yrk::testing {

// Legend of the interpreter boards: '.' empty, '#' solid wall, 'g' a gem,
// 'b' a boulder, '@' the player, 'O' an object (stats in reading order).
inline const ArtLegend kInterpLegend = {
    {'.', {EMPTY, 0x00}}, {'#', {SOLID, 0x0E}},   {'g', {GEM, 0x0B}},
    {'b', {BOULDER, 0x07}}, {'@', {PLAYER, 0x1F}}, {'O', {OBJECT, 0x0F}},
};

// The platform of the running test: the windows it read, the links to choose.
inline WindowReadingPlatform*& WindowReader() {
  static WindowReadingPlatform* platform = nullptr;
  return platform;
}
inline WindowReadingPlatform& Windows() { return *WindowReader(); }

class InterpreterFixture : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    platform_ = std::make_unique<WindowReadingPlatform>();
    WindowReader() = platform_.get();
    SetCurrentPlatform(platform_.get());
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
    ResetWorldSettings();
    WorldSettings[kFlagLength] = 20;
    old_dir_ = std::filesystem::current_path();
  }

  void TearDown() override {
    ReleaseBoardScripts();
    std::filesystem::current_path(old_dir_);
    if (!world_dir_.empty()) std::filesystem::remove_all(world_dir_);
    SetCurrentPlatform(nullptr);
    WindowReader() = nullptr;
    ScriptFixture::TearDown();
  }

  // Draws the board, releasing the scripts of the last one and clearing the
  // flags; objects are stats 1.. in reading order.
  void Board(const std::vector<std::string_view>& rows) {
    ReleaseBoardScripts();
    TheWorld.Info.Flags.fill(' ');
    LoadBoardArt(rows, kInterpLegend);
  }

  // Gives stat `index` its own engine-owned script, cursor 0.
  Stat& Script(int index, std::string_view text) {
    ReleaseScript(index);
    Stat& stat = TheWorld.Board.Stats[static_cast<std::size_t>(index)];
    stat.Script = yrk::ScriptText::Copy(text);
    stat.ScriptLen = static_cast<std::int16_t>(text.size());
    stat.ScriptPos = 0;
    return stat;
  }

  std::string ScriptText(int index) const {
    const Stat& stat = TheWorld.Board.Stats[static_cast<std::size_t>(index)];
    return stat.Script == nullptr ? std::string() : std::string(stat.Script.get(), stat.ScriptLen);
  }

  // One turn of stat `index` as the OBJECT tick runs it (without walking).
  bool Turn(int index = 1) {
    Stat& stat = TheWorld.Board.Stats[static_cast<std::size_t>(index)];
    return RunScript(index, stat.ScriptPos, "Interaction");
  }

  // Writes NAME.OBJ (lines joined with CR LF) into a scratch world directory,
  // which becomes the current directory.
  void FunctionFile(const std::string& name, const std::vector<std::string>& lines) {
    if (world_dir_.empty()) {
      world_dir_ = std::filesystem::temp_directory_path() /
                   ("yrk_interp_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
      std::filesystem::create_directories(world_dir_);
      std::filesystem::current_path(world_dir_);
    }
    std::ofstream out(world_dir_ / (name + ".OBJ"), std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  }

  static Tile TileAt(int x, int y) { return TheWorld.Board.Tiles[x][y]; }
  static Stat& StatNo(int index) { return TheWorld.Board.Stats[static_cast<std::size_t>(index)]; }
  static bool Flag(std::string_view name) { return FindFlag(name) >= 0; }

  // The last flashed message, or "".
  static std::string LastFlash() { return Log().flashes.empty() ? "" : Log().flashes.back(); }

 private:
  std::unique_ptr<WindowReadingPlatform> platform_;
  std::filesystem::path old_dir_;
  std::filesystem::path world_dir_;
};

// The script flashed no fault when fault is "", else that fault last.
inline void ExpectFault(const std::string& fault) {
  if (fault.empty()) {
    EXPECT_TRUE(Log().flashes.empty()) << Log().flashes.front();
  } else {
    ASSERT_FALSE(Log().flashes.empty());
    EXPECT_EQ(Log().flashes.back(), "ERR:" + fault);
  }
}

}  // namespace yrk::testing
