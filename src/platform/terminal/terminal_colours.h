#pragma once
// The 16 text colours in a terminal: the standard colour for each text
// colour, or the nearest of the 256-colour set to a palette entry.
#include <cstdint>

#include "platform/platform.h"

namespace yrk {

// The terminal's standard colour number (0..15, ANSI order) for text colour
// index (0..15, PC order: black, blue, green, cyan, red, ...).
int AnsiColourOf(int index);

// The 256-colour terminal colour (16..255: the 6x6x6 cube and the grey
// ramp) nearest to a palette entry in 6-bit DAC units.
int NearestXterm256(RgbColour colour);

// A DAC unit (0..63) in curses' init_color units (0..1000).
short CursesLevelOf(std::uint8_t dac);

}  // namespace yrk
