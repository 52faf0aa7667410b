#pragma once
// Shared set-up of the item and terrain tests: a headless platform, default
// settings, texts and names, a block store for several boards, and the
// player's turn driven with a step.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/draw.h"
#include "board/hints.h"
#include "board/primitives.h"
#include "board/sidebar.h"
#include "elements/player.h"
#include "frame/startup_options.h"
#include "input/input.h"
#include "platform/headless/headless_platform.h"
#include "script/script_hooks.h"
#include "sound/sound.h"
#include "store/store.h"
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
#include "world/world_params.h"

namespace yrk::testing {

// Legend shared by the item tests.
//   @ player      # solid wall    = breakable wall   o boulder
//   a ammo        t torch         g gem              e energizer
//   k blue key    K blue door     r red key          R red door
//   b black key   B black door    s scroll           p passage (colour 1Fh)
//   ~ water       f forest        . fake wall        i invisible wall
//   * bomb        O object        L line             l lion
inline const ArtLegend kItemLegend = {
    {'@', {PLAYER, 0x1F}},    {'#', {SOLID, 0x0E}},   {'=', {BREAKABLE, 0x0E}},
    {'o', {BOULDER, 0x07}},   {'a', {AMMO, 0x03}},    {'t', {TORCH, 0x06}},
    {'g', {GEM, 0x0D}},       {'e', {ENERGIZER, 0x05}}, {'k', {KEY, 0x09}},
    {'K', {DOOR, 0x1F}},      {'r', {KEY, 0x0C}},     {'R', {DOOR, 0x4F}},
    {'b', {KEY, 0x08}},       {'B', {DOOR, 0x0F}},    {'s', {SCROLL, 0x0F}},
    {'p', {PASSAGE, 0x1F}},   {'~', {WATER, 0x9F}},   {'f', {FOREST, 0x20}},
    {'.', {FAKE, 0x0E}},      {'i', {INVISIBLE, 0x0E}}, {'*', {BOMB, 0x0B}},
    {'O', {OBJECT, 0x0F}},    {'L', {LINE, 0x0F}},    {'l', {LION, 0x0C}},
};

class ItemsTest : public ::testing::Test, public BoardTestHelpers {
 public:
  void SetUp() override {
    platform_ = StartHeadlessEngine();
    ScreenCells().Cells.fill(Cell{'.', 0x99});
    ResetWorldParameters();
    ControlsStartup();
    SoundQueue.SoundOn = false;  // no step click
    Session.StartupOptions = StartupOptionSet{};
    Play.PlayerElement = PLAYER;
    Play.CurrentTick = 1;
    ResetHintFlags();
    InstallSidebarScriptHooks();
    RandomSeed(2024);

    OpenBoardStore(true, true);
  }

  void TearDown() override {
    ForgetScripts();
    FreeBoardSlots();
    BlockStoreShutdown();
    ReleaseIoBuffer();
    StopHeadlessEngine();
  }

  // The live board from art (board 0 of a one-board world).
  static void Load(const std::vector<std::string_view>& art) {
    LoadBoardArt(art, kItemLegend);
    TheWorld.Board.Info.BoardTick = 1;
  }

  // Boards 0..n-1 from the arts, each finished by dress (n) when given,
  // stored; board 0 is left live.
  static void Boards(const std::vector<std::vector<std::string_view>>& arts,
                     const std::function<void(int)>& dress = nullptr) {
    TheWorld.BoardCount = static_cast<std::int16_t>(arts.size() - 1);
    for (std::size_t n = arts.size(); n-- > 0;) {
      TheWorld.Info.CurrentBoard = static_cast<std::int16_t>(n);
      Load(arts[n]);
      TheWorld.Board.Name = ("Board " + std::to_string(n)).c_str();
      if (dress) dress(static_cast<int>(n));
      if (n > 0) PackBoard();
    }
  }

  // This turn's input, then the player's tick.
  static void Turn(std::int16_t dx, std::int16_t dy, std::uint8_t key = 0) {
    Controls.Input.MoveDX = dx;
    Controls.Input.MoveDY = dy;
    Controls.Input.KeyCode = key;
    Controls.Input.ShiftFire = false;
    TickPlayer(0);
  }


  // Gives stat i a script block of the board's own (released by the board).
  static void GiveScript(int i, std::string_view text) {
    Stat& stat = StatNo(i);
    stat.Script = ScriptText::Copy(text);
    stat.ScriptLen = static_cast<std::int16_t>(text.size());
    stat.ScriptPos = 0;
  }

  static void ForgetScripts() { ReleaseBoardScripts(); }


  static std::string Message() { return TheWorld.Board.Info.Message.Str(); }
  static void ClearMessage() {
    FlashTicks() = 0;
    TheWorld.Board.Info.Message = "";
  }
  static void QuietQueue() { SoundSilence(); }

  static Tile& At(int x, int y) { return TheWorld.Board.Tiles[x][y]; }
  static Stat& StatNo(int i) { return TheWorld.Board.Stats[static_cast<std::size_t>(i)]; }
  static Cell Shown(int x, int y) { return ScreenCells().Cells[(y - 1) * kScreenColumns + (x - 1)]; }
  static Cell ScreenAt(int column, int row) { return ScreenCells().Cells[row * kScreenColumns + column]; }

  std::unique_ptr<HeadlessPlatform> platform_;
};

}  // namespace yrk::testing
