// Pushing rows of things, moving a cell's content, carrying movers through
// transporters and copying a cell for duplicators and scripts.
#include "board/pushing.h"

#include "board/cells.h"
#include "board/primitives.h"
#include "input/input.h"

namespace yrk {

using namespace cells;

namespace {

bool MayBePushed(ElementId element, int step_x, int step_y) {
  if (element == SLIDERNS) return step_x == 0;
  if (element == SLIDEREW) return step_y == 0;
  return DefOf(element).pushable;
}

// The transporter's carrying direction; (0, 0) when the cell has no stat.
bool TransporterFaces(int x, int y, int step_x, int step_y) {
  if (ElementAt(x, y) != TRANSPORTER) return false;
  const int t = StatAt(x, y);
  if (t < 0) return false;
  return StatRef(t).StepX == step_x && StatRef(t).StepY == step_y;
}

}  // namespace

void PushCell(int x, int y, int step_x, int step_y) {
  const int nx = x + step_x;
  const int ny = y + step_y;
  if (!OnPlayfield(nx, ny) || (step_x == 0 && step_y == 0) || !OnGrid(x, y)) return;
  if (!MayBePushed(ElementAt(x, y), step_x, step_y)) return;
  if (ElementAt(nx, ny) == TRANSPORTER) {
    TransporterMove(x, y, step_x, step_y);
  } else if (ElementAt(nx, ny) != EMPTY) {
    PushCell(nx, ny, step_x, step_y);  // the whole row goes from its far end
  }
  const ElementDef& ahead = DefAt(nx, ny);
  if (!ahead.walkable && ahead.destructible && ElementAt(nx, ny) != PLAYER) DamageAt(nx, ny);
  if (WalkableAt(nx, ny)) MoveCellContent(x, y, nx, ny);
}

void MoveCellContent(int from_x, int from_y, int to_x, int to_y) {
  if (!OnPlayfield(to_x, to_y) || !OnGrid(from_x, from_y)) return;
  const int s = StatAt(from_x, from_y);
  if (s >= 0) {
    MoveStat(s, to_x, to_y);
    return;
  }
  SetCell(to_x, to_y, TileAt(from_x, from_y));
  CellAt(from_x, from_y).Element = EMPTY;  // the colour byte stays
  RedrawCell(from_x, from_y);
}

void TransporterMove(int x, int y, int step_x, int step_y) {
  // A step of (0, 0) would search the transporter's own cell for ever.
  if (step_x == 0 && step_y == 0) return;
  const int tx = x + step_x;
  const int ty = y + step_y;
  if (!TransporterFaces(tx, ty, step_x, step_y)) return;
  int cx = tx;
  int cy = ty;
  int dest_x = 0;
  int dest_y = 0;
  bool found = false;
  bool valid = true;
  for (;;) {
    cx += step_x;
    cy += step_y;
    if (!OnGrid(cx, cy) || ElementAt(cx, cy) == EDGE) break;
    if (valid) {
      valid = false;
      if (!WalkableAt(cx, cy)) PushCell(cx, cy, step_x, step_y);
      if (WalkableAt(cx, cy)) {
        dest_x = cx;
        dest_y = cy;
        found = true;
        break;
      }
    }
    // The cell after a transporter facing this one is a candidate exit.
    if (TransporterFaces(cx, cy, -step_x, -step_y)) valid = true;
  }
  if (!found) return;
  MoveCellContent(tx - step_x, ty - step_y, dest_x, dest_y);
  QueueGameSound(GameTextId::TransporterSnd, 3);
}

bool DuplicateCell(int src_x, int src_y, int dst_x, int dst_y, int stat_index) {
  if (src_x == dst_x && src_y == dst_y) return false;
  if (!IsStatIndex(stat_index)) return false;
  const Stat& self = StatRef(stat_index);
  const int sx = self.X + src_x;
  const int sy = self.Y + src_y;
  const int tx = self.X + dst_x;
  const int ty = self.Y + dst_y;
  if (!OnGrid(sx, sy) || !OnPlayfield(tx, ty)) return false;
  if (ElementAt(tx, ty) == PLAYER) {
    // Duplicating an item onto the player hands it to him.
    DefAt(sx, sy).touchProc(sx, sy, 0, Controls.Input.MoveDX, Controls.Input.MoveDY);
    RedrawCell(sx, sy);
    return false;
  }
  if (ElementAt(tx, ty) != EMPTY) {
    PushCell(tx, ty, dst_x, dst_y);
    if (ElementAt(tx, ty) != EMPTY) return false;
  }
  const int s = StatAt(sx, sy);
  if (s == 0) return false;
  const Tile source = TileAt(sx, sy);
  if (s > 0) {
    const Stat templ = StatRef(s);  // AddStat gives the copy its own script
    AddStat(tx, ty, source.Element, source.Colour, templ.Cycle, templ);
  } else {
    CellAt(tx, ty) = source;
  }
  return true;
}

}  // namespace yrk
