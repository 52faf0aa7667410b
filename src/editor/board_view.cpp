/*
 * Paints the live board for the editor through DrawTile, then lays the selection and the blinking
 * cursor over it. The cursor is not part of the board: it is written over its cell and removed by
 * drawing that cell again. BlinkMarkUs and CursorShown hold its state, shared by the blink step,
 * EditorShowCursor and the full redraw.
 */
#include "editor/board_view.h"

#include <string>

#include "board/draw.h"
#include "editor/block_ops.h"
#include "editor/editor_state.h"
#include "platform/platform.h"
#include "video/video.h"
#include "world/board_vocabulary.h"
#include "world/model.h"

namespace yrk {
namespace {

constexpr std::uint64_t kBlinkUs = 250000;
constexpr std::uint8_t kCursorGlyph = 0xC5;  // a cross
constexpr std::uint8_t kCursorColour = 0x0F;

std::uint64_t BlinkMarkUs = 0;
bool CursorShown = false;

void DrawCursorCell() {
  const char glyph = static_cast<char>(kCursorGlyph);
  // Board cells count from 1, screen cells from 0.
  ScreenWrite(static_cast<std::uint8_t>(Editor.CursorX - 1), static_cast<std::uint8_t>(Editor.CursorY - 1),
              kCursorColour, std::string_view(&glyph, 1));
}

}  // namespace

void EditorDrawCell(int x, int y) {
  if (!OnPlayfield(x, y)) return;
  Board& board = TheWorld.Board;
  WorldInfo& info = TheWorld.Info;
  // Only this cell, the dark flag, the message and the player's look are put back; a draw
  // procedure that writes anything else would change the edited board.
  const Tile kept_tile = board.Tiles[x][y];
  const std::uint8_t kept_dark = board.Info.IsDark;
  const PString<58> kept_message = board.Info.Message;
  const std::uint8_t kept_glyph = info.PlayerGlyph;
  const std::uint8_t kept_colour = info.PlayerColour;
  board.Info.IsDark = 0;
  board.Info.Message = "";
  DrawTile(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  board.Tiles[x][y] = kept_tile;
  board.Info.IsDark = kept_dark;
  board.Info.Message = kept_message;
  info.PlayerGlyph = kept_glyph;
  info.PlayerColour = kept_colour;
}

// A selected cell is shown with its colours swapped.
void MarkSelected(int x, int y) {
  const Cell cell = ScreenCells().Cells[static_cast<std::size_t>((y - 1) * kScreenColumns + (x - 1))];
  // The low three bits of each half change places, bit 3 is set and blink is dropped: 0x1E becomes
  // 0x69. The set bit keeps the glyph's colour at 8 to 15, so it differs from a background of 0 to
  // 7.
  const auto swapped =
      static_cast<std::uint8_t>(((cell.Attr & 0x07) << 4) | ((cell.Attr >> 4) & 0x07) | 0x08);
  const char glyph = static_cast<char>(cell.Char);
  ScreenWrite(static_cast<std::uint8_t>(x - 1), static_cast<std::uint8_t>(y - 1), swapped,
              std::string_view(&glyph, 1));
}

void EditorDrawBoard() {
  const bool selecting = Editor.Mode == EditorMode::kSelect;
  const BlockRect rect = SelectedRect();
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) {
      EditorDrawCell(x, y);
      if (selecting && InRect(rect, x, y)) MarkSelected(x, y);
    }
  }
  // Drawn last, or the cell loop would cover it.
  if (CursorShown) DrawCursorCell();
}

void EditorCursorBlink() {
  const std::uint64_t now = CurrentPlatform().NowUs();
  if (now - BlinkMarkUs < kBlinkUs) return;
  BlinkMarkUs = now;
  CursorShown = !CursorShown;
  if (CursorShown) {
    DrawCursorCell();
  } else {
    EditorDrawCell(Editor.CursorX, Editor.CursorY);
  }
}

void EditorShowCursor() {
  BlinkMarkUs = CurrentPlatform().NowUs();
  CursorShown = true;
  DrawCursorCell();
}

}  // namespace yrk
