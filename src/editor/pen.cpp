/*
 * Puts the pen's element, a given tile or a letter on a cell of the live board, and loads the pen
 * from a cell. A placing first removes the stat on the cell, then writes a bare tile or, for
 * elements whose table cycle is 0 or more, adds a stat as well. Stat 0, the player, is not
 * removed: the player pen moves it, and the other placings refuse its cell. An empty string means
 * no refusal.
 */
#include "editor/pen.h"

#include <algorithm>

#include "board/primitives.h"
#include "editor/editor_state.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"

namespace yrk {
namespace {

// The stat list's own bound and OTHER.MAXSTATS, as AddStat applies them.
constexpr std::uint8_t kBlockGlyph = 0xDB;

// The list's bound is one below kMaxStats, so the setting can lower the limit but not raise it
// past that.
int StatLimit() { return std::min<int>(WorldSettings[kMaxStatsSetting], kMaxStats - 1); }

// Clears what stands on (x, y) so a new tile can go there; false for the
// player's cell, which only the player pen may take.
bool ClearCell(int x, int y) {
  const int stat_index = StatAt(x, y);
  if (stat_index == 0) return false;
  if (stat_index > 0) RemoveStat(stat_index);
  return true;
}

std::string MovePlayer(int x, int y) {
  Board& board = TheWorld.Board;
  if (board.Stats[0].X == x && board.Stats[0].Y == y) return "";
  // The result can be ignored: the player's own cell has already returned above, so stat 0 is not
  // on this one.
  ClearCell(x, y);
  board.Tiles[x][y] = Tile{EMPTY, 0};
  MoveStat(0, x, y);
  board.Tiles[x][y] = Tile{PLAYER, ElementDefs[PLAYER].colour};
  return "";
}

std::string PlaceWithStat(int x, int y, Tile tile, const Stat* copied, const std::string& script) {
  Board& board = TheWorld.Board;
  if (board.StatCount >= StatLimit()) {
    return "Stat limit " + std::to_string(StatLimit()) + " reached";
  }
  // The stat covers what it may stand on; anything else gives way.
  if (!DefOf(board.Tiles[x][y].Element).placeableOnTop) board.Tiles[x][y] = Tile{EMPTY, 0};
  Stat templ = DefaultStatTemplate();
  if (copied != nullptr) {
    templ = *copied;
    // The placed stat gets its own copy of the text passed in, because the pen's template carries
    // a null Script.
    templ.Script = ScriptText::Copy(script);
    templ.ScriptLen = static_cast<std::int16_t>(script.size());
    // A copied centipede part would still name the stats of its old chain.
    if (tile.Element == HEAD || tile.Element == SEGMENT) templ.Follower = templ.Leader = -1;
  }
  const std::int16_t cycle = copied != nullptr ? templ.Cycle : ElementDefs[tile.Element].cycle;
  AddStat(x, y, tile.Element, tile.Colour, cycle, templ);
  return "";
}

}  // namespace

ElementId PatternSlot(int slot) {
  static constexpr ElementId kSlots[] = {SOLID, NORMAL, BREAKABLE, WATER, EMPTY};
  return kSlots[std::clamp(slot, 1, 5) - 1];
}

ElementId TextElementForColour(std::uint8_t colour) {
  // Only the low three bits count, so 0x0E and 0x06 both give 6 and the element 5 after BLUETEXT;
  // 0 has no text element and becomes white.
  const int fg = colour & 0x07;
  if (fg == 0) return WHITETEXT;
  return static_cast<ElementId>(BLUETEXT + fg - 1);
}

std::uint8_t PlacedColour(ElementId element, std::uint8_t pen_colour) {
  if (element == EMPTY) return 0;
  if (element == DOOR || element == PASSAGE) {
    // The low three bits of the pen's colour become the background under a white foreground: 0x0E
    // gives 0x6F.
    return static_cast<std::uint8_t>(((pen_colour & 0x07) << 4) | 0x0F);
  }
  const std::uint8_t fixed = ElementDefs[element].colour;
  return fixed != 0 ? fixed : pen_colour;
}

std::string PlacePen(int x, int y) {
  if (!OnPlayfield(x, y)) return "Off the board";
  const EditorPen& pen = Editor.Pen;
  const ElementId element = pen.Element;
  if (element == PLAYER) return MovePlayer(x, y);
  if (element >= kElementCount || element == EDGE || element == MONITOR) {
    return "Cannot place " + DefOf(element).name.Str();
  }
  if (IsTextElement(element)) return PlaceLetter(x, y, kBlockGlyph);
  const bool copied = pen.StatTemplate.has_value();
  return PlaceTile(x, y, Tile{element, PlacedColour(element, pen.Colour)},
                   copied ? &*pen.StatTemplate : nullptr, pen.Script);
}

std::string PlaceTile(int x, int y, Tile tile, const Stat* stat, const std::string& script) {
  if (!OnPlayfield(x, y)) return "Off the board";
  if (tile.Element >= kElementCount || tile.Element == EDGE || tile.Element == MONITOR ||
      tile.Element == PLAYER) {
    return "Cannot place " + DefOf(tile.Element).name.Str();
  }
  // Comes after the refusals above because it removes the cell's stat, which a refused tile must
  // leave alone.
  if (!ClearCell(x, y)) return "The player stays";
  if (ElementDefs[tile.Element].cycle >= 0) return PlaceWithStat(x, y, tile, stat, script);
  TheWorld.Board.Tiles[x][y] = tile;
  return "";
}

std::string PlaceLetter(int x, int y, std::uint8_t c) {
  if (!OnPlayfield(x, y)) return "Off the board";
  if (!ClearCell(x, y)) return "The player stays";
  const ElementId element =
      IsTextElement(Editor.Pen.Element) ? Editor.Pen.Element : TextElementForColour(Editor.Pen.Colour);
  // The character goes into the colour byte; the element is what gives the letter its colour.
  TheWorld.Board.Tiles[x][y] = Tile{element, c};
  return "";
}

void PickCell(int x, int y) {
  if (!OnPlayfield(x, y)) return;
  const Board& board = TheWorld.Board;
  const Tile tile = board.Tiles[x][y];
  EditorPen& pen = Editor.Pen;
  pen.Element = tile.Element;
  pen.StatTemplate.reset();
  pen.Script.clear();
  // Text leaves the pen's colour as it was, since its colour byte is a character.
  if (IsTextElement(tile.Element)) return;
  pen.Colour = tile.Colour;
  const int stat_index = StatAt(x, y);
  // The player's stat is not copied, as the player pen moves stat 0 instead of adding one.
  if (stat_index <= 0) return;
  const Stat& stat = board.Stats[static_cast<std::size_t>(stat_index)];
  pen.StatTemplate = stat;
  pen.StatTemplate->Script = nullptr;
  if (stat.Script != nullptr && stat.ScriptLen > 0) {
    pen.Script.assign(stat.Script.get(), static_cast<std::size_t>(stat.ScriptLen));
  }
}

}  // namespace yrk
