/*
 * Returns the engine's global records to their starting values in one call, storage first and then
 * the records that describe play, scripts, input and sound.
 */
#include "frame/engine_reset.h"

#include "board/object_files.h"
#include "elements/element_table.h"
#include "game/high_scores.h"
#include "game/world_load.h"
#include "input/input.h"
#include "script/reader.h"
#include "script/script_hooks.h"
#include "sound/sound.h"
#include "store/store.h"
#include "textwin/text_window.h"
#include "world/board_pack.h"
#include "world/element_state.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/random.h"
#include "world/session.h"
#include "world/world_params.h"

namespace yrk {
namespace {

// The world and the memory that holds its boards.
void ResetWorldStorage() {
  // Must run while the block store is up and TheWorld still names its boards, since they are
  // handed back through those slots.
  ReleaseWorld();
  BlockStoreShutdown();
  ReleaseIoBuffer();
  IoBufferSize = kIoBufferStartSize;
  // Being static, this blank World is built once and takes no stack space.
  static const World kEmptyWorld{};
  TheWorld = kEmptyWorld;
  ClearLoadedWorldName();
}

}  // namespace

void ResetEngine() {
  ResetWorldStorage();
  ResetWorldSettings();
  InitElementDefs();
  ResetGameTexts();
  ResetWorldParameters();
  ClearHighScores(HighScores);
  Play.Reset();
  Session.Reset();
  WorkBuffers.Reset();
  ForgetObjectScriptName();
  Elements.Reset();
  ScriptRun.Reset();
  ResetScriptHooks();
  ResetRandom();
  Controls = ControlState{};
  ShiftKeys = ShiftKeysState{};
  TextWindowRejected = false;
  ResetSoundQueue();
}

}  // namespace yrk
