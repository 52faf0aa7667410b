#pragma once
// The one loop that runs both the title screen and play (its state is Play,
// world/play_state.h).

namespace yrk {

void PlayLoop(bool board_changed);
// The first title entry's work (start-up world, licence, board 0); PlayLoop
// runs it while FirstTitleEntry is set, and clears the flag.
void FirstTitleEntryWork();
void TitleLoop();

}  // namespace yrk
