#pragma once
// What the sidebar needs from drawing, the platform and sound, in one place
// (sidebar_links.cpp).
#include <cstdint>

namespace yrk::sidebar_links {

// Waits between polls of an input loop that got nothing.
void IdleWait();
void DelayMs(int delay_ms);
// The program is asked to end: input loops stop.
bool CloseRequested();
// Redraws board row y.
void RedrawBoardRow(int y);
bool SoundEnabled();

}  // namespace yrk::sidebar_links
