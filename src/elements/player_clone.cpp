// The turn of a PLAYER stat other than stat 0: it shoots and steps with the
// same input, but a step moves the real player, stat 0.
#include "elements/element_table.h"
#include "elements/player.h"
#include "elements/player_internal.h"
#include "input/input.h"
#include "sound/sound.h"
#include "world/model.h"
#include "world/primitives.h"
#include "world/sidebar.h"

namespace yrk {

using namespace player_detail;

namespace {

// Notes 64, 48 and 32, one tick each.
constexpr char kCloneShotPattern[] = {64, 1, 48, 1, 32, 1};

bool CellInRange(int x, int y) {
  return x >= 0 && x <= kBoardWidth + 1 && y >= 0 && y <= kBoardHeight + 1;
}

void CloneFire(int x, int y, TurnInput& input) {
  if (input.ShiftFire && (input.MoveDX != 0 || input.MoveDY != 0)) {
    Elements.PlayerDirX = input.MoveDX;
    Elements.PlayerDirY = input.MoveDY;
  }
  WorldInfo& info = TheWorld.Info;
  const std::uint8_t max_shots = TheWorld.Board.Info.MaxShots;
  if ((Elements.PlayerDirX == 0 && Elements.PlayerDirY == 0) || max_shots == 0 || info.Ammo <= 0) return;
  if (max_shots > CountPlayerBullets() && ShootProjectile(BULLET, x, y, Elements.PlayerDirX, Elements.PlayerDirY, 0)) {
    --info.Ammo;
    SidebarRefresh();
    SoundPlayPattern(2, std::string_view(kCloneShotPattern, sizeof kCloneShotPattern));
    ClearStepInput(input);
  }
}

void CloneStep(int x, int y, TurnInput& input) {
  Elements.PlayerDirX = input.MoveDX;
  Elements.PlayerDirY = input.MoveDY;
  int tx = x + input.MoveDX;
  int ty = y + input.MoveDY;
  if (!CellInRange(tx, ty)) return;
  ElementDefs[TheWorld.Board.Tiles[tx][ty].Element].touchProc(tx, ty, 0, input.MoveDX,
                                                              input.MoveDY);
  if (input.MoveDX == 0 && input.MoveDY == 0) return;
  tx = x + input.MoveDX;
  ty = y + input.MoveDY;
  if (!CellInRange(tx, ty)) return;
  if (ElementDefs[TheWorld.Board.Tiles[tx][ty].Element].walkable) MoveStat(0, tx, ty);
}

}  // namespace

void TickPlayerClone(int stat_id, TurnInput& input) {
  if (stat_id < 0 || stat_id > TheWorld.Board.StatCount || stat_id >= kMaxStats) return;
  // The clone's cell, taken before a touch can reorder the stats.
  const Stat& clone = TheWorld.Board.Stats[static_cast<std::size_t>(stat_id)];
  const int x = clone.X;
  const int y = clone.Y;
  if (input.ShiftFire || input.KeyCode == ' ') {
    CloneFire(x, y, input);
  } else if (input.MoveDX != 0 || input.MoveDY != 0) {
    CloneStep(x, y, input);
  }
  WorldInfo& info = TheWorld.Info;
  // Clones hasten the clocks but never let them run out.
  if (info.TorchTicks > 1) --info.TorchTicks;
  if (info.EnergizerTicks > 11) --info.EnergizerTicks;
}

}  // namespace yrk
