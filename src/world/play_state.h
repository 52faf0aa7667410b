#pragma once
// State of the one loop that runs both the title screen and play.
#include <cstdint>

namespace yrk {

extern std::int16_t PlayerElement;   // MONITOR on the title screen, PLAYER in play
extern bool GamePaused;
extern std::uint8_t TickSpeed;       // 0 (fastest) .. 8; default 4
extern std::uint8_t TickDuration;    // hundredths per tick: TickSpeed x 2
extern std::int16_t TickTimer;       // time mark shared by tick pacing and the pause blink
extern std::int16_t CurrentTick;
extern bool PlayExitRequested;
extern std::int16_t ReturnBoard;
extern bool FirstTitleEntry;
extern bool NoClip;
extern bool PauseBlinkShown;
// CurrentStatTicked lives with the board primitives (world/primitives.h).

void PlayLoop(bool board_changed);
// The first title entry's work (start-up world, licence, board 0); PlayLoop
// runs it while FirstTitleEntry is set, and clears the flag.
void FirstTitleEntryWork();
void TitleLoop();

}  // namespace yrk
