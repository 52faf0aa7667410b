// Stat bookkeeping: adding, removing, finding and moving stats.
#include "board/primitives.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/draw.h"
#include "store/runtime_error.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"

namespace yrk {

namespace {

// The stat list has 256 entries whatever OTHER.MAXSTATS says.
constexpr int kHighestStatIndex = kMaxStats - 1;

// A fresh block holding a copy of len bytes of text; null (after the
// run-time error) when memory is exhausted.
// A copy of the template's text for a new stat; none when the template
// claims more text than it holds.
ScriptText CopyScript(const ScriptText& text, std::int16_t len) {
  const auto size = static_cast<std::size_t>(len);
  if (size > text.size()) return nullptr;
  ScriptText copy = ScriptText::Copy(text.get(), size);
  if (copy == nullptr) RunTimeError(kHeapOverflow);
  return copy;
}

bool IsChainElement(ElementId element) { return element == HEAD || element == SEGMENT; }

// Follower/Leader of HEAD and SEGMENT stats keep naming the same stats once
// stat n is gone; the same fields of other stats are object counters.
void RelinkChainsAfterRemoval(int n) {
  Board& board = TheWorld.Board;
  auto relink = [n](std::int16_t& link) {
    if (link == n) {
      link = -1;
    } else if (link > n) {
      --link;
    }
  };
  for (int i = 1; i <= board.StatCount; ++i) {
    Stat& stat = board.Stats[i];
    if (!IsChainElement(board.Tiles[stat.X][stat.Y].Element)) continue;
    relink(stat.Follower);
    relink(stat.Leader);
  }
}

// Background a thing moving onto the cell takes on.
std::uint8_t InheritedBackground(Tile target) {
  std::uint8_t background = 0;
  if (target.Element == EMPTY) {
    background = 0;
  } else if (IsTextElement(target.Element)) {
    background = ElementDefs[target.Element].colour & 0xF0;
  } else {
    background = target.Colour & 0xF0;
  }
  if (WorldSettings[kThemeBlinking] == 0) background &= 0x70;
  return background;
}

// Colour of the thing in a cell once it moves onto a cell of the given
// background: the player and elements with a background of their own keep
// their whole colour.
std::uint8_t MovedColour(Tile moving, std::uint8_t background) {
  const bool own_background = (DefOf(moving.Element).colour & 0xF0) != 0;
  if (moving.Element == PLAYER || own_background) return moving.Colour;
  return static_cast<std::uint8_t>((moving.Colour & 0x0F) | background);
}

void RecordPlayerPath(int x, int y) {
  const std::size_t index = static_cast<std::size_t>((y - 1) * kBoardWidth + (x - 1));
  if (index < WorkBuffers.PlayerPathMap.size()) {
    WorkBuffers.PlayerPathMap[index] = static_cast<std::uint8_t>(TheWorld.Board.Info.BoardTick % 255);
  }
}

}  // namespace

void AddStat(int x, int y, ElementId element, std::uint8_t colour, std::int16_t cycle,
             const Stat& templ) {
  Board& board = TheWorld.Board;
  // OTHER.MAXSTATS above 255 would run past the list (a faithful copy does not guard it).
  const int limit = std::min<int>(WorldSettings[kMaxStatsSetting], kHighestStatIndex);
  if (board.StatCount >= limit) return;
  if (!OnGrid(x, y) || element >= kElementCount) return;

  board.StatCount = static_cast<std::int16_t>(board.StatCount + 1);
  Stat& stat = board.Stats[board.StatCount];
  stat = templ;
  stat.X = static_cast<std::uint8_t>(x);
  stat.Y = static_cast<std::uint8_t>(y);
  stat.Cycle = cycle;
  if (templ.Cycle == 255) {
    const ElementDef& def = ElementDefs[element];
    stat.P1 = def.param1;
    stat.P2 = def.param2;
    stat.P3 = def.param3;
  }
  stat.UnderTile = board.Tiles[x][y];
  stat.ScriptPos = 0;
  stat.Script = nullptr;
  if (templ.Script != nullptr && templ.ScriptLen > 0) {
    stat.Script = CopyScript(templ.Script, templ.ScriptLen);
  }
  // A length without text (or a stored sharing mark) would leave a stat that
  // claims a script it does not have.
  if (stat.Script == nullptr) stat.ScriptLen = 0;

  board.Tiles[x][y] = Tile{element, colour};
  if (y > 0) DrawTile(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

void ReleaseScript(int stat_index) {
  Board& board = TheWorld.Board;
  if (stat_index < 0 || stat_index > kHighestStatIndex) return;
  Stat& stat = board.Stats[stat_index];
  if (stat.ScriptLen == 0 || stat.Script == nullptr) return;
  for (int i = 1; i <= board.StatCount; ++i) {
    if (i != stat_index && board.Stats[i].Script == stat.Script) return;
  }
  stat.Script = nullptr;
}

void RemoveStat(int stat_index) {
  Board& board = TheWorld.Board;
  // Stat 0 is the player and always exists; a faithful copy would shift
  // another stat into its place.
  if (stat_index < 1 || stat_index > board.StatCount) return;
  const int n = stat_index;

  ReleaseScript(n);
  if (n <= Play.CurrentStatTicked) --Play.CurrentStatTicked;

  const Stat& stat = board.Stats[n];
  if (OnGrid(stat.X, stat.Y)) {
    board.Tiles[stat.X][stat.Y] = stat.UnderTile;
    if (stat.Y > 0) DrawTile(stat.X, stat.Y);
  }

  RelinkChainsAfterRemoval(n);

  const int last = board.StatCount;
  for (int i = n; i < last; ++i) board.Stats[i] = board.Stats[i + 1];
  // The record left behind keeps its position (AttackAt reads it) but no
  // longer points at a script a live stat may own or that is released.
  board.Stats[last].Script = nullptr;
  board.Stats[last].ScriptLen = 0;
  board.StatCount = static_cast<std::int16_t>(last - 1);
}

#if defined(__SSE2__)
namespace {
// The positions of stats from..from+7 in one vector.
template <typename At>
__m128i Gather8(const At& at, int from) {
  __m128i xy = _mm_cvtsi32_si128(at(from));
  xy = _mm_insert_epi16(xy, at(from + 1), 1);
  xy = _mm_insert_epi16(xy, at(from + 2), 2);
  xy = _mm_insert_epi16(xy, at(from + 3), 3);
  xy = _mm_insert_epi16(xy, at(from + 4), 4);
  xy = _mm_insert_epi16(xy, at(from + 5), 5);
  xy = _mm_insert_epi16(xy, at(from + 6), 6);
  xy = _mm_insert_epi16(xy, at(from + 7), 7);
  return xy;
}
}  // namespace
#endif

int StatAt(int x, int y) {
  // X and Y are neighbouring bytes: one 16-bit compare a stat, as a cell is
  // drawn or entered many times a tick on a busy board.
  static_assert(offsetof(Stat, Y) == offsetof(Stat, X) + 1);
  if (x < 0 || x > 255 || y < 0 || y > 255) return -1;
  const Board& board = TheWorld.Board;
  const std::array<std::uint8_t, 2> wanted{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
  std::uint16_t key = 0;
  std::memcpy(&key, wanted.data(), 2);
  auto at = [](int i) {
    std::uint16_t xy = 0;
    std::memcpy(&xy, &TheWorld.Board.Stats[static_cast<std::size_t>(i)].X, 2);
    return xy;
  };
  const int last = std::min<int>(board.StatCount, kHighestStatIndex);
  int i = 0;
#if defined(__SSE2__)
  // Sixteen stats a round, then eight: their positions gathered into
  // vectors, compared at once, and the lowest match taken from the mask.
  const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
  for (; i + 15 <= last; i += 16) {
    const __m128i low = Gather8(at, i);
    const __m128i high = Gather8(at, i + 8);
    const __m128i hits = _mm_packs_epi16(_mm_cmpeq_epi16(low, keys), _mm_cmpeq_epi16(high, keys));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    if (mask != 0) return i + std::countr_zero(mask);
  }
  for (; i + 7 <= last; i += 8) {
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(Gather8(at, i), keys)));
    if (mask != 0) return i + std::countr_zero(mask) / 2;
  }
#endif
  // Four stats a round: the compares of a round do not wait on each other.
  for (; i + 3 <= last; i += 4) {
    const int hits = int{at(i) == key} + int{at(i + 1) == key} + int{at(i + 2) == key} + int{at(i + 3) == key};
    if (hits != 0) break;
  }
  for (; i <= last; ++i) {
    if (at(i) == key) return i;
  }
  return -1;
}

namespace {

// The bookkeeping of a move, on cells already checked: the stat takes the
// new cell and covers what was there, its old cell shows what it covered.
// Everything is read before anything is written: the cells and the stat are
// bytes, so each store would otherwise make the compiler read them again.
// The cells are then drawn from the tiles in hand.
[[gnu::always_inline]] inline void ShiftStat(Stat& stat, int new_x, int new_y) {
  Board& board = TheWorld.Board;
  const int old_x = stat.X;
  const int old_y = stat.Y;
  Tile& to = board.Tiles[new_x][new_y];
  Tile& from = board.Tiles[old_x][old_y];
  const Tile target = to;
  const Tile moving = from;
  const Tile old_under = stat.UnderTile;
  const Tile moved{moving.Element, MovedColour(moving, InheritedBackground(target))};
  stat.UnderTile = target;
  stat.X = static_cast<std::uint8_t>(new_x);
  stat.Y = static_cast<std::uint8_t>(new_y);
  to = moved;
  from = old_under;
  DrawMovedCells(new_x, new_y, moved, old_x, old_y, old_under);
}

// The player's move may end on the ring, leaves a trace in the path map and
// carries the torch's light on a dark board.
[[gnu::noinline]] void MovePlayerStat(int new_x, int new_y) {
  Board& board = TheWorld.Board;
  if (!OnGrid(new_x, new_y)) return;
  Stat& stat = board.Stats[0];
  if (!OnGrid(stat.X, stat.Y)) return;
  // A move onto its own cell would store the stat's own tile as what it
  // covers and show the old cover instead (as a faithful copy does).
  if (stat.X == new_x && stat.Y == new_y) return;
  if (OnPlayfield(new_x, new_y)) RecordPlayerPath(new_x, new_y);
  ShiftStat(stat, new_x, new_y);
  if (board.Info.IsDark > 0 && TheWorld.Info.TorchTicks != 0) DrawAllTiles();
}

}  // namespace

void MoveStat(int stat_index, int new_x, int new_y) {
  Board& board = TheWorld.Board;
  if (stat_index < 0 || stat_index > board.StatCount) return;
  if (stat_index == 0) {
    MovePlayerStat(new_x, new_y);
    return;
  }
  if (!OnPlayfield(new_x, new_y)) return;
  Stat& stat = board.Stats[stat_index];
  if (!OnGrid(stat.X, stat.Y)) return;
  if (stat.X == new_x && stat.Y == new_y) return;  // as for the player
  ShiftStat(stat, new_x, new_y);
}

}  // namespace yrk
