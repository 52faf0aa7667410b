/*
 * Gives each distinct tile of a board one character for the picture. ChooseLegend walks the cells
 * in order, asks PreferredChar for a character that looks like the tile, and falls back to the
 * next free one from Pool when that is missing, unusable or taken.
 */
#include "worldsrc/legend.h"

#include <set>

#include "platform/cp437.h"
#include "world/element_defs.h"
#include "worldsrc/element_names.h"

namespace yrk::worldsrc {
namespace {

// Looks for elements whose table glyph is blank because a draw procedure
// chooses it during play.
char32_t DrawnLook(int element) {
  switch (element) {
    case CLOCKWISE:
      return U'/';
    case COUNTER:
      return U'\\';
    case DUPLICATOR:
      return U'·';
    case STAR:
      return U'☼';
    case TRANSPORTER:
      return U'↕';
    case SPINNINGGUN:
      return U'↑';
    case PUSHER:
      return U'►';
    case LINE:
      return U'╬';
    case INVISIBLE:
      return U'░';
    case MONITOR:
      return U'M';
    case EDGE:
      return U'E';
    default:
      return 0;
  }
}

// Returns 0 when the tile has no look of its own. For a text element the colour byte is the
// character itself; bytes from 0x80 up go through the code page table.
char32_t PreferredChar(Tile tile, std::uint8_t object_glyph) {
  if (tile.Element == EMPTY) return U' ';
  if (IsTextElement(tile.Element)) return tile.Colour < 0x80 ? tile.Colour : kCp437Unicode[tile.Colour];
  if (tile.Element == OBJECT && object_glyph != 0)
    return object_glyph < 0x80 ? object_glyph : kCp437Unicode[object_glyph];
  if (const char32_t drawn = DrawnLook(tile.Element)) return drawn;
  const std::uint8_t glyph = ElementGlyph(tile.Element);
  if (glyph == 0 || glyph == ' ') return 0;
  return kCp437Unicode[glyph];
}

// The characters tried when the preferred one is taken: printable ASCII,
// the code page 437 glyphs, then Latin, Greek, Cyrillic and CJK letters.
class Pool {
 public:
  // The index moves on past refused characters too, so the pool does not offer the same position
  // twice.
  char32_t Next(const std::set<char32_t>& used) {
    for (;;) {
      const char32_t c = At(index_++);
      if (UsableInPicture(c) && c != U' ' && used.count(c) == 0) return c;
    }
  }

 private:
  // Each range takes its length off i before the next one is tried: index 351 less 95 and 256 is
  // 0, which gives U+0100.
  static char32_t At(std::size_t i) {
    if (i < 95) return static_cast<char32_t>(0x21 + i);  // past the end: 0x7F, skipped
    i -= 95;
    if (i < 256) return kCp437Unicode[i];
    i -= 256;
    if (i < 0x180) return static_cast<char32_t>(0x100 + i);
    i -= 0x180;
    if (i < 0x50) return static_cast<char32_t>(0x391 + i);
    i -= 0x50;
    if (i < 0x100) return static_cast<char32_t>(0x400 + i);
    i -= 0x100;
    return static_cast<char32_t>(0x4E00 + i);
  }
  std::size_t index_ = 0;
};

}  // namespace

bool UsableInPicture(char32_t c) {
  if (c < 0x20 || c == 0x7F || c == U'\'' || c == U'|') return false;
  if (c >= 0x80 && c < 0xA0) return false;
  if (c == 0xA0 || c == 0xAD) return false;  // invisible in an editor
  return true;
}

Legend ChooseLegend(const StoredBoard& board) {
  std::map<int, std::uint8_t> object_glyph;  // cell index -> P1 of an object standing there
  for (const StoredStat& s : board.Stats) {
    const Stat& f = s.Fields;
    // Stats off the board are left out. When several stats share a cell, emplace keeps the first.
    if (f.X >= 1 && f.X <= kBoardWidth && f.Y >= 1 && f.Y <= kBoardHeight) {
      object_glyph.emplace((f.Y - 1) * kBoardWidth + (f.X - 1), f.P1);
    }
  }
  Legend legend;
  std::set<char32_t> used;
  Pool pool;
  for (int cell = 0; cell < kCells; ++cell) {
    const Tile tile = board.Cells[static_cast<std::size_t>(cell)];
    // Element and colour alone make a tile distinct, so two objects of one colour share a
    // character, chosen from the glyph of the first.
    if (legend.CharOfTile.count(TileKey(tile)) != 0) continue;
    const auto glyph = object_glyph.find(cell);
    char32_t c = PreferredChar(tile, glyph == object_glyph.end() ? 0 : glyph->second);
    // A blank is kept for EMPTY. A second EMPTY tile of another colour finds the blank taken and
    // gets a pool character.
    if (c == 0 || !UsableInPicture(c) || used.count(c) != 0 || (c == U' ' && tile.Element != EMPTY)) {
      c = pool.Next(used);
    }
    used.insert(c);
    legend.CharOfTile.emplace(TileKey(tile), c);
    legend.Entries.push_back({c, tile});
  }
  return legend;
}

}  // namespace yrk::worldsrc
