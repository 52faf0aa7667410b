#pragma once
// Shared set-up of the pushing, mechanism and creature tests: a headless
// platform, default settings and texts, a silent queue, the element table
// with every behaviour installed, and board-art helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/primitives.h"
#include "platform/headless/headless_platform.h"
#include "sound/sound.h"
#include "support/board_fixture.h"
#include "support/engine_fixture.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/random.h"
#include "world/session.h"

namespace yrk::testing {

class CreaturesTest : public ::testing::Test, public BoardTestHelpers {
 protected:
  void SetUp() override {
    platform_ = StartHeadlessEngine();
    Play.CurrentTick = 1;
    Play.PlayerElement = PLAYER;
    RandomSeed(12345);
  }
  void TearDown() override {
    ReleaseAllScripts();
    StopHeadlessEngine();
  }

  // Frees every distinct script block of the live board once.
  static void ReleaseAllScripts() { ReleaseBoardScripts(); }

  // The board as art again, rows 1..rows, columns 1..cols, one character
  // per element by the legend's reverse (unknown elements show as '?').
  static std::string Art(const ArtLegend& legend, int cols, int rows) {
    std::string out;
    for (int y = 1; y <= rows; ++y) {
      for (int x = 1; x <= cols; ++x) {
        const std::uint8_t element = TheWorld.Board.Tiles[x][y].Element;
        char ch = element == EMPTY ? ' ' : '?';
        for (const auto& [key, tile] : legend) {
          if (tile.Element == element) {
            ch = key;
            break;
          }
        }
        out += ch;
      }
      out += '\n';
    }
    return out;
  }


  static Tile& At(int x, int y) { return TheWorld.Board.Tiles[x][y]; }
  static Stat& StatNo(int i) { return TheWorld.Board.Stats[static_cast<std::size_t>(i)]; }
  static int Count() { return TheWorld.Board.StatCount; }

  std::unique_ptr<HeadlessPlatform> platform_;
};

}  // namespace yrk::testing
