#pragma once
// The play loop's wait for the next tick.
// PlayLoop and TitleLoop themselves are declared in world/play_state.h.
#include <cstdint>

namespace yrk {

// Presents the screen and sleeps through the platform until TimeElapsed
// (mark, duration) is due or input arrives.
void WaitForElapsed(std::int16_t mark, std::int8_t duration);

}  // namespace yrk
