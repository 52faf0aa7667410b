#pragma once
// Step choice for movers: each step is a unit vector along one axis, or
// (0, 0). Every choice draws on Random in a fixed order, so the number and
// order of draws is part of the behaviour.
#include <array>
#include <cstdint>

#include "world/model.h"
#include "world/random.h"

namespace yrk {

// The small steps are inline: the creatures take them every tick.
inline std::int16_t Sign(std::int16_t value) { return static_cast<std::int16_t>((value > 0) - (value < 0)); }

inline std::int16_t AbsDiff(std::int16_t a, std::int16_t b) {
  const int diff = int{a} - int{b};
  return static_cast<std::int16_t>(diff < 0 ? -diff : diff);
}

// Left/right with 1/3 each, up/down with 1/6 each; never (0, 0).
inline void RandomStep(std::int16_t& dx, std::int16_t& dy) {
  dx = static_cast<std::int16_t>(Random(3) - 1);
  dy = dx == 0 ? static_cast<std::int16_t>(Random(2) * 2 - 1) : 0;
}

namespace step_detail {
// The greedy step once its random(2), r, is drawn: along the row when r is
// 0 or the target is on the mover's row, else (or where that gives no step)
// along the column. Selects, not branches: r is a coin no predictor learns.
inline void GreedyFromDraw(int r, int x, int y, int tx, int ty, std::int16_t& dx, std::int16_t& dy) {
  // Masks, as GCC turns the plain selects back into branches.
  const int row_mask = -static_cast<int>((r == 0) | (ty == y));
  const int row_step = Sign(static_cast<std::int16_t>(tx - x)) & row_mask;
  const int column_step = Sign(static_cast<std::int16_t>(ty - y));
  dx = static_cast<std::int16_t>(row_step);
  dy = static_cast<std::int16_t>(column_step & -static_cast<int>(row_step == 0));
}

// Draws random(2) first in every case, then falls back to the row test.
inline void GreedyStep(int x, int y, int tx, int ty, std::int16_t& dx, std::int16_t& dy) {
  GreedyFromDraw(Random(2), x, y, tx, ty, dx, dy);
}

// -1 while the player is energized (creatures then flee), else 1.
inline int SeekSense() { return TheWorld.Info.EnergizerTicks > 0 ? -1 : 1; }
}  // namespace step_detail

// Greedy step toward the player (stat 0), away from him while energized.
inline void SeekStep(int x, int y, std::int16_t& dx, std::int16_t& dy) {
  const Stat& player = TheWorld.Board.Stats[0];
  step_detail::GreedyStep(x, y, player.X, player.Y, dx, dy);
  const int sense = step_detail::SeekSense();
  dx = static_cast<std::int16_t>(dx * sense);
  dy = static_cast<std::int16_t>(dy * sense);
}

// RandomStep when wander, else SeekStep, with the same draws in the same
// order. Both begin with one draw, random(3) and random(2), so that is one
// RandomTwoOrThree and both results are worked out and one kept by masks;
// only the wander's middle outcome (dx 0) draws again. A creature's choice
// between the two is itself a draw, so branching on it would miss half the
// time.
inline void WanderOrSeekStep(bool wander, int x, int y, std::int16_t& dx, std::int16_t& dy) {
  const int r = RandomTwoOrThree(wander);
  const Stat& player = TheWorld.Board.Stats[0];
  std::int16_t seek_dx = 0;
  std::int16_t seek_dy = 0;
  step_detail::GreedyFromDraw(r, x, y, player.X, player.Y, seek_dx, seek_dy);
  const int sense = step_detail::SeekSense();
  const int wander_mask = -static_cast<int>(wander);
  dx = static_cast<std::int16_t>(((r - 1) & wander_mask) | (seek_dx * sense & ~wander_mask));
  dy = static_cast<std::int16_t>(seek_dy * sense & ~wander_mask);
  // One branch (the & is not short-circuit): the draw stays on one side.
  if (wander & (r == 1)) dy = static_cast<std::int16_t>(Random(2) * 2 - 1);
}

// In: dx, dy hold the target cell; out: a greedy step toward it.
inline void StepToward(int x, int y, std::int16_t& dx, std::int16_t& dy) {
  step_detail::GreedyStep(x, y, dx, dy, dx, dy);
}
// In: dx, dy hold the target cell; out: a route-finding step toward it.
void PathStep(int x, int y, std::int16_t& dx, std::int16_t& dy);

// The scratch grid of PathStep, by offset from the mover (-8..8 each way,
// index ox * 15 + oy): 99 unvisited, 98 unusable, else the best distance.
constexpr int kPathGridStride = 15;
constexpr int kPathGridReach = 8;
constexpr int kPathGridCentre = kPathGridReach * kPathGridStride + kPathGridReach;  // 128
constexpr std::int8_t kPathUnvisited = 99;
constexpr std::int8_t kPathBlocked = 98;
std::int8_t& PathGridAt(int ox, int oy);

// Explores offset (ox, oy) for a mover at (x, y) and a target (tx, ty).
void PathExplore(int ox, int oy, int x, int y, int tx, int ty);

}  // namespace yrk
