// The walking creatures (lion, tiger, ruffian, bear, shark), the slime and
// the spinning gun.
#include "elements/creatures.h"

#include "board/cells.h"
#include "board/primitives.h"
#include "board/step.h"
#include "world/play_state.h"
#include "world/random.h"

namespace yrk {

using namespace cells;

namespace {

const Stat& Player() { return StatRef(0); }

// Moves onto a walkable target, or attacks the player standing there.
[[gnu::always_inline]] inline void WalkOrAttack(int stat_id, int dx, int dy) {
  const Stat& s = StatRef(stat_id);
  const int tx = s.X + dx;
  const int ty = s.Y + dy;
  if (WalkableAt(tx, ty)) {
    MoveStat(stat_id, tx, ty);
  } else if (ElementAt(tx, ty) == PLAYER) {
    AttackAt(stat_id, tx, ty);
  }
}

// Shoots at the player when he is within two columns (vertically) or two
// rows (horizontally) of (x, y); true when something was shot.
bool AimAtPlayer(ElementId projectile, int x, int y) {
  const Stat& p = Player();
  bool shot = false;
  if (AbsDiff(static_cast<std::int16_t>(x), p.X) <= 2) {
    shot = ShootProjectile(projectile, x, y, 0, Sign(static_cast<std::int16_t>(p.Y - y)), 1);
  }
  if (!shot && AbsDiff(static_cast<std::int16_t>(y), p.Y) <= 2) {
    shot = ShootProjectile(projectile, x, y, Sign(static_cast<std::int16_t>(p.X - x)), 0, 1);
  }
  return shot;
}

ElementId ProjectileOf(std::uint8_t p2) { return p2 >= 128 ? STAR : BULLET; }

// A step at random, or toward the player the more often the higher P1 (the
// creature's intelligence) is.
[[gnu::always_inline]] inline void WanderOrSeek(const Stat& s, std::int16_t& dx, std::int16_t& dy) {
  WanderOrSeekStep(s.P1 < Random(10), s.X, s.Y, dx, dy);
}

// The lion's turn, inline in the tiger's too: a busy board has many of both.
[[gnu::always_inline]] inline void LionTurn(int stat_id) {
  const Stat& s = StatRef(stat_id);
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  WanderOrSeek(s, dx, dy);
  WalkOrAttack(stat_id, dx, dy);
}

}  // namespace

void TickLion(int stat_id) { LionTurn(stat_id); }

void TickTiger(int stat_id) {
  const Stat& s = StatRef(stat_id);
  if (s.P2 % 128 >= Random(10) * 3) AimAtPlayer(ProjectileOf(s.P2), s.X, s.Y);
  LionTurn(stat_id);
}

void TickRuffian(int stat_id) {
  Stat& s = StatRef(stat_id);
  if (s.StepX == 0 && s.StepY == 0) {
    if (s.P2 + 8 <= Random(17)) WanderOrSeekStep(s.P1 < Random(9), s.X, s.Y, s.StepX, s.StepY);
    return;
  }
  if ((s.Y == Player().Y || s.X == Player().X) && s.P1 >= Random(9)) {
    SeekStep(s.X, s.Y, s.StepX, s.StepY);
  }
  const int tx = s.X + s.StepX;
  const int ty = s.Y + s.StepY;
  if (ElementAt(tx, ty) == PLAYER) {
    AttackAt(stat_id, tx, ty);
  } else if (WalkableAt(tx, ty)) {
    MoveStat(stat_id, tx, ty);
    // Stops at random: the step is stored either way, so the draw selects
    // a value instead of steering a branch.
    const int keep = -static_cast<int>(s.P2 + 8 > Random(17));  // a mask: GCC branches on a select
    s.StepX = static_cast<std::int16_t>(s.StepX & keep);
    s.StepY = static_cast<std::int16_t>(s.StepY & keep);
  } else {
    s.StepX = 0;
    s.StepY = 0;
  }
}

void TickBear(int stat_id) {
  const Stat& s = StatRef(stat_id);
  const Stat& p = Player();
  const int reach = 8 - s.P1;
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  if (s.X != p.X && AbsDiff(s.Y, p.Y) <= reach) {
    dx = Sign(static_cast<std::int16_t>(p.X - s.X));
  } else if (AbsDiff(s.X, p.X) <= reach) {
    dy = Sign(static_cast<std::int16_t>(p.Y - s.Y));
  }
  // No step: the target is the bear's own cell, which holds a BEAR (the
  // element whose tick this is), so it neither moves nor attacks.
  if (dx == 0 && dy == 0) return;
  const int tx = s.X + dx;
  const int ty = s.Y + dy;
  if (WalkableAt(tx, ty)) {
    MoveStat(stat_id, tx, ty);
  } else if (ElementAt(tx, ty) == PLAYER || ElementAt(tx, ty) == BREAKABLE) {
    AttackAt(stat_id, tx, ty);  // a bear breaks a wall by dying on it
  }
}

void TickShark(int stat_id) {
  const Stat& s = StatRef(stat_id);
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  WanderOrSeek(s, dx, dy);
  const int tx = s.X + dx;
  const int ty = s.Y + dy;
  if (ElementAt(tx, ty) == WATER) {
    MoveStat(stat_id, tx, ty);
  } else if (ElementAt(tx, ty) == PLAYER) {
    AttackAt(stat_id, tx, ty);
  }
}

void TickSlime(int stat_id) {
  Stat& s = StatRef(stat_id);
  if (s.P1 < s.P2) {
    s.P1 = static_cast<std::uint8_t>(s.P1 + 1);
    return;
  }
  s.P1 = 0;
  const int sx = s.X;
  const int sy = s.Y;
  const std::uint8_t colour = CellAt(sx, sy).Colour;
  const std::uint8_t spread = s.P2;
  static constexpr int kDx[4] = {0, 0, -1, 1};  // north, south, west, east
  static constexpr int kDy[4] = {-1, 1, 0, 0};
  int grown = 0;
  for (int i = 0; i < 4; ++i) {
    const int nx = sx + kDx[i];
    const int ny = sy + kDy[i];
    if (!WalkableAt(nx, ny)) continue;
    if (grown == 0) {
      MoveStat(stat_id, nx, ny);
      SetCell(sx, sy, Tile{BREAKABLE, colour});
    } else {
      const int before = TheWorld.Board.StatCount;
      AddStat(nx, ny, SLIME, colour, ElementDefs[SLIME].cycle, DefaultStatTemplate());
      if (TheWorld.Board.StatCount > before) StatRef(TheWorld.Board.StatCount).P2 = spread;
    }
    ++grown;
  }
  if (grown == 0) {
    RemoveStat(stat_id);
    SetCell(sx, sy, Tile{BREAKABLE, colour});
  }
}

void TouchSlime(int x, int y, int /*source_stat_id*/, std::int16_t& /*step_x*/,
                std::int16_t& /*step_y*/) {
  if (!OnPlayfield(x, y)) return;
  const std::uint8_t colour = CellAt(x, y).Colour;
  // A slime cell without a stat (hand-made boards) still turns into a wall;
  // HurtStat is never handed -1, nor the player.
  const int s = StatAt(x, y);
  if (s > 0) HurtStat(s);
  SetCell(x, y, Tile{BREAKABLE, colour});
}

void TickSpinningGun(int stat_id) {
  const Stat& s = StatRef(stat_id);
  RedrawCell(s.X, s.Y);
  const ElementId projectile = ProjectileOf(s.P2);
  if (s.P2 % 128 <= Random(9)) return;
  if (s.P1 >= Random(9)) {
    AimAtPlayer(projectile, s.X, s.Y);
  } else {
    std::int16_t dx = 0;
    std::int16_t dy = 0;
    RandomStep(dx, dy);
    ShootProjectile(projectile, s.X, s.Y, dx, dy, 1);
  }
}

void DrawSpinningGun(int /*x*/, int /*y*/, std::uint8_t& glyph) {
  static constexpr std::uint8_t kArrows[4] = {24, 26, 25, 27};  // up, right, down, left
  glyph = kArrows[((Play.CurrentTick % 8 + 8) % 8) / 2];
}

}  // namespace yrk
