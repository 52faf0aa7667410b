#pragma once
// Shared set-up of the board primitive tests: a headless platform, default
// settings and texts, a silent sound queue and a clean screen.
#include <gtest/gtest.h>

#include <memory>

#include "board/primitives.h"
#include "platform/headless/headless_platform.h"
#include "sound/sound.h"
#include "support/board_fixture.h"
#include "support/engine_fixture.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"

namespace yrk::testing {

class PrimitivesTest : public ::testing::Test, public BoardTestHelpers {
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
  static void ReleaseAllScripts() { ReleaseBoardScripts(); }


  static Cell Shown(int x, int y) { return ScreenCells().Cells[(y - 1) * kScreenColumns + (x - 1)]; }
  static Tile At(int x, int y) { return TheWorld.Board.Tiles[x][y]; }
  static Stat& StatNo(int i) { return TheWorld.Board.Stats[i]; }

  std::unique_ptr<HeadlessPlatform> platform_;
};

}  // namespace yrk::testing
