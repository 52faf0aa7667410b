#pragma once
// Scripted stats for the script tests: stats are placed with a script text
// ("\r" ends lines), the world is fresh, the hooks record what the script
// layer asks of the rest of the engine, and random draws can be fixed. Boards
// are drawn with the shared ASCII-art fixture (support/board_fixture.h).
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "frame/engine_reset.h"
#include "script/counters.h"
#include "script/reader.h"
#include "script/script_hooks.h"
#include "sound/sound.h"
#include "video/video.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/random.h"
#include "world/world_params.h"

namespace yrk::testing {

struct HookLog {
  std::vector<std::string> flashes;
  int sidebar_refreshes = 0;
  std::deque<int> draws;  // fixed random draws; the generator once empty
};

inline HookLog& Log() {
  static HookLog log;
  return log;
}

class ScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log() = HookLog{};
    ResetEngine();
    TheWorld.Info.Flags.fill(' ');
    WorldSettings[kFlagLength] = 20;
    ScriptHooks.flash_message = [](int, std::string_view text) { Log().flashes.emplace_back(text); };
    ScriptHooks.sidebar_refresh = [] { ++Log().sidebar_refreshes; };
    // Redraws go to the screen cells, where the tests look for them.
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
    MarkScreen();
    SetRandomSource([](int n) {
      if (Log().draws.empty()) return EngineRandom(n);
      const int draw = Log().draws.front();
      Log().draws.pop_front();
      return draw;
    });
    // Player at (30, 12) unless a test moves it.
    PlaceStat(0, 30, 12, "");
    TheWorld.Board.StatCount = 0;
  }

  void TearDown() override {
    ResetScriptHooks();
    SetRandomSource(nullptr);
  }

  // Puts stat `index` at (x, y) with a script; cursor 0.
  Stat& PlaceStat(int index, int x, int y, std::string_view script) {
    Stat& stat = TheWorld.Board.Stats[index];
    stat = DefaultStat();
    stat.X = static_cast<std::uint8_t>(x);
    stat.Y = static_cast<std::uint8_t>(y);
    AttachScript(index, script);
    if (index > TheWorld.Board.StatCount)
      TheWorld.Board.StatCount = static_cast<std::int16_t>(index);
    return stat;
  }

  // The first object: stat 1 at (10, 10).
  Stat& Object(std::string_view script) { return PlaceStat(1, 10, 10, script); }

  // Gives stat `index` a script, cursor 0, leaving the rest of the stat.
  void AttachScript(int index, std::string_view script) {
    Stat& stat = TheWorld.Board.Stats[index];
    stat.Script = ScriptText::Copy(script);
    stat.ScriptLen = static_cast<std::int16_t>(script.size());
    stat.ScriptPos = 0;
  }

  // The pattern the sound queue holds, empty when nothing plays.
  static std::string QueuedPattern() {
    return SoundQueue.PatternPlaying ? SoundQueue.PatternBuffer : std::string();
  }
  static std::string PatternOfText(GameTextId id) { return NotationToPattern(GameText(id)); }

  static void FixDraws(std::initializer_list<int> draws) { Log().draws.assign(draws); }

  // Fills the screen with a mark no drawing writes, so that a test sees what
  // was drawn since.
  static void MarkScreen() { ScreenCells().Cells.fill(kScreenMark); }
  // True once every playfield cell above the message row was drawn since the
  // last MarkScreen: a whole-board redraw, not a few tiles.
  static bool PlayfieldRedrawn() {
    const auto& cells = ScreenCells().Cells;
    for (int y = 0; y < kBoardHeight - 1; ++y) {
      for (int x = 0; x < kBoardWidth; ++x) {
        if (cells[static_cast<std::size_t>(y * kScreenColumns + x)] == kScreenMark) return false;
      }
    }
    return true;
  }

 private:
  static constexpr Cell kScreenMark{0x7E, 0xFF};

  static Stat DefaultStat() {
    Stat stat;
    stat.Cycle = 1;
    return stat;
  }
};

}  // namespace yrk::testing
