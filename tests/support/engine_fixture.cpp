/*
 * Sets up and tears down the engine's globals for tests in this process: the current platform, the
 * sound queue, the path map, the block store and its transfer buffer. The platform is made current
 * before the engine is reset, and scripts and heap slots are released before the store shuts down.
 * BoardTestHelpers then works on the same globals.
 */
#include "support/engine_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/key_script.h"

#include "board/primitives.h"
#include "frame/engine_reset.h"
#include "sound/sound.h"
#include "store/store.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"

namespace yrk::testing {

std::unique_ptr<HeadlessPlatform> StartHeadlessEngine(const FrontendOptions& options) {
  auto platform = std::make_unique<HeadlessPlatform>(options);
  // Only a raw pointer is registered; the returned owner must live until StopHeadlessEngine clears
  // it.
  SetCurrentPlatform(platform.get());
  ScreenSelectWriter(ScreenWriterKind::kColourDirect);
  ResetEngine();
  SoundSilence();
  WorkBuffers.PlayerPathMap.assign(kPlayerPathMapSize, 0);
  return platform;
}

void StopHeadlessEngine() {
  SoundSilence();
  SetCurrentPlatform(nullptr);
}

void UseKeyScript(std::unique_ptr<HeadlessPlatform>& platform, std::string_view script) {
  FrontendOptions options;
  std::string error;
  // A failed ASSERT_TRUE returns from here, so a bad script leaves the old platform current.
  ASSERT_TRUE(ParseKeyScript(script, &options.Keys, &error)) << error;
  options.LingerUs = 200000;
  // The assignment destroys the previous platform, so the current pointer has to be set again
  // right after it.
  platform = std::make_unique<HeadlessPlatform>(options);
  SetCurrentPlatform(platform.get());
}

// Works only while a test runs, as current_test_info() is null otherwise. Prefix "store_", process
// 42 and test Opens give the folder store_42_Opens.
std::filesystem::path EnterTestDirectory(const std::string& prefix) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      (prefix + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // A folder left by an earlier process of the same id is not this test's.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  return dir;
}

void OpenBoardStore(bool use_ems, bool use_xms, const BlockStoreConfig& config) {
  SetBlockStoreConfig(config);
  BlockStoreInit(use_ems, use_xms);
  TheWorld.BoardSlots = {};
  TheWorld.BoardLen = {};
  TheWorld.BoardCount = 0;
  TheWorld.Info.CurrentBoard = 0;
  IoBufferSize = kIoBufferStartSize;
  AllocateIoBuffer();
}

void CloseBoardStore() {
  ReleaseBoardScripts();
  for (BoardSlot& slot : TheWorld.BoardSlots) {
    // Only Heap slots have an array to delete here; every slot is then reset, so none keeps a
    // freed pointer.
    if (slot.Kind == SlotKind::Heap) delete[] slot.HeapBlock;
    slot = BoardSlot{};
  }
  BlockStoreShutdown();
  ReleaseIoBuffer();
  IoBufferSize = kIoBufferStartSize;
}

std::string BoardTestHelpers::Rows(std::initializer_list<std::string_view> rows) {
  std::string out;
  for (const auto row : rows) {
    out += row;
    out += '\n';
  }
  return out;
}

std::string BoardTestHelpers::QueuedPattern() {
  return SoundQueue.PatternPlaying ? SoundQueue.PatternBuffer : "";
}

std::string BoardTestHelpers::PatternOf(GameTextId id) { return NotationToPattern(GameText(id)); }

void BoardTestHelpers::Tick(int i) {
  Play.CurrentStatTicked = static_cast<std::int16_t>(i);
  const Stat& s = TheWorld.Board.Stats[static_cast<std::size_t>(i)];
  // The tile at the stat's position decides which procedure runs; the stat itself names no
  // element.
  ElementDefs[TheWorld.Board.Tiles[s.X][s.Y].Element].tickProc(i);
}

}  // namespace yrk::testing
