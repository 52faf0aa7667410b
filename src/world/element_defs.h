#pragma once
// The element table's rows: one per element id, holding its look, the
// generic rules that apply to it and the three procedures through which its
// behaviour is reached. Everything that reads an element's rules reads them
// here; the rows are filled from the built-in defaults by InitElementDefs
// (elements/element_table.h) at every customisation load, so no caller may
// keep a row's values across one.
#include <array>
#include <cstdint>

#include "world/model.h"
#include "world/pstring.h"

namespace yrk {

// The element ids (ElementIdName) and kElementCount are in world/model.h.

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

}  // namespace yrk
