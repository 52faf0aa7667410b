// Bullets and stars, and the touch shared by creatures and projectiles.
#include "board/cells.h"
#include "board/primitives.h"
#include "board/pushing.h"
#include "board/sidebar.h"
#include "board/step.h"
#include "elements/creatures.h"
#include "script/interpreter.h"
#include "world/play_state.h"

namespace yrk {

using namespace cells;

namespace {

void Ricochet(Stat& bullet, int step_x, int step_y) {
  bullet.StepX = static_cast<std::int16_t>(step_x);
  bullet.StepY = static_cast<std::int16_t>(step_y);
  QueueGameSound(GameTextId::RicochetSnd, 1);
}

void AddScore(int points) {
  TheWorld.Info.Score = static_cast<std::int16_t>(TheWorld.Info.Score + points);
  SidebarRefresh();
}

// A blocked bullet tells an object or scroll it was shot, then vanishes.
void BulletBlocked(int stat_id, int tx, int ty) {
  const ElementId e = ElementAt(tx, ty);
  const int owner = StatRef(stat_id).P1;
  if ((e == OBJECT || e == SCROLL) && (owner == 0 || owner == WorldSettings[kFriendlyFire])) {
    const int target = StatAt(tx, ty);
    // -target addresses exactly that stat; a cell without a stat gets nothing.
    if (target > 0) SendLabel(-target, "SHOT", false);
  }
  RemoveStat(stat_id);
}

}  // namespace

void TickBullet(int stat_id) {
  Stat& b = StatRef(stat_id);
  const std::uint8_t spent = ElementDefs[BULLET].param1;
  if (b.P2 < spent) {
    RemoveStat(stat_id);
    return;
  }
  b.P2 = static_cast<std::uint8_t>(b.P2 - spent);
  bool first = true;  // one bounce per tick
  for (;;) {
    const int tx = b.X + b.StepX;
    const int ty = b.Y + b.StepY;
    const ElementId e = ElementAt(tx, ty);
    const ElementDef& def = DefOf(e);
    if (def.walkable || e == WATER) {
      MoveStat(stat_id, tx, ty);
      return;
    }
    if (e == RICOCHET && first) {
      Ricochet(b, -b.StepX, -b.StepY);
      first = false;
      continue;
    }
    if (e == BREAKABLE || (def.destructible && (e == PLAYER || b.P1 == 0))) {
      if (def.scoreValue != 0) AddScore(def.scoreValue);
      AttackAt(stat_id, tx, ty);
      return;
    }
    if (ElementAt(b.X + b.StepY, b.Y + b.StepX) == RICOCHET && first) {
      Ricochet(b, -b.StepY, -b.StepX);
      first = false;
      continue;
    }
    if (ElementAt(b.X - b.StepY, b.Y - b.StepX) == RICOCHET && first) {
      Ricochet(b, b.StepY, b.StepX);
      first = false;
      continue;
    }
    BulletBlocked(stat_id, tx, ty);
    return;
  }
}

void TickStar(int stat_id) {
  Stat& star = StatRef(stat_id);
  const std::uint8_t spent = ElementDefs[STAR].param1;
  if (star.P2 < spent) {
    RemoveStat(stat_id);
    return;
  }
  star.P2 = static_cast<std::uint8_t>(star.P2 - spent);
  const int x = star.X;
  const int y = star.Y;
  if (star.P2 % 2 == 0) {
    SeekStep(x, y, star.StepX, star.StepY);
    const int dx = star.StepX;
    const int dy = star.StepY;
    const int tx = x + dx;
    const int ty = y + dy;
    const ElementId e = ElementAt(tx, ty);
    if (e == PLAYER || e == BREAKABLE) {
      AttackAt(stat_id, tx, ty);
      return;  // the star is gone
    }
    if (!WalkableAt(tx, ty)) PushCell(tx, ty, dx, dy);
    // The push may have crushed a stat below the star and renumbered the
    // list; a faithful copy would move whichever stat then held the star's index.
    const int id = StatAt(x, y);
    if (id < 0) return;
    if (WalkableAt(tx, ty) || ElementAt(tx, ty) == WATER) {
      MoveStat(id, tx, ty);
      RedrawCell(tx, ty);
      return;
    }
  }
  RedrawCell(x, y);
}

void DrawStar(int x, int y, std::uint8_t& glyph) {
  static constexpr std::uint8_t kGlyphs[4] = {179, 47, 196, 92};
  glyph = kGlyphs[(Play.CurrentTick % 4 + 4) % 4];
  if (!OnGrid(x, y)) return;
  Tile& cell = CellAt(x, y);
  cell.Colour = static_cast<std::uint8_t>(cell.Colour + 1);
  if (cell.Colour > 15) cell.Colour = 9;  // the bright colours 9..15 in turn
}

void TouchDamaging(int x, int y, int source_stat_id, std::int16_t& /*step_x*/,
                   std::int16_t& /*step_y*/) {
  AttackAt(source_stat_id, x, y);
}

}  // namespace yrk
