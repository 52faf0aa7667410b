// The turn of a PLAYER stat other than stat 0: it shoots and steps with the
// same input, but a step moves the real player, stat 0.
#include "elements/player.h"
#include "elements/player_internal.h"
#include "input/input.h"
#include "world/model.h"

namespace yrk {

using namespace player_detail;

void TickPlayerClone(int stat_id, TurnInput& input) {
  if (stat_id < 0 || stat_id > TheWorld.Board.StatCount || stat_id >= kMaxStats) return;
  // The clone's cell, taken before a touch can reorder the stats.
  const Stat& clone = TheWorld.Board.Stats[static_cast<std::size_t>(stat_id)];
  const int x = clone.X;
  const int y = clone.Y;
  if (input.ShiftFire || input.KeyCode == ' ') {
    Fire(PlayerActor{true, x, y}, input);
  } else if (input.MoveDX != 0 || input.MoveDY != 0) {
    Move(PlayerActor{true, x, y}, input);
  }
  WorldInfo& info = TheWorld.Info;
  // Clones hasten the clocks but never let them run out.
  if (info.TorchTicks > 1) --info.TorchTicks;
  if (info.EnergizerTicks > 11) --info.EnergizerTicks;
}

}  // namespace yrk
