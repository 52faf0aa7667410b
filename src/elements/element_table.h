#pragma once
// The element table: one row per element id holding its look, the generic
// rules that apply to it and the three procedures through which its
// behaviour is reached. Rebuilt from built-in defaults by InitElementDefs at
// every customisation load, so no caller may keep a row's values across one.
#include <array>
#include <cstdint>

#include "world/model.h"
#include "world/pstring.h"

namespace yrk {

enum ElementIdName : ElementId {
  EMPTY = 0, EDGE = 1, DARKNESS = 2, MONITOR = 3, PLAYER = 4, AMMO = 5, TORCH = 6,
  GEM = 7, KEY = 8, DOOR = 9, SCROLL = 10, PASSAGE = 11, DUPLICATOR = 12, BOMB = 13,
  ENERGIZER = 14, STAR = 15, CLOCKWISE = 16, COUNTER = 17, BULLET = 18, WATER = 19,
  FOREST = 20, SOLID = 21, NORMAL = 22, BREAKABLE = 23, BOULDER = 24, SLIDERNS = 25,
  SLIDEREW = 26, FAKE = 27, INVISIBLE = 28, BLINKWALL = 29, TRANSPORTER = 30, LINE = 31,
  RICOCHET = 32, BLINKEW = 33, BEAR = 34, RUFFIAN = 35, OBJECT = 36, SLIME = 37,
  SHARK = 38, SPINNINGGUN = 39, PUSHER = 40, LION = 41, TIGER = 42, BLINKNS = 43,
  HEAD = 44, SEGMENT = 45, CUSTOMTEXT = 46, BLUETEXT = 47, GREENTEXT = 48,
  CYANTEXT = 49, REDTEXT = 50, PURPLETEXT = 51, YELLOWTEXT = 52, WHITETEXT = 53,
};

constexpr int kElementCount = 54;
constexpr ElementId kFirstTextElement = CUSTOMTEXT;  // 46..53: colour byte is the character
constexpr ElementId kLastTextElement = WHITETEXT;

constexpr bool IsTextElement(int element) {
  return element >= kFirstTextElement && element <= kLastTextElement;
}

// (x, y) board cell in 1..60 x 1..25; stores the character to draw in glyph.
using ElementDrawProc = void (*)(int x, int y, std::uint8_t& glyph);
// stat_id: index of the acting stat in the board's stat list.
using ElementTickProc = void (*)(int stat_id);
// (x, y) the cell being entered; the touch may stop (0, 0) or redirect the step.
using ElementTouchProc = void (*)(int x, int y, int source_stat_id, std::int16_t& step_x,
                                  std::int16_t& step_y);

// The no-op defaults: DrawNone stores '?', the others do nothing.
void DrawNone(int x, int y, std::uint8_t& glyph);
void TickNone(int stat_id);
void TouchNone(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);

struct ElementDef {
  std::uint8_t glyph = ' ';
  std::uint8_t colour = 0;
  bool destructible = false;
  bool pushable = false;
  bool visibleInDark = false;
  bool placeableOnTop = false;
  bool walkable = false;
  bool hasDrawProc = false;
  ElementDrawProc drawProc = DrawNone;
  std::int16_t cycle = -1;
  ElementTickProc tickProc = TickNone;
  ElementTouchProc touchProc = TouchNone;
  PString<20> name;
  std::uint8_t param1 = 0;
  std::uint8_t param2 = 0;
  std::uint8_t param3 = 0;
  std::int16_t scoreValue = 0;
};

extern std::array<ElementDef, kElementCount> ElementDefs;

// Rebuilds every row from the built-in defaults, behaviours included.
void InitElementDefs();

// The procedures a built-in row is bound to; the no-op defaults past the table.
struct ElementProcs {
  ElementDrawProc draw = DrawNone;
  ElementTickProc tick = TickNone;
  ElementTouchProc touch = TouchNone;
};
const ElementProcs& DefaultElementProcs(ElementId element);

}  // namespace yrk
