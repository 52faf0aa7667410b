// Random, greedy and route-finding steps.
#include "board/step.h"

#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/model.h"
#include "world/random.h"

namespace yrk {

namespace {
// The route finder's work grid, reached through PathGridAt.
std::array<std::int8_t, 2 * kPathGridCentre + 1> PathGrid;

// Only for cells on the grid.
bool CellWalkable(int x, int y) { return DefOf(TheWorld.Board.Tiles[x][y].Element).walkable; }

}  // namespace

std::int8_t& PathGridAt(int ox, int oy) {
  // The cells PathExplore reaches lie at most 7 off on each axis, so a stride of 15 gives each its
  // own entry. At 8 they overlap: (0, 8) and (1, -7) are both entry 136.
  return PathGrid[static_cast<std::size_t>(kPathGridCentre + ox * kPathGridStride + oy)];
}

// Depth first: a cell ends with the least distance found on it or through the cells first entered
// from it, so the arms' order can affect the result.
void PathExplore(int ox, int oy, int x, int y, int tx, int ty) {
  std::int8_t& cell = PathGridAt(ox, oy);
  // The early returns leave this value, and the mover's own cell starts from it, so standing still
  // never competes with a route.
  cell = kPathBlocked;
  const int bx = x + ox;
  const int by = y + oy;
  if (!OnPlayfield(bx, by)) return;
  if (ox != 0 || oy != 0) {
    if (!CellWalkable(bx, by)) return;
    const int distance = (bx > tx ? bx - tx : tx - bx) + (by > ty ? by - ty : ty - by);
    // Offsets stay within radius 7, but a far-off target (bad input) must
    // not wrap the signed byte into a small value.
    cell = static_cast<std::int8_t>(distance < kPathBlocked ? distance : kPathBlocked - 1);
  }
  if (ox * ox + oy * oy > 48) return;
  // Once one arm has brought 0 back to the mover, the remaining arms end at their first cell.
  if (PathGridAt(0, 0) <= 0) return;
  struct Arm {
    bool outward;
    int nx, ny;
  };
  // Arms never turn back: (2, 0) leads right, up and down, not left, so a detour that must double
  // back is missed.
  const Arm arms[4] = {{ox <= 0, ox - 1, oy}, {ox >= 0, ox + 1, oy},
                       {oy <= 0, ox, oy - 1}, {oy >= 0, ox, oy + 1}};
  for (const Arm& arm : arms) {
    if (!arm.outward || PathGridAt(arm.nx, arm.ny) != kPathUnvisited) continue;
    PathExplore(arm.nx, arm.ny, x, y, tx, ty);
    const std::int8_t reached = PathGridAt(arm.nx, arm.ny);
    if (reached < cell) cell = reached;
  }
}

void PathStep(int x, int y, std::int16_t& dx, std::int16_t& dy) {
  if (Random(9) == 0) {
    RandomStep(dx, dy);
    return;
  }
  const int tx = dx;
  const int ty = dy;
  for (int ox = -kPathGridReach; ox <= kPathGridReach; ++ox) {
    for (int oy = -kPathGridReach; oy <= kPathGridReach; ++oy) PathGridAt(ox, oy) = kPathUnvisited;
  }
  PathExplore(0, 0, x, y, tx, ty);

  dx = 0;
  dy = 0;
  // The least value any arm brought back; on a tie right replaces left and down replaces up.
  std::int8_t c = PathGridAt(0, 0);
  if (PathGridAt(-1, 0) <= c) { dx = -1; c = PathGridAt(-1, 0); }
  if (PathGridAt(0, -1) <= c) { dy = -1; c = PathGridAt(0, -1); }
  if (PathGridAt(1, 0) <= c) { dx = 1; c = PathGridAt(1, 0); }
  if (PathGridAt(0, 1) <= c) dy = 1;

  if (dx != 0 && dy != 0) {
    const Stat& player = TheWorld.Board.Stats[0];
    const int player_dx = x > player.X ? x - player.X : player.X - x;
    const int player_dy = y > player.Y ? y - player.Y : player.Y - y;
    // With the player 2 columns and 6 rows away, r is 0..7, and 3..7 keep the vertical step: 5 in
    // 8.
    const int r = Random(player_dy + player_dx);
    if (player_dx < r) {
      dx = 0;
    } else {
      dy = 0;
    }
  }
}

}  // namespace yrk
