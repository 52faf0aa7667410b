/*
 * Copies, clears, fills and pastes rectangles of the live board, and flood fills an area. The
 * clipboard is one module-wide value that holds tiles, stat copies and script text rather than
 * pointers into the board, so it can outlive the board it came from. Changes go through PlaceTile
 * or PlacePen cell by cell; a refused cell does not stop the others, and the first refusal is
 * returned.
 */
#include "editor/block_ops.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "board/primitives.h"
#include "editor/editor_state.h"
#include "editor/pen.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"

namespace yrk {
namespace {

struct ClipCell {
  Tile Look;
  std::optional<Stat> StatCopy;  // Script null; the text is in Script
  std::string Script;
};

struct Clipboard {
  int Width = 0, Height = 0;
  std::vector<ClipCell> Cells;  // row by row
};

Clipboard Clip;

ClipCell CopyCell(int x, int y) {
  const Board& board = TheWorld.Board;
  ClipCell cell;
  cell.Look = board.Tiles[x][y];
  // StatAt gives 0 for the player and a negative number for a cell without a stat.
  const int index = StatAt(x, y);
  // The player stays where it is: a copy takes what lies under it.
  if (index == 0) {
    cell.Look = board.Stats[0].UnderTile;
    return cell;
  }
  if (index < 0) return cell;
  const Stat& stat = board.Stats[static_cast<std::size_t>(index)];
  cell.StatCopy = stat;
  cell.StatCopy->Script = nullptr;
  if (stat.Script != nullptr && stat.ScriptLen > 0) {
    cell.Script.assign(stat.Script.get(), static_cast<std::size_t>(stat.ScriptLen));
  }
  return cell;
}

// Applies put to every cell of rect; the first refusal is kept.
template <typename Put>
std::string EachCell(const BlockRect& rect, Put put) {
  std::string first;
  for (int y = rect.Top; y <= rect.Bottom; ++y) {
    for (int x = rect.Left; x <= rect.Right; ++x) {
      std::string refusal = put(x, y);
      if (first.empty()) first = std::move(refusal);
    }
  }
  return first;
}

std::string ClearOne(int x, int y) {
  if (StatAt(x, y) == 0) return "The player stays";
  return PlaceTile(x, y, Tile{EMPTY, 0}, nullptr, "");
}

}  // namespace

BlockRect SelectedRect() {
  BlockRect rect;
  rect.Left = std::min(Editor.CursorX, Editor.AnchorX);
  rect.Right = std::max(Editor.CursorX, Editor.AnchorX);
  rect.Top = std::min(Editor.CursorY, Editor.AnchorY);
  rect.Bottom = std::max(Editor.CursorY, Editor.AnchorY);
  return rect;
}

bool InRect(const BlockRect& rect, int x, int y) {
  return x >= rect.Left && x <= rect.Right && y >= rect.Top && y <= rect.Bottom;
}

void BlockCopy(const BlockRect& rect) {
  Clip.Width = rect.Right - rect.Left + 1;
  Clip.Height = rect.Bottom - rect.Top + 1;
  Clip.Cells.clear();
  for (int y = rect.Top; y <= rect.Bottom; ++y) {
    for (int x = rect.Left; x <= rect.Right; ++x) Clip.Cells.push_back(CopyCell(x, y));
  }
}

std::string BlockClear(const BlockRect& rect) { return EachCell(rect, ClearOne); }

std::string BlockFill(const BlockRect& rect) {
  return EachCell(rect, [](int x, int y) { return PlacePen(x, y); });
}

bool ClipboardEmpty() { return Clip.Cells.empty(); }

std::string BlockPaste(int x, int y) {
  if (Clip.Cells.empty()) return "Nothing copied";
  // Cut only at the right and the bottom, so x and y must already be on the playfield.
  BlockRect rect{x, y, std::min(kBoardWidth, x + Clip.Width - 1),
                 std::min(kBoardHeight, y + Clip.Height - 1)};
  return EachCell(rect, [&](int cx, int cy) {
    // The row stride is the full clipboard width, not the cut one. With 5 columns copied and
    // pasted at x = 58 on a board 60 wide, cell (59, y + 1) takes index 1 * 5 + 1 = 6.
    const ClipCell& cell = Clip.Cells[static_cast<std::size_t>((cy - y) * Clip.Width + (cx - x))];
    if (StatAt(cx, cy) == 0) return std::string("The player stays");
    return PlaceTile(cx, cy, cell.Look, cell.StatCopy ? &*cell.StatCopy : nullptr, cell.Script);
  });
}

std::string FloodFill(int x, int y) {
  if (!OnPlayfield(x, y)) return "Off the board";
  const Board& board = TheWorld.Board;
  const Tile target = board.Tiles[x][y];
  // The cells to fill are found first, so the fill never reads its own cells.
  std::vector<std::pair<int, int>> area;
  // Indexed by cy * (kBoardWidth + 2) + cx, with coordinates that start at 1; OnPlayfield is
  // tested before the key is made, so the index stays inside.
  std::vector<bool> seen(static_cast<std::size_t>((kBoardWidth + 2) * (kBoardHeight + 2)), false);
  std::vector<std::pair<int, int>> todo = {{x, y}};
  while (!todo.empty()) {
    // Taken by value, since pop_back ends the life of the element.
    const auto [cx, cy] = todo.back();
    todo.pop_back();
    if (!OnPlayfield(cx, cy)) continue;
    const std::size_t key = static_cast<std::size_t>(cy * (kBoardWidth + 2) + cx);
    // The player's cell is neither filled nor crossed, so a corridor it blocks ends the fill
    // there. A cell may be queued by several neighbours; seen lets it in once, which also makes
    // the loop end.
    if (seen[key] || !(board.Tiles[cx][cy] == target) || StatAt(cx, cy) == 0) continue;
    seen[key] = true;
    area.emplace_back(cx, cy);
    todo.insert(todo.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
  }
  std::string first;
  for (const auto& [cx, cy] : area) {
    std::string refusal = PlacePen(cx, cy);
    if (first.empty()) first = std::move(refusal);
  }
  return first;
}

}  // namespace yrk
