#pragma once
// Board drawing: every cell change is shown by DrawTile, which applies the
// element table, the board's darkness and the player's torch. Whole-board
// redraws and the board-change fill walk the cells in the dissolve order.
#include <cstdint>

#include "video/video.h"
#include "world/board_vocabulary.h"

namespace yrk {

// Board cell (x, y), x 1..60 and y 1..25, is screen column x-1, row y-1.
void DrawTile(std::int16_t x, std::int16_t y);
void DrawBoardRow(std::int16_t y);
// Rows 1 and 25, then columns 1 and 60 of every row.
void DrawBoardFrame();
// DrawBoardFrame, then every playfield cell once in dissolve order.
void DrawAllTiles();

// True when (x, y) is lit: a board that is not dark, an element visible in
// the dark, or a cell inside the torch ellipse around the player.
bool TileIsLit(std::int16_t x, std::int16_t y);
// True when the board message, centred on the bottom row, covers (x, y).
bool MessageCoversCell(std::int16_t x, std::int16_t y);

// A walk starts at kDissolveStart and ends when the step returns true.
constexpr std::uint16_t kDissolveStart = 42;
// One step of the 11-bit shift register; column and row are 0-based screen
// coordinates and may lie outside the board (callers skip those).
bool NextDissolveCell(std::uint16_t& state, std::int16_t& column, std::int16_t& row);

// Fills the 60 x 25 board area with one character, cell by cell in dissolve order.
void TransitionFill(std::uint8_t glyph, std::uint8_t colour);
// A purple solid-block fill, then the whole board.
void EnterBoardTransition();

namespace draw_detail {

// The cells off DrawTile's common way, out of line: a dark board's, and
// those of elements with a draw procedure.
void DrawDarkBoardTile(std::int16_t x, std::int16_t y);
[[gnu::noinline]] void DrawByProc(const ElementDef& def, std::int16_t x, std::int16_t y);

// A cell of the playfield, not covered by the message, lit.
inline void DrawLitTile(std::int16_t x, std::int16_t y) {
  const auto column = static_cast<std::uint8_t>(x - 1);
  const auto row = static_cast<std::uint8_t>(y - 1);
  const Tile tile = TheWorld.Board.Tiles[x][y];
  // An id past the table (damaged board) reads the inert row: a '?'.
  const ElementDef& def = DefOf(tile.Element);
  if (tile.Element == EMPTY) {
    ScreenWriteCell(column, row, 0x0F, ' ');
  } else if (def.hasDrawProc) {
    DrawByProc(def, x, y);
  } else if (!IsTextElement(tile.Element)) {
    ScreenWriteCell(column, row, tile.Colour, def.glyph);
  } else {
    ScreenWriteCell(column, row, def.colour, tile.Colour);
  }
}

}  // namespace draw_detail

// DrawTile itself, inline where a tick draws the most (a stat's move).
inline void DrawTileInline(std::int16_t x, std::int16_t y) {
  // Cells off the playfield have no screen cell; drawing one would land in
  // the sidebar or off the screen.
  if (!OnPlayfield(x, y)) return;
  if (y >= kBoardHeight && MessageCoversCell(x, y)) return;
  if (TheWorld.Board.Info.IsDark >= 1) {
    draw_detail::DrawDarkBoardTile(x, y);
    return;
  }
  draw_detail::DrawLitTile(x, y);
}

}  // namespace yrk
