#pragma once
// What the sidebar needs from drawing, the platform and sound, in one place
// (sidebar_links.cpp).
#include <cstdint>
#include <string_view>

namespace yrk::sidebar_links {

// Waits between polls of an input loop that got nothing.
void IdleWait();
void DelayMs(int delay_ms);
// The program is asked to end: input loops stop.
bool CloseRequested();
// Redraws board row y.
void RedrawBoardRow(int y);
bool SoundEnabled();
// Writes text at column x of row y; a place off the screen writes nothing.
void Write(int x, int y, std::uint8_t attribute, std::string_view text);

}  // namespace yrk::sidebar_links
