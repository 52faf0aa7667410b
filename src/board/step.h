#pragma once
// Step choice for movers: each step is a unit vector along one axis, or
// (0, 0). Every choice draws on Random in a fixed order, so the number and
// order of draws is part of the behaviour.
#include <array>
#include <cstdint>

namespace yrk {

std::int16_t Sign(std::int16_t value);
std::int16_t AbsDiff(std::int16_t a, std::int16_t b);

// Left/right with 1/3 each, up/down with 1/6 each; never (0, 0).
void RandomStep(std::int16_t& dx, std::int16_t& dy);
// Greedy step toward the player (stat 0), away from him while energized.
void SeekStep(int x, int y, std::int16_t& dx, std::int16_t& dy);
// In: dx, dy hold the target cell; out: a greedy step toward it.
void StepToward(int x, int y, std::int16_t& dx, std::int16_t& dy);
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
