/*
 * Defines the element table and the do-nothing procedures that a default row points to.
 */
#include "world/element_defs.h"

namespace yrk {

std::array<ElementDef, kElementCount> ElementDefs;

void DrawNone(int, int, std::uint8_t& glyph) { glyph = '?'; }
void TickNone(int) {}
void TouchNone(int, int, int, std::int16_t&, std::int16_t&) {}

}  // namespace yrk
