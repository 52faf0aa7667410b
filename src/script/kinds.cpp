#include "script/kinds.h"

#include <charconv>
#include <string>

#include "script/counters.h"
#include "script/reader.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/world_params.h"

namespace yrk {
namespace {

// A word as a plain decimal number; -1 when it is none.
int DecimalWord(std::string_view word) {
  int n = 0;
  auto [end, err] = std::from_chars(word.data(), word.data() + word.size(), n);
  if (err != std::errc() || end != word.data() + word.size()) return -1;
  return n;
}

bool ReadElement(int stat_index, std::int16_t& cursor, TileKind& kind) {
  ScriptReadWord(stat_index, cursor);
  const int element = ElementNamed(ScriptRun.CurrentWord.View());
  if (element < 0) return false;
  kind.Element = static_cast<ElementId>(element);
  return true;
}

}  // namespace

int ElementNamed(std::string_view word) {
  int found = -1;
  for (int element = 0; element < kElementCount; ++element) {
    if (ElementDefs[element].name == word) found = element;
  }
  return found;
}

// Steps of any size come from BY, AT and PLAYER; a faithful copy would read
// whatever memory such a cell lies at, here a cell past the ring blocks.

bool ReadTileKind(int stat_index, std::int16_t& cursor, TileKind& kind) {
  kind.Colour = 0;
  kind.ForeIsBlack = false;
  kind.BackIsBlack = false;
  ScriptReadWord(stat_index, cursor);
  const int element = ElementNamed(ScriptRun.CurrentWord.View());
  if (element >= 0) {
    kind.Element = static_cast<ElementId>(element);
    return true;
  }
  int fg = ColourFromName(ScriptRun.CurrentWord.View(), stat_index);
  if (fg == kNoColour) {
    fg = DecimalWord(ScriptRun.CurrentWord.View());
    if (fg < 16 || fg > 255) return false;
  }
  // A counter may give any value; an attribute is one byte.
  if (fg < 0 || fg > 255) return false;
  kind.ForeIsBlack = fg == 0;
  kind.Colour = static_cast<std::uint8_t>(fg);

  ScriptReadWord(stat_index, cursor);
  const int second = ElementNamed(ScriptRun.CurrentWord.View());
  if (second >= 0) {
    kind.Element = static_cast<ElementId>(second);
    return true;
  }
  // A complete attribute (16..255) has no background to combine: the third
  // word is still read as the element.
  if (fg < 16) {
    const int bg = ColourFromName(ScriptRun.CurrentWord.View(), stat_index);
    if (bg == kNoColour || bg < 0 || bg > 15) return false;
    kind.BackIsBlack = bg == 0;
    kind.Colour = static_cast<std::uint8_t>(fg + 16 * bg);
  }
  return ReadElement(stat_index, cursor, kind);
}

bool TileMatchesKind(Tile tile, const TileKind& kind) {
  if (tile.Element != kind.Element && kind.Element != kAnyElement) return false;
  if (kind.Colour == 0 && !kind.ForeIsBlack) return true;
  if ((kind.Colour & 0xF0) != 0 || kind.BackIsBlack) return tile.Colour == kind.Colour;
  return (tile.Colour & 0x0F) == kind.Colour;
}

bool FindNextTile(int& x, int& y, const TileKind& kind) {
  int cx = x;
  int cy = y;
  // A start above the playfield or left of it scans from its first cell.
  if (cy < 1) {
    cx = 0;
    cy = 1;
  }
  if (cx < 0) cx = 0;
  for (;;) {
    ++cx;
    if (cx > kBoardWidth) {
      cx = 1;
      ++cy;
    }
    if (cy > kBoardHeight) return false;
    if (TileMatchesKind(TheWorld.Board.Tiles[cx][cy], kind)) {
      x = cx;
      y = cy;
      return true;
    }
  }
}

}  // namespace yrk
