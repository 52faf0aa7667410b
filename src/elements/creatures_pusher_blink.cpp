// Pushers, which shove what is ahead of them, and blink walls, which fire
// and withdraw a ray.
#include "board/cells.h"
#include "board/primitives.h"
#include "board/pushing.h"
#include "elements/creatures.h"

namespace yrk {

using namespace cells;

namespace {

// Pushes the player out of a ray's way, to the side the ray direction
// prefers; true when he is no longer in (x, y).
bool PushPlayerAside(int x, int y, bool horizontal) {
  const int first_dx = horizontal ? 0 : 1;  // above a horizontal ray, right of a vertical one
  const int first_dy = horizontal ? -1 : 0;
  if (ElementAt(x + first_dx, y + first_dy) == EMPTY) {
    MoveStat(0, x + first_dx, y + first_dy);
  } else if (ElementAt(x - first_dx, y - first_dy) == EMPTY) {
    MoveStat(0, x - first_dx, y - first_dy);
  }
  return ElementAt(x, y) != PLAYER;
}

// A faithful copy would hurt the player in the ray until his health ran
// out, which never ends when a hurt takes nothing off; here he is hurt once.
void HurtPlayerInRay() {
  if (WorldSettings[kOuchDamage] <= 0) {
    HurtStat(0);
    return;
  }
  for (int n = 0; TheWorld.Info.Health > 0 && n <= 0x7FFF; ++n) HurtStat(0);
}

void FireRay(int x, int y, int dx, int dy, ElementId ray, std::uint8_t colour) {
  if (dx == 0 && dy == 0) return;  // a ray along no direction would never leave the wall
  int ix = x + dx;
  int iy = y + dy;
  while (OnPlayfield(ix, iy)) {
    if (ElementAt(ix, iy) != EMPTY && DefAt(ix, iy).destructible) DamageAt(ix, iy);
    if (ElementAt(ix, iy) == PLAYER && !PushPlayerAside(ix, iy, dx != 0)) {
      HurtPlayerInRay();
      return;
    }
    if (ElementAt(ix, iy) != EMPTY) return;
    SetCell(ix, iy, Tile{ray, colour});
    ix += dx;
    iy += dy;
  }
}

}  // namespace

void TickPusher(int stat_id) {
  const Stat& before = StatRef(stat_id);
  const int px = before.X;
  const int py = before.Y;
  if (!WalkableAt(px + before.StepX, py + before.StepY)) {
    PushCell(px + before.StepX, py + before.StepY, before.StepX, before.StepY);
  }
  // The push may have crushed a stat below this one and renumbered the list.
  const int id = StatAt(px, py);
  if (id < 0) return;
  const Stat& s = StatRef(id);
  const int tx = s.X + s.StepX;
  const int ty = s.Y + s.StepY;
  if (!WalkableAt(tx, ty)) return;
  MoveStat(id, tx, ty);
  QueueGameSound(GameTextId::PushSnd, 2);
  const int bx = s.X - 2 * s.StepX;
  const int by = s.Y - 2 * s.StepY;
  if (ElementAt(bx, by) != PUSHER) return;
  const int behind = StatAt(bx, by);
  if (behind > 0 && StatRef(behind).StepX == s.StepX && StatRef(behind).StepY == s.StepY) {
    ElementDefs[PUSHER].tickProc(behind);  // a line of pushers moves together
  }
}

void DrawPusher(int x, int y, std::uint8_t& glyph) {
  const int s = StatAt(x, y);
  const int step_x = s >= 0 ? StatRef(s).StepX : 0;
  const int step_y = s >= 0 ? StatRef(s).StepY : 0;
  if (step_x == 1) {
    glyph = 16;
  } else if (step_x == -1) {
    glyph = 17;
  } else if (step_y == -1) {
    glyph = 30;
  } else {
    glyph = 31;
  }
}

void TickBlinkWall(int stat_id) {
  Stat& s = StatRef(stat_id);
  if (s.P3 == 0) s.P3 = static_cast<std::uint8_t>(s.P1 + 1);
  if (s.P3 != 1) {
    s.P3 = static_cast<std::uint8_t>(s.P3 - 1);
    return;
  }
  const int x = s.X;
  const int y = s.Y;
  const int dx = s.StepX;
  const int dy = s.StepY;
  const std::uint8_t period = s.P2;
  const ElementId ray = dx != 0 ? BLINKEW : BLINKNS;
  const std::uint8_t colour = CellAt(x, y).Colour;
  int ix = x + dx;
  int iy = y + dy;
  bool erased = false;
  while (OnPlayfield(ix, iy) && (ix != x || iy != y) && ElementAt(ix, iy) == ray &&
         TileAt(ix, iy).Colour == colour) {
    CellAt(ix, iy).Element = EMPTY;
    RedrawCell(ix, iy);
    ix += dx;
    iy += dy;
    erased = true;
  }
  if (!erased) FireRay(x, y, dx, dy, ray, colour);
  // The ray may have destroyed a stat below this one; a faithful copy would
  // then set the countdown of whichever stat took its index. Find the wall by its cell.
  const int wall = StatAt(x, y);
  if (wall >= 0) StatRef(wall).P3 = static_cast<std::uint8_t>(2 * period + 1);
}

}  // namespace yrk
