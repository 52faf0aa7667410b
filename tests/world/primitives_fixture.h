#pragma once
// Shared set-up of the board primitive tests: a headless platform, default
// settings and texts, a silent sound queue and a clean screen.
#include <gtest/gtest.h>

#include <memory>

#include "elements/game_texts.h"
#include "frame/frame_state.h"
#include "platform/headless/headless_platform.h"
#include "sound/sound.h"
#include "support/board_fixture.h"
#include "support/engine_fixture.h"
#include "video/video.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/primitives.h"

namespace yrk::testing {

class PrimitivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_ = StartHeadlessEngine();
    ScreenCells().Cells.fill(Cell{'.', 0x99});
  }
  void TearDown() override {
    ReleaseAllScripts();
    StopHeadlessEngine();
  }

  // Frees every distinct script block of the live board once.
  static void ReleaseAllScripts() {
    Board& board = TheWorld.Board;
    for (int i = 0; i <= board.StatCount; ++i) {
      char* script = board.Stats[i].Script;
      if (script == nullptr) continue;
      for (int j = i; j <= board.StatCount; ++j) {
        if (board.Stats[j].Script != script) continue;
        board.Stats[j].Script = nullptr;
        board.Stats[j].ScriptLen = 0;
      }
      delete[] script;
    }
  }

  // The pattern the sound queue took last, and its priority.
  static std::string QueuedPattern() { return SoundQueue.PatternPlaying ? SoundQueue.PatternBuffer : ""; }
  static std::string PatternOf(GameTextId id) { return NotationToPattern(GameText(id)); }

  static Cell Shown(int x, int y) { return ScreenCells().Cells[(y - 1) * kScreenColumns + (x - 1)]; }
  static Tile At(int x, int y) { return TheWorld.Board.Tiles[x][y]; }
  static Stat& StatNo(int i) { return TheWorld.Board.Stats[i]; }

  std::unique_ptr<HeadlessPlatform> platform_;
};

}  // namespace yrk::testing
