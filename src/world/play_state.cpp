#include "world/play_state.h"

#include "elements/element_table.h"

namespace yrk {

std::int16_t PlayerElement = MONITOR;
bool GamePaused = false;
std::uint8_t TickSpeed = 4;
std::uint8_t TickDuration = 8;
std::int16_t TickTimer = 0;
std::int16_t CurrentTick = 0;
bool PlayExitRequested = false;
std::int16_t ReturnBoard = 0;
bool FirstTitleEntry = true;
bool NoClip = false;
bool PauseBlinkShown = false;

}  // namespace yrk
