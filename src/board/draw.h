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

// DrawTile (new_x, new_y), then DrawTile (old_x, old_y), out of line.
[[gnu::noinline]] void DrawTilesInTurn(int new_x, int new_y, int old_x, int old_y);

// DrawLitTile of a cell above the bottom row holding tile, of an element
// without a draw procedure (or EMPTY), while ScreenWritesDirect().
[[gnu::always_inline]] inline void PutPlainCell(int x, int y, Tile tile, const ElementDef& def) {
  const auto column = static_cast<std::uint8_t>(x - 1);
  const auto row = static_cast<std::uint8_t>(y - 1);
  if (tile.Element == EMPTY) {
    ScreenPutBoardCell(column, row, 0x0F, ' ');
  } else if (!IsTextElement(tile.Element)) {
    ScreenPutBoardCell(column, row, tile.Colour, def.glyph);
  } else {
    ScreenPutBoardCell(column, row, def.colour, tile.Colour);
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

// DrawTile (new_x, new_y), then DrawTile (old_x, old_y): the two cells of a
// move, the new one on the playfield and holding to, the old one holding
// from. On a lit board, with both cells above the bottom row (so under no
// message) and cells going straight into the frame, the conditions are
// asked once for both, and a draw procedure is only ever the last call: no
// value need outlive a call, so a move saves and restores no registers.
// The old cell is then drawn first; the two draws touch different cells,
// and a draw procedure reads the board and changes at most its own cell, so
// the screen is the same either way.
[[gnu::always_inline]] inline void DrawMovedCells(int new_x, int new_y, Tile to, int old_x, int old_y, Tile from) {
  const ElementDef& to_def = DefOf(to.Element);
  const ElementDef& from_def = DefOf(from.Element);
  const bool from_by_proc = from.Element != EMPTY && from_def.hasDrawProc;
  if (TheWorld.Board.Info.IsDark >= 1 || new_y >= kBoardHeight || !OnPlayfield(old_x, old_y) ||
      old_y >= kBoardHeight || from_by_proc || !ScreenWritesDirect()) {
    draw_detail::DrawTilesInTurn(new_x, new_y, old_x, old_y);
    return;
  }
  draw_detail::PutPlainCell(old_x, old_y, from, from_def);
  if (to.Element != EMPTY && to_def.hasDrawProc) {
    draw_detail::DrawByProc(to_def, static_cast<std::int16_t>(new_x), static_cast<std::int16_t>(new_y));
    return;
  }
  draw_detail::PutPlainCell(new_x, new_y, to, to_def);
}

}  // namespace yrk
