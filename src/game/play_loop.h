#pragma once
// The one loop that runs both the title screen and play (its state is Play,
// world/play_state.h), and its wait for the next tick.
#include <cstdint>

namespace yrk {

void PlayLoop(bool board_changed);
// The first title entry's work (start-up world, licence, board 0); PlayLoop
// runs it while FirstTitleEntry is set, and clears the flag.
void FirstTitleEntryWork();
void TitleLoop();

// Presents the screen and sleeps through the platform until TimeElapsed
// (mark, duration) is due or input arrives.
void WaitForElapsed(std::int16_t mark, std::int8_t duration);

}  // namespace yrk
