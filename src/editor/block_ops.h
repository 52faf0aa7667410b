#pragma once
// Block operations on a rectangle of the live board: copy into the editor's
// clipboard (stats and scripts come along), cut, paste at a corner, fill
// with the pen, clear; and the flood fill of a connected area.
#include <string>

namespace yrk {

struct BlockRect {
  int Left = 1, Top = 1, Right = 1, Bottom = 1;  // inclusive, on the playfield
};

// The rectangle between the cursor and the anchor.
BlockRect SelectedRect();
bool InRect(const BlockRect& rect, int x, int y);

void BlockCopy(const BlockRect& rect);
// Each returns the refusal of the first cell left out, or empty.
std::string BlockClear(const BlockRect& rect);
std::string BlockFill(const BlockRect& rect);
// The clipboard with its top left corner at (x, y), cut at the board's edge.
std::string BlockPaste(int x, int y);
bool ClipboardEmpty();
// Fills the area connected to (x, y) (same element and colour, four ways)
// with the pen.
std::string FloodFill(int x, int y);

}  // namespace yrk
