#pragma once
// State of the one loop that runs both the title screen and play (owned by
// the loops; the player, creatures and scripts read it).
#include <cstdint>

#include "world/model.h"

namespace yrk {

struct PlayState {
  std::int16_t PlayerElement = MONITOR;  // MONITOR on the title screen, PLAYER in play
  bool GamePaused = false;
  std::uint8_t TickSpeed = 4;     // 0 (fastest) .. 8; default 4
  std::uint8_t TickDuration = 8;  // hundredths per tick: TickSpeed x 2
  std::int16_t TickTimer = 0;     // time mark shared by tick pacing and the pause blink
  std::int16_t CurrentTick = 0;
  bool PlayExitRequested = false;
  std::int16_t ReturnBoard = 0;
  bool FirstTitleEntry = true;
  bool NoClip = false;
  bool PauseBlinkShown = false;
  // Index of the stat the loop is ticking; RemoveStat keeps it pointing at
  // the same stat when a lower one goes.
  std::int16_t CurrentStatTicked = 0;

  void Reset() { *this = PlayState{}; }
};
extern PlayState Play;

}  // namespace yrk
