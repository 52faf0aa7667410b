/*
 * Writes text into the shared screen cells at a cursor that stays inside a window. The global
 * Console holds the window, cursor and attribute for all functions here. PutChar moves only that
 * cursor; the public functions that move it then call SyncCursor to copy it to the screen's own
 * cursor. ConsoleReadKey presents the screen while it waits for a key.
 */
#include "video/console.h"

#include "video/video.h"

namespace yrk {

ConsoleState Console;

namespace {

Cell& CellAt(int x, int y) { return ScreenCells().Cells[y * kScreenColumns + x]; }

void SyncCursor() {
  ScreenCells().CursorX = Console.CursorX;
  ScreenCells().CursorY = Console.CursorY;
}

void ClearRow(int y, int from_x) {
  for (int x = from_x; x <= Console.WindowRight; ++x) CellAt(x, y) = Cell{' ', Console.TextAttr};
}

void ScrollWindowUp() {
  // Rows are copied from the top down, so each is read before it is overwritten.
  for (int y = Console.WindowTop; y < Console.WindowBottom; ++y)
    for (int x = Console.WindowLeft; x <= Console.WindowRight; ++x) CellAt(x, y) = CellAt(x, y + 1);
  ClearRow(Console.WindowBottom, Console.WindowLeft);
}

// Keeps the column; only a CR or a wrap returns to the left edge. On the last row the text moves
// up and the cursor stays.
void LineFeed() {
  if (Console.CursorY < Console.WindowBottom) {
    ++Console.CursorY;
  } else {
    ScrollWindowUp();
  }
}

void PutChar(char c) {
  switch (c) {
    case '\r': Console.CursorX = Console.WindowLeft; return;
    case '\n': LineFeed(); return;
    case '\b':
      // Only moves the cursor; the character there stays until overwritten.
      if (Console.CursorX > Console.WindowLeft) --Console.CursorX;
      return;
    case '\a': return;  // the bell: no sound of its own here
    default: break;
  }
  CellAt(Console.CursorX, Console.CursorY) = Cell{static_cast<std::uint8_t>(c), Console.TextAttr};
  // Wraps as soon as the last column is filled, so the cursor never rests outside the window.
  // Filling the bottom right cell therefore scrolls at once.
  if (++Console.CursorX > Console.WindowRight) {
    Console.CursorX = Console.WindowLeft;
    LineFeed();
  }
}

}  // namespace

void ConsoleWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right ||
      top > bottom)
    return;
  Console.WindowLeft = left - 1;
  Console.WindowTop = top - 1;
  Console.WindowRight = right - 1;
  Console.WindowBottom = bottom - 1;
  Console.CursorX = Console.WindowLeft;
  Console.CursorY = Console.WindowTop;
  SyncCursor();
}

void ConsoleGotoXY(int x, int y) {
  const int ax = Console.WindowLeft + x - 1;
  const int ay = Console.WindowTop + y - 1;
  if (x < 1 || y < 1 || ax > Console.WindowRight || ay > Console.WindowBottom) return;
  Console.CursorX = ax;
  Console.CursorY = ay;
  SyncCursor();
}

int ConsoleWhereX() { return Console.CursorX - Console.WindowLeft + 1; }
int ConsoleWhereY() { return Console.CursorY - Console.WindowTop + 1; }

void ConsoleTextColour(std::uint8_t colour) {
  // Colours 16 and up set the blink bit, as the DOS call did.
  Console.TextAttr = static_cast<std::uint8_t>((Console.TextAttr & 0x70) | (colour & 0x8F));
}

void ConsoleTextBackground(std::uint8_t colour) {
  // Replaces bits 4 to 6 only: attribute 07h with colour 1 becomes 17h. Colour 9 gives the same,
  // as only its low three bits count.
  Console.TextAttr = static_cast<std::uint8_t>((Console.TextAttr & 0x8F) | ((colour & 7) << 4));
}

void ConsoleNormVideo() { Console.TextAttr = Console.NormAttr; }

void ConsoleClearScreen() {
  for (int y = Console.WindowTop; y <= Console.WindowBottom; ++y) ClearRow(y, Console.WindowLeft);
  Console.CursorX = Console.WindowLeft;
  Console.CursorY = Console.WindowTop;
  SyncCursor();
}

// Includes the cursor's own cell and leaves the cursor in place.
void ConsoleClearToEndOfLine() { ClearRow(Console.CursorY, Console.CursorX); }

void ConsoleWrite(std::string_view text) {
  for (char c : text) PutChar(c);
  SyncCursor();
}

void ConsoleWriteLine(std::string_view text) {
  ConsoleWrite(text);
  ConsoleWrite("\r\n");
}

std::optional<KeyPress> ConsoleReadKey() {
  Platform& platform = CurrentPlatform();
  for (;;) {
    // Checked before the keys, so a close request wins over a key still waiting.
    if (platform.CloseRequested()) return std::nullopt;
    if (std::optional<KeyPress> key = platform.PollKey()) return key;
    ScreenPresent();
    // WaitUntil returns early when a key arrives; the deadline only bounds
    // how long a close request may go unseen.
    platform.WaitUntil(platform.NowUs() + 100000);
  }
}

}  // namespace yrk
