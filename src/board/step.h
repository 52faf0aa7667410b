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
inline std::int16_t Sign(std::int16_t value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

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
// Draws random(2) first in every case, then falls back to the row test.
inline void GreedyStep(int x, int y, int tx, int ty, std::int16_t& dx, std::int16_t& dy) {
  dx = 0;
  dy = 0;
  if (Random(2) == 0 || ty == y) dx = Sign(static_cast<std::int16_t>(tx - x));
  if (dx == 0) dy = Sign(static_cast<std::int16_t>(ty - y));
}
}  // namespace step_detail

// Greedy step toward the player (stat 0), away from him while energized.
inline void SeekStep(int x, int y, std::int16_t& dx, std::int16_t& dy) {
  const Stat& player = TheWorld.Board.Stats[0];
  step_detail::GreedyStep(x, y, player.X, player.Y, dx, dy);
  if (TheWorld.Info.EnergizerTicks > 0) {
    dx = static_cast<std::int16_t>(-dx);
    dy = static_cast<std::int16_t>(-dy);
  }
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
