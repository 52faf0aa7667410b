#include "script/script_hooks.h"

#include "script/reader.h"
#include "world/model.h"
#include "world/random.h"

namespace yrk {
namespace {

void NoFlash(int, std::string_view) {}
void NoSound(int, std::string_view) {}
void NoInspector(int, std::int16_t, std::string_view) {}
bool NoDebugFlag() { return false; }
void Nothing() {}

std::int16_t FunctionStandIn(int stat_index, std::int16_t& cursor) {
  ScriptReadWord(stat_index, cursor);
  return -1;
}

int Sign(int v) { return (v > 0) - (v < 0); }

void StandInRandomStep(std::int16_t& dx, std::int16_t& dy) {
  dx = static_cast<std::int16_t>(ScriptHooks.random(3) - 1);
  dy = dx == 0 ? static_cast<std::int16_t>(ScriptHooks.random(2) * 2 - 1) : 0;
}

void GreedyStep(int x, int y, int tx, int ty, std::int16_t& dx, std::int16_t& dy) {
  dx = 0;
  dy = 0;
  if (ScriptHooks.random(2) == 0 || ty == y) dx = static_cast<std::int16_t>(Sign(tx - x));
  if (dx == 0) dy = static_cast<std::int16_t>(Sign(ty - y));
}

void StandInSeekStep(int x, int y, std::int16_t& dx, std::int16_t& dy) {
  const Stat& player = TheWorld.Board.Stats[0];
  GreedyStep(x, y, player.X, player.Y, dx, dy);
  if (TheWorld.Info.EnergizerTicks > 0) {
    dx = static_cast<std::int16_t>(-dx);
    dy = static_cast<std::int16_t>(-dy);
  }
}

void StandInStepToward(int x, int y, std::int16_t& dx, std::int16_t& dy) {
  GreedyStep(x, y, dx, dy, dx, dy);
}

constexpr ScriptHookTable kStandIns{
    .flash_message = NoFlash,
    .play_notation = NoSound,
    .open_inspector = NoInspector,
    .debug_flag_cached = NoDebugFlag,
    .sidebar_refresh = Nothing,
    .draw_all_tiles = Nothing,
    .apply_key_speed = Nothing,
    .run_function = FunctionStandIn,
    .random = Random,
    .random_step = StandInRandomStep,
    .seek_step = StandInSeekStep,
    .step_toward = StandInStepToward,
    .path_step = StandInStepToward,
};

}  // namespace

// Constant-initialised, so the stand-ins are in place before any start-up code runs.
ScriptHookTable ScriptHooks = kStandIns;

void ResetScriptHooks() { ScriptHooks = kStandIns; }

}  // namespace yrk
