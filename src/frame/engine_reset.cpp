#include "frame/engine_reset.h"

#include "elements/element_state.h"
#include "elements/element_table.h"
#include "elements/game_texts.h"
#include "input/input.h"
#include "script/reader.h"
#include "script/script_hooks.h"
#include "script/world_params.h"
#include "sound/sound.h"
#include "store/store.h"
#include "textwin/text_window.h"
#include "world/board_pack.h"
#include "world/high_scores.h"
#include "world/model.h"
#include "world/object_files.h"
#include "world/play_state.h"
#include "world/random.h"
#include "world/session.h"
#include "world/world_load.h"

namespace yrk {
namespace {

// The world and the memory that holds its boards.
void ResetWorldStorage() {
  ReleaseWorld();
  BlockStoreShutdown();
  ReleaseIoBuffer();
  IoBufferSize = kIoBufferStartSize;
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
