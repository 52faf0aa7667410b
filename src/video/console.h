#pragma once
// A small text console over the screen cells, in the manner of a DOS text
// console: a text cursor inside a window, a current text attribute, writes
// that advance the cursor and scroll the window, and a key wait. The start-up
// screens write their questions "at the text cursor" through it.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace yrk {

struct ConsoleState {
  std::uint8_t TextAttr = 0x07;
  std::uint8_t NormAttr = 0x07;  // the attribute in force at start
  int WindowLeft = 0, WindowTop = 0, WindowRight = 79, WindowBottom = 24;  // 0-based, inclusive
  int CursorX = 0, CursorY = 0;  // absolute screen cell of the text cursor
};

extern ConsoleState Console;

// Window corners are 1-based screen columns and rows, as the DOS call took
// them; an invalid window is ignored. The cursor goes to the window's corner.
void ConsoleWindow(int left, int top, int right, int bottom);
// Cursor position relative to the window, 1-based; out-of-window ignored.
void ConsoleGotoXY(int x, int y);
int ConsoleWhereX();
int ConsoleWhereY();
void ConsoleTextColour(std::uint8_t colour);
void ConsoleTextBackground(std::uint8_t colour);
void ConsoleNormVideo();
// Clears the window with spaces in TextAttr and homes the cursor.
void ConsoleClearScreen();
void ConsoleClearToEndOfLine();
// Writes at the text cursor: CR, LF, BS and BEL act as controls; the window
// scrolls up when the cursor passes its last row.
void ConsoleWrite(std::string_view text);
void ConsoleWriteLine(std::string_view text);

// Presents the screen and waits through the platform for a key. Returns no
// key once the platform asks the program to end.
std::optional<KeyPress> ConsoleReadKey();

}  // namespace yrk
