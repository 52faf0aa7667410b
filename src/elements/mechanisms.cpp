// Mechanisms: pushable blocks, the two conveyors, transporters and duplicators.
#include "board/cells.h"
#include "board/draw.h"
#include "board/primitives.h"
#include "board/pushing.h"
#include "board/step.h"
#include "elements/creatures.h"
#include "world/play_state.h"

namespace yrk {

using namespace cells;

namespace {

// The eight cells around a conveyor; forward in this order is clockwise.
constexpr int kRingDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int kRingDy[8] = {1, 1, 1, 0, -1, -1, -1, 0};

bool Movable(Tile tile) { return tile.Element == EMPTY || DefOf(tile.Element).pushable; }

// Animation phase 0..3 of a tick counted in steps of cycle. A cycle of 0 or
// below is taken as 1 so the division is always defined.
int Phase(int cycle) {
  const int c = cycle > 0 ? cycle : 1;
  return ((Play.CurrentTick / c) % 4 + 4) % 4;
}

}  // namespace

void TouchPushable(int x, int y, int /*source_stat_id*/, std::int16_t& step_x,
                   std::int16_t& step_y) {
  PushCell(x, y, step_x, step_y);
  QueueGameSound(GameTextId::PushSnd, 2);  // also when nothing moved
}

void RotateConveyor(int x, int y, int direction) {
  if (!OnPlayfield(x, y)) return;
  const int d = direction >= 0 ? 1 : -1;
  RedrawCell(x, y);
  Tile tiles[8];
  int stats[8];
  bool can_move = true;
  const int first = d == 1 ? 0 : 7;
  const int end = d == 1 ? 8 : -1;
  for (int i = first; i != end; i += d) {
    const int cx = x + kRingDx[i];
    const int cy = y + kRingDy[i];
    tiles[i] = TileAt(cx, cy);
    if (tiles[i].Element == EMPTY) {
      can_move = true;
    } else if (!DefOf(tiles[i].Element).pushable) {
      can_move = false;
    }
    // A faithful copy takes a stat for granted wherever the element carries one;
    // a cell of such an element without a stat moves as a plain tile here.
    stats[i] = DefOf(tiles[i].Element).cycle >= 0 ? StatAt(cx, cy) : -1;
  }
  for (int i = first; i != end; i += d) {
    const int cur_x = x + kRingDx[i];
    const int cur_y = y + kRingDy[i];
    const int s = (i - d + 8) % 8;
    const int src_x = x + kRingDx[s];
    const int src_y = y + kRingDy[s];
    if (!can_move) {
      if (tiles[i].Element == EMPTY) {
        can_move = true;
      } else if (!DefOf(tiles[i].Element).pushable) {
        can_move = false;
      }
      continue;
    }
    if (!Movable(tiles[i])) {
      can_move = false;
      continue;
    }
    if (stats[i] >= 0) {
      const Tile saved = CellAt(cur_x, cur_y);
      CellAt(cur_x, cur_y) = tiles[i];
      CellAt(src_x, src_y).Element = EMPTY;
      MoveStat(stats[i], src_x, src_y);
      CellAt(cur_x, cur_y) = saved;
      RedrawCell(cur_x, cur_y);
    } else {
      SetCell(src_x, src_y, tiles[i]);
    }
    if (!Movable(tiles[(i + d + 8) % 8])) {
      CellAt(cur_x, cur_y).Element = EMPTY;  // nothing follows into this cell
      RedrawCell(cur_x, cur_y);
    }
  }
}

void TickConveyorCw(int stat_id) {
  const Stat& s = StatRef(stat_id);
  RotateConveyor(s.X, s.Y, 1);
}

void TickConveyorCcw(int stat_id) {
  const Stat& s = StatRef(stat_id);
  RotateConveyor(s.X, s.Y, -1);
}

void DrawConveyorCw(int /*x*/, int /*y*/, std::uint8_t& glyph) {
  static constexpr std::uint8_t kGlyphs[4] = {179, 47, 196, 92};
  glyph = kGlyphs[Phase(ElementDefs[CLOCKWISE].cycle)];
}

void DrawConveyorCcw(int /*x*/, int /*y*/, std::uint8_t& glyph) {
  static constexpr std::uint8_t kGlyphs[4] = {92, 196, 47, 179};
  glyph = kGlyphs[Phase(ElementDefs[COUNTER].cycle)];
}

void TouchTransporter(int x, int y, int /*source_stat_id*/, std::int16_t& step_x,
                      std::int16_t& step_y) {
  TransporterMove(x - step_x, y - step_y, step_x, step_y);
  step_x = 0;
  step_y = 0;
}

void TickTransporter(int stat_id) {
  const Stat& s = StatRef(stat_id);
  RedrawCell(s.X, s.Y);
}

void DrawTransporter(int x, int y, std::uint8_t& glyph) {
  static constexpr char kVertical[] = "^~^-v_v-";
  static constexpr char kHorizontal[] = "(<(\xB3)>)\xB3";
  const int s = StatAt(x, y);
  // A stored step may be any value; only its sign picks the glyph row, so the
  // index stays inside the texts. A cell without a stat shows as standing.
  const int step_x = s >= 0 ? Sign(StatRef(s).StepX) : 0;
  const int step_y = s >= 0 ? Sign(StatRef(s).StepY) : 0;
  const int phase = Phase(s >= 0 ? StatRef(s).Cycle : 1);
  if (step_x == 0) {
    glyph = static_cast<std::uint8_t>(kVertical[step_y * 2 + 2 + phase]);
  } else {
    glyph = static_cast<std::uint8_t>(kHorizontal[step_x * 2 + 2 + phase]);
  }
}

void TickDuplicator(int stat_id) {
  Stat& s = StatRef(stat_id);
  s.Cycle = static_cast<std::int16_t>(27 - 3 * s.P2);
  if (s.P1 > 4) {
    s.P1 = 0;
    const int x = s.X;
    const int y = s.Y;
    const int sx = s.StepX;
    const int sy = s.StepY;
    if (DuplicateCell(sx, sy, -sx, -sy, stat_id)) {
      QueueGameSound(GameTextId::DuplicatorSnd, 3);
      RedrawCell(x - sx, y - sy);
    } else {
      QueueGameSound(GameTextId::DupeBlockedSnd, 3);
    }
    RedrawCell(x, y);  // s may name another stat once the copy crushed one
    return;
  }
  s.P1 = static_cast<std::uint8_t>(s.P1 + 1);
  RedrawCell(s.X, s.Y);
}

void DrawDuplicator(int x, int y, std::uint8_t& glyph) {
  const int s = StatAt(x, y);
  switch (s >= 0 ? StatRef(s).P1 : 0) {
    case 2: glyph = 249; break;
    case 3: glyph = 248; break;
    case 4: glyph = 111; break;
    case 5: glyph = 79; break;
    default: glyph = 250; break;
  }
}

}  // namespace yrk
