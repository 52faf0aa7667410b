#pragma once
// What the sidebar needs from other modules, behind a few calls so that a
// module not yet present is replaced in one place (sidebar_links.cpp).
#include <cstdint>

namespace yrk::sidebar_links {

struct Controls {
  int MoveDX = 0;
  bool ShiftFire = false;
  std::uint8_t KeyCode = 0;
  bool JoystickStepped = false;
};

// One poll of the controls.
Controls Poll();
// Polls until a key arrives; Esc when the program is asked to close.
std::uint8_t WaitKey();
// Waits between polls of an input loop that got nothing.
void IdleWait();
void DelayMs(int delay_ms);
// The program is asked to end: input loops stop.
bool CloseRequested();
// Redraws board row y.
void RedrawBoardRow(int y);
bool SoundEnabled();

}  // namespace yrk::sidebar_links
