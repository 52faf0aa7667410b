// The bomb: lit by a touch, counts down on its ticks, then blasts the
// cells of an ellipse around it and clears the blast walls again.
#include "board/cells.h"
#include "board/primitives.h"
#include "board/pushing.h"
#include "board/sidebar.h"
#include "elements/items.h"
#include "script/interpreter.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/random.h"

namespace yrk {

namespace {

// The blast area's test, in the wrapping 16-bit arithmetic of the settings.
bool InBlast(int i, int j, int x, int y) {
  // The squared distances are weighted per axis. With ratios of 1 for x and 2 for y, a cell 3
  // columns and 2 rows away gives 2*2*2 + 3*3*1 = 17, inside only if the size is above 17. A sum
  // past 32767 wraps negative and so passes the test.
  const int dy = j - y;
  const int dx = i - x;
  const int sum = dy * dy * WorldSettings[kBombRatioY] + dx * dx * WorldSettings[kBombRatioX];
  const auto sum16 = static_cast<std::int16_t>(static_cast<std::uint16_t>(sum));
  return sum16 < WorldSettings[kBombSize];
}

void BlastCell(int i, int j) {
  const ElementId element = cells::ElementAt(i, j);
  if (element == OBJECT) {
    // Only a stat above 0 is told, which leaves out both a cell without a stat and stat 0, the
    // player.
    const int object = StatAt(i, j);
    if (object > 0) SendLabel(-object, "BOMBED", false);
  }
  if (cells::DefOf(element).destructible || element == STAR) DamageAt(i, j);
  // The cell is read after the damage, so one that was just emptied gets a blast wall too.
  Tile& cell = cells::CellAt(i, j);
  if (cell.Element == EMPTY || cell.Element == BREAKABLE) {
    cell.Element = BREAKABLE;
    cell.Colour = static_cast<std::uint8_t>(9 + Random(7));
  }
}

}  // namespace

void BombBlast(int x, int y, int phase) {
  for (int i = 1; i <= kBoardWidth; ++i) {
    for (int j = 1; j <= kBoardHeight; ++j) {
      if (!InBlast(i, j, x, y)) continue;
      if (phase == 1) {
        BlastCell(i, j);
      } else if (phase == 2 && cells::CellAt(i, j).Element == BREAKABLE) {
        // Breakable walls that stood in the area before the blast are cleared along with the
        // blast's own.
        cells::CellAt(i, j).Element = EMPTY;
      }
      cells::RedrawCell(i, j);
    }
  }
}

void TouchBomb(int x, int y, int, std::int16_t& step_x, std::int16_t& step_y) {
  const int bomb = StatAt(x, y);
  if (bomb < 0) return;
  Stat& stat = cells::StatRef(bomb);
  // The first touch only lights the bomb; once it is lit, touching it pushes it along.
  if (stat.P1 == 0) {
    stat.P1 = kBombLitCountdown;
    cells::RedrawCell(stat.X, stat.Y);
    FlashMessage(200, GameText(GameTextId::BombMsgTouch));
    cells::QueueGameSound(GameTextId::BombSndTouch, 4);
    return;
  }
  PushCell(stat.X, stat.Y, step_x, step_y);
}

void TickBomb(int stat_id) {
  if (!cells::IsStatIndex(stat_id)) return;
  Stat& stat = cells::StatRef(stat_id);
  if (stat.P1 == 0) return;
  --stat.P1;
  cells::RedrawCell(stat.X, stat.Y);
  // A bomb at 3 goes to 2 with a tock, to 1 with the blast, and to 0 on the next tick, when it is
  // removed and the walls are cleared.
  if (stat.P1 == 1) {
    cells::QueueGameSound(GameTextId::BombSndExplode, 1);
    BombBlast(stat.X, stat.Y, 1);
  } else if (stat.P1 == 0) {
    // The position is copied first because the stat reference no longer stands for this bomb after
    // RemoveStat.
    const int x = stat.X;
    const int y = stat.Y;
    RemoveStat(stat_id);
    BombBlast(x, y, 2);
  } else {
    cells::QueueGameSound(stat.P1 % 2 == 0 ? GameTextId::BombSndTock : GameTextId::BombSndTick, 1);
  }
}

void DrawBomb(int x, int y, std::uint8_t& glyph) {
  const int bomb = StatAt(x, y);
  const std::uint8_t countdown = bomb < 0 ? 0 : cells::StatRef(bomb).P1;
  // Unlit and exploding bombs show the plain glyph; a countdown of 5 shows the digit 5.
  if (countdown <= 1) {
    glyph = ElementDefs[BOMB].glyph;
  } else {
    glyph = static_cast<std::uint8_t>('0' + countdown);
  }
}

}  // namespace yrk
