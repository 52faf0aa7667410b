#pragma once
// Board drawing: every cell change is shown by DrawTile, which applies the
// element table, the board's darkness and the player's torch. Whole-board
// redraws and the board-change fill walk the cells in the dissolve order.
#include <cstdint>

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

}  // namespace yrk
