#pragma once
// The play loop's wiring into the script layer and its wait for the next tick.
// PlayLoop and TitleLoop themselves are declared in world/play_state.h.
#include <cstdint>

namespace yrk {

// Installs the loop's operations in the script layer's hook table
// (DrawAllTiles, ApplyKeySpeed, the debug-flag cache); called once at start.
void InstallLoopScriptHooks();

// Presents the screen and sleeps through the platform until TimeElapsed
// (mark, duration) is due or input arrives.
void WaitForElapsed(std::int16_t mark, std::int8_t duration);

}  // namespace yrk
