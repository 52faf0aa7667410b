// The centipede: a head that steers and pulls a chain of segments linked by
// Follower and Leader.
#include "board/cells.h"
#include "board/primitives.h"
#include "board/step.h"
#include "elements/creatures.h"
#include "world/random.h"

namespace yrk {

using namespace cells;

namespace {

// A chain link read from a stat: a follower index outside the live stats
// (or 0, the player) ends the chain.
bool IsLink(int index) { return index > 0 && IsStatIndex(index); }

bool Blocked(int x, int y) { return !WalkableAt(x, y) && ElementAt(x, y) != PLAYER; }

int RandomSide() { return Random(2) * 2 - 1; }

void ChooseDirection(Stat& head) {
  const Stat& p = StatRef(0);
  if (head.X == p.X && head.P1 > Random(10)) {
    head.StepX = 0;
    head.StepY = Sign(static_cast<std::int16_t>(p.Y - head.Y));
  } else if (head.Y == p.Y && head.P1 > Random(10)) {
    head.StepX = Sign(static_cast<std::int16_t>(p.X - head.X));
    head.StepY = 0;
  } else if (head.P2 > Random(10) * 4 || (head.StepX == 0 && head.StepY == 0)) {
    RandomStep(head.StepX, head.StepY);
  }
}

// Turns to a random side, then the other side, then back; (0, 0) when boxed in.
void AvoidObstacle(Stat& head) {
  if (!Blocked(head.X + head.StepX, head.Y + head.StepY)) return;
  const std::int16_t sx = head.StepX;
  const std::int16_t sy = head.StepY;
  const int r1 = RandomSide();
  const int r2 = RandomSide();
  head.StepX = static_cast<std::int16_t>(sy * r1);
  head.StepY = static_cast<std::int16_t>(sx * r2);
  if (!Blocked(head.X + head.StepX, head.Y + head.StepY)) return;
  head.StepX = static_cast<std::int16_t>(-head.StepX);
  head.StepY = static_cast<std::int16_t>(-head.StepY);
  if (!Blocked(head.X + head.StepX, head.Y + head.StepY)) return;
  if (!Blocked(head.X - sx, head.Y - sy)) {
    head.StepX = static_cast<std::int16_t>(-sx);
    head.StepY = static_cast<std::int16_t>(-sy);
  } else {
    head.StepX = 0;
    head.StepY = 0;
  }
}

void SetPartElement(const Stat& part, ElementId element) {
  if (!OnPlayfield(part.X, part.Y)) return;
  CellAt(part.X, part.Y).Element = element;
  RedrawCell(part.X, part.Y);
}

// The head becomes a segment and the tail the new head; every link between
// is reversed. The walk is bounded so a looped chain cannot hang it.
void ReverseChain(int head_id) {
  SetPartElement(StatRef(head_id), SEGMENT);
  StatRef(head_id).Leader = -1;
  int cur = head_id;
  for (int guard = 0; IsLink(StatRef(cur).Follower) && guard <= kMaxStats; ++guard) {
    Stat& part = StatRef(cur);
    const int next = part.Follower;
    part.Follower = part.Leader;
    part.Leader = static_cast<std::int16_t>(next);
    cur = next;
  }
  Stat& tail = StatRef(cur);
  tail.Follower = tail.Leader;
  SetPartElement(tail, HEAD);
}

// A detached segment next to the cell behind a part without a follower.
// A SEGMENT cell without a stat is passed over.
int FindDetachedSegment(int tx, int ty, int ix, int iy) {
  const int cand_x[3] = {tx - ix, tx - iy, tx + iy};
  const int cand_y[3] = {ty - iy, ty - ix, ty + ix};
  for (int k = 0; k < 3; ++k) {
    if (ElementAt(cand_x[k], cand_y[k]) != SEGMENT) continue;
    const int s = StatAt(cand_x[k], cand_y[k]);
    if (s > 0 && StatRef(s).Leader < 0) return s;
  }
  return -1;
}

// Each part moves into the cell its leader left.
void PullChain(int head_id) {
  int cur = head_id;
  for (int guard = 0; cur > 0 && IsStatIndex(cur) && guard <= kMaxStats; ++guard) {
    Stat& part = StatRef(cur);
    const int tx = part.X - part.StepX;
    const int ty = part.Y - part.StepY;
    const int ix = part.StepX;
    const int iy = part.StepY;
    if (part.Follower < 0) {
      const int found = FindDetachedSegment(tx, ty, ix, iy);
      if (found > 0) part.Follower = static_cast<std::int16_t>(found);
    }
    if (!IsLink(part.Follower)) break;
    Stat& next = StatRef(part.Follower);
    next.Leader = static_cast<std::int16_t>(cur);
    next.P1 = part.P1;
    next.P2 = part.P2;
    next.StepX = static_cast<std::int16_t>(tx - next.X);
    next.StepY = static_cast<std::int16_t>(ty - next.Y);
    MoveStat(part.Follower, tx, ty);
    cur = part.Follower;
  }
}

}  // namespace

void TickCentipedeHead(int stat_id) {
  Stat& head = StatRef(stat_id);
  ChooseDirection(head);
  AvoidObstacle(head);
  if (head.StepX == 0 && head.StepY == 0) {
    ReverseChain(stat_id);
    return;
  }
  const int tx = head.X + head.StepX;
  const int ty = head.Y + head.StepY;
  if (ElementAt(tx, ty) == PLAYER) {
    if (IsLink(head.Follower)) {
      Stat& next = StatRef(head.Follower);
      next.StepX = head.StepX;
      next.StepY = head.StepY;
      SetPartElement(next, HEAD);
    }
    AttackAt(stat_id, tx, ty);
    return;
  }
  MoveStat(stat_id, tx, ty);
  PullChain(stat_id);
}

void TickCentipedeSegment(int stat_id) {
  Stat& s = StatRef(stat_id);
  if (s.Leader >= 0) return;
  if (s.Leader < -1) {
    SetPartElement(s, HEAD);
  } else {
    s.Leader = static_cast<std::int16_t>(s.Leader - 1);
  }
}

}  // namespace yrk
