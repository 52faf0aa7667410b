#pragma once
// The engine the world-file fuzz targets load into: the colour writer, the
// built-in element table and texts, the block store and the empty world.
#include "elements/element_table.h"
#include "game/world_load.h"
#include "store/runtime_error.h"
#include "store/store.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/game_texts.h"
#include "world/model.h"

namespace yrk::fuzz {
// Internal to each target: targets built into one test program each start
// the engine afresh on their own first input, as other targets between them
// may leave the store set up otherwise.
namespace {

// The first time in this target, starts the engine with the empty world and
// handler for run-time errors; true on that call.
bool StartWorldEngine(void (*handler)(int)) {
  static bool started = false;
  if (started) return false;
  started = true;
  SetRunTimeErrorHandler(handler);
  ScreenSelectWriter(ScreenWriterKind::kColourDirect);
  InitElementDefs();
  ResetGameTexts();
  SetBlockStoreConfig({});
  BlockStoreInit(true, true);
  AllocateIoBuffer();
  NewWorld();
  return true;
}

// Frees every board of the loaded world and builds the empty world again.
void BackToTheEmptyWorld() {
  FreeBoardSlots();
  TheWorld.BoardCount = 0;
  NewWorld();
}

}  // namespace
}  // namespace yrk::fuzz
