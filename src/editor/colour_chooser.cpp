/*
 * Runs a modal colour picker over whatever is on screen. ChooseColour saves the covered cells,
 * then redraws the whole box and waits for a key in turn, and puts the cells back on the way out,
 * whether a colour was chosen or not. An attribute is handled as three parts: foreground in bits 0
 * to 3, background in bits 4 to 6, blink in bit 7.
 */
#include "editor/colour_chooser.h"

#include <array>
#include <cstdio>
#include <string>

#include "editor/editor_keys.h"
#include "platform/platform.h"
#include "video/video.h"

namespace yrk {
namespace {

// The grid's frame: 16 columns of two cells plus a border, 8 rows, a title
// and a help line.
constexpr int kLeft = 12;
constexpr int kTop = 7;
constexpr int kWidth = 36;
// The title, a gap, eight grid rows, a gap and the line with the choice.
constexpr int kHeight = 12;
constexpr std::uint8_t kFrame = 0x1F;

using SavedArea = std::array<Cell, kWidth * kHeight>;

SavedArea SaveArea() {
  SavedArea saved{};
  const ScreenFrame& screen = ScreenCells();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      saved[static_cast<std::size_t>(y * kWidth + x)] =
          screen.Cells[static_cast<std::size_t>((kTop + y) * kScreenColumns + kLeft + x)];
    }
  }
  return saved;
}

void RestoreArea(const SavedArea& saved) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Cell cell = saved[static_cast<std::size_t>(y * kWidth + x)];
      const char glyph = static_cast<char>(cell.Char);
      ScreenWrite(static_cast<std::uint8_t>(kLeft + x), static_cast<std::uint8_t>(kTop + y), cell.Attr,
                  std::string_view(&glyph, 1));
    }
  }
}

void Put(int x, int y, std::uint8_t colour, std::string_view text) {
  ScreenWrite(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), colour, text);
}

void DrawChooser(int fg, int bg, bool blink) {
  for (int y = 0; y < kHeight; ++y) Put(kLeft, kTop + y, kFrame, std::string(kWidth, ' '));
  Put(kLeft + 2, kTop, kFrame, "Colour: arrows, B blink, Enter");
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 16; ++column) {
      const bool here = column == fg && row == bg;
      // At most 0x7F, so the blink bit is never set in the grid; only the sample carries it.
      const auto colour = static_cast<std::uint8_t>((row << 4) | column);
      Put(kLeft + 2 + column * 2, kTop + 2 + row, colour, here ? "\x10\x11" : "\xFE ");
    }
  }
  // Foreground 14 on background 1 with blink gives 0x80 + 0x10 + 0x0E = 0x9E.
  const auto chosen = static_cast<std::uint8_t>((blink ? 0x80 : 0) | (bg << 4) | fg);
  char hex[32];
  std::snprintf(hex, sizeof hex, "Chosen %02X %s", chosen, blink ? "blinking" : "        ");
  Put(kLeft + 2, kTop + 11, kFrame, hex);
  Put(kLeft + 25, kTop + 11, chosen, " Sample ");
}

}  // namespace

std::uint8_t NextForeground(std::uint8_t colour) {
  int fg = (colour & 0x0F) + 1;
  // 0x1F goes to 0x11: 15 + 1 leaves the range, and 0 is stepped over.
  if (fg > 15) fg = 1;
  return static_cast<std::uint8_t>((colour & 0xF0) | fg);
}

std::optional<std::uint8_t> ChooseColour(std::uint8_t current) {
  int fg = current & 0x0F;
  int bg = (current >> 4) & 0x07;
  bool blink = (current & 0x80) != 0;
  // Must be taken before the first DrawChooser, which covers these cells.
  const SavedArea saved = SaveArea();
  std::optional<std::uint8_t> result;
  for (;;) {
    DrawChooser(fg, bg, blink);
    // No idle function is passed, so the board's cursor does not blink through the box.
    const EditorKey key = ReadEditorKey(nullptr);
    // A closing program counts as Esc: the result stays empty.
    if (key.Closing || key.Code == kKeyEscape) break;
    if (key.Code == kKeyEnter || key.Code == ' ') {
      result = static_cast<std::uint8_t>((blink ? 0x80 : 0) | (bg << 4) | fg);
      break;
    }
    switch (key.Code) {
      case kKeyLeft:
        // Adding 15 steps back by one without a negative operand: 0 gives 15.
        fg = (fg + 15) % 16;
        break;
      case kKeyRight:
        fg = (fg + 1) % 16;
        break;
      case kKeyUp:
        bg = (bg + 7) % 8;
        break;
      case kKeyDown:
        bg = (bg + 1) % 8;
        break;
      case 'b':
      case 'B':
        blink = !blink;
        break;
      default:
        break;
    }
  }
  RestoreArea(saved);
  return result;
}

}  // namespace yrk
