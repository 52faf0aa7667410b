// DrawTile and the whole-board redraws.
#include "board/draw.h"

#include <string_view>

#include "video/video.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/model.h"

namespace yrk {

namespace {

void WriteCell(int column, int row, std::uint8_t attribute, std::uint8_t glyph) {
  ScreenWriteCell(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row), attribute, glyph);
}

// Calls handle(column, row) for every board cell in dissolve order.
template <typename Handle>
void DissolveWalk(Handle handle) {
  std::uint16_t state = kDissolveStart;
  std::int16_t column = 0;
  std::int16_t row = 0;
  bool done = false;
  while (!done) {
    done = NextDissolveCell(state, column, row);
    if (column < kBoardWidth && row < kBoardHeight) handle(column, row);
  }
}

}  // namespace

bool MessageCoversCell(std::int16_t x, std::int16_t y) {
  const int length = static_cast<int>(TheWorld.Board.Info.Message.Size());
  if (y < kBoardHeight || length == 0) return false;
  // The message line is " " + message + " " from screen column
  // (60 - length) / 2, which is board x one more. A faithful copy would stop
  // at x = (60 + length) / 2, one or two cells short, so a redraw of the row
  // wiped the message's last letter and its trailing blank.
  const int first = (kBoardWidth - length) / 2 + 1;
  return first <= x && x <= first + length + 1;
}

bool TileIsLit(std::int16_t x, std::int16_t y) {
  const Board& board = TheWorld.Board;
  if (board.Info.IsDark < 1) return true;
  if (!OnGrid(x, y)) return false;
  if (DefOf(board.Tiles[x][y].Element).visibleInDark) return true;
  if (TheWorld.Info.TorchTicks == 0) return false;
  // Computed in 32 bits: the 16-bit sums of a faithful copy wrap for large
  // customised ratios and would light far-off patches of the board.
  const long dx = board.Stats[0].X - x;
  const long dy = board.Stats[0].Y - y;
  return dx * dx * WorldSettings[kTorchRatioX] + dy * dy * WorldSettings[kTorchRatioY] <
         WorldSettings[kTorchSize];
}

// The draw procedure may change the cell's colour itself (the player's does).
void draw_detail::DrawByProc(const ElementDef& def, std::int16_t x, std::int16_t y) {
  std::uint8_t glyph = def.glyph;
  def.drawProc(x, y, glyph);
  WriteCell(x - 1, y - 1, TheWorld.Board.Tiles[x][y].Colour, glyph);
}

void draw_detail::DrawDarkBoardTile(std::int16_t x, std::int16_t y) {
  if (!TileIsLit(x, y)) {
    WriteCell(x - 1, y - 1, ElementDefs[DARKNESS].colour, ElementDefs[DARKNESS].glyph);
    return;
  }
  DrawLitTile(x, y);
}

void DrawTile(std::int16_t x, std::int16_t y) { DrawTileInline(x, y); }

void draw_detail::DrawTilesInTurn(int new_x, int new_y, int old_x, int old_y) {
  DrawTileInline(static_cast<std::int16_t>(new_x), static_cast<std::int16_t>(new_y));
  DrawTileInline(static_cast<std::int16_t>(old_x), static_cast<std::int16_t>(old_y));
}

void DrawBoardRow(std::int16_t y) {
  for (std::int16_t x = 1; x <= kBoardWidth; ++x) DrawTile(x, y);
}

void DrawBoardFrame() {
  DrawBoardRow(1);
  DrawBoardRow(kBoardHeight);
  for (std::int16_t y = 1; y <= kBoardHeight; ++y) {
    DrawTile(1, y);
    DrawTile(kBoardWidth, y);
  }
}

void DrawAllTiles() {
  DrawBoardFrame();
  DissolveWalk([](int column, int row) {
    DrawTile(static_cast<std::int16_t>(column + 1), static_cast<std::int16_t>(row + 1));
  });
}

bool NextDissolveCell(std::uint16_t& state, std::int16_t& column, std::int16_t& row) {
  const std::uint16_t mask = (state & 1) ? 0x0740 : 0;
  state = static_cast<std::uint16_t>((state >> 1) ^ mask);
  const int index = state - 1;
  column = static_cast<std::int16_t>(index & 0x3F);
  row = static_cast<std::int16_t>((index >> 6) & 0x3F);
  return state == kDissolveStart;
}

void TransitionFill(std::uint8_t glyph, std::uint8_t colour) {
  DissolveWalk([glyph, colour](int column, int row) { WriteCell(column, row, colour, glyph); });
}

void EnterBoardTransition() {
  TransitionFill(219, 0x05);
  DrawAllTiles();
}

}  // namespace yrk
