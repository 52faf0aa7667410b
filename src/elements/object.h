#pragma once
// The OBJECT element: its turn runs the script and walks, its glyph is P1,
// touching it sends TOUCH (or opens the inspector when that is armed).
#include <cstdint>

#include "world/element_state.h"

namespace yrk {

// Touching it inspects instead while Elements.ObjectInspectArmed is set.

void TickObject(int stat_id);
void DrawObject(int x, int y, std::uint8_t& glyph);
void TouchObject(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);

}  // namespace yrk
