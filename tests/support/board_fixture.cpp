/*
 * Turns rows of characters into tiles and stats of the global TheWorld.Board. LoadBoardArt
 * rebuilds the element table, clears the board, then walks the art once, placing a tile for each
 * character and a stat where the element has a cycle. Art that does not fit is reported as a test
 * failure, and loading goes on with the part that does.
 */
#include "support/board_fixture.h"

#include <gtest/gtest.h>

#include "elements/element_table.h"

namespace yrk::testing {

void ResetBoardForArt() {
  Board& board = TheWorld.Board;
  for (int x = 0; x <= kBoardWidth + 1; ++x) {
    for (int y = 0; y <= kBoardHeight + 1; ++y) {
      const bool ring = x == 0 || y == 0 || x == kBoardWidth + 1 || y == kBoardHeight + 1;
      board.Tiles[x][y] = ring ? Tile{EDGE, 0} : Tile{EMPTY, 0};
    }
  }
  board.Info = BoardInfo{};
  board.Stats.fill(DefaultStatTemplate());
  board.Stats[0].Cycle = 1;
  // StatCount is the highest stat index in use, not a count: 0 means stat 0 alone.
  board.StatCount = 0;
}

namespace {

Stat StatFor(int x, int y, ElementId element) {
  Stat stat = DefaultStatTemplate();
  const ElementDef& def = ElementDefs[element];
  stat.X = static_cast<std::uint8_t>(x);
  stat.Y = static_cast<std::uint8_t>(y);
  stat.Cycle = def.cycle;
  stat.P1 = def.param1;
  stat.P2 = def.param2;
  stat.P3 = def.param3;
  stat.UnderTile = Tile{EMPTY, 0};
  return stat;
}

Tile LegendTile(char ch, const ArtLegend& legend) {
  if (const auto it = legend.find(ch); it != legend.end()) return it->second;
  if (ch != ' ') ADD_FAILURE() << "board art character '" << ch << "' is not in the legend";
  return Tile{EMPTY, 0};
}

}  // namespace

int LoadBoardArt(const std::vector<std::string_view>& rows, const ArtLegend& legend) {
  InitElementDefs();
  ResetBoardForArt();
  Board& board = TheWorld.Board;
  EXPECT_LE(rows.size(), static_cast<std::size_t>(kBoardHeight)) << "board art has too many rows";
  bool have_stat0 = false;
  for (std::size_t row = 0; row < rows.size() && row < kBoardHeight; ++row) {
    EXPECT_LE(rows[row].size(), static_cast<std::size_t>(kBoardWidth)) << "art row " << row;
    for (std::size_t col = 0; col < rows[row].size() && col < kBoardWidth; ++col) {
      const int x = static_cast<int>(col) + 1;
      const int y = static_cast<int>(row) + 1;
      const Tile tile = LegendTile(rows[row][col], legend);
      board.Tiles[x][y] = tile;
      // The range check comes first because the element indexes ElementDefs.
      if (tile.Element >= kElementCount || ElementDefs[tile.Element].cycle < 0) continue;
      // A second player is an ordinary stat: "@@" with '@' as PLAYER gives stats 0 and 1, and the
      // result is 2.
      if ((tile.Element == PLAYER || tile.Element == MONITOR) && !have_stat0) {
        board.Stats[0] = StatFor(x, y, tile.Element);
        have_stat0 = true;
      } else if (board.StatCount + 1 < kMaxStats) {
        // Raised before use, since index 0 stays reserved even when the art has no player.
        board.StatCount = static_cast<std::int16_t>(board.StatCount + 1);
        board.Stats[board.StatCount] = StatFor(x, y, tile.Element);
      } else {
        ADD_FAILURE() << "board art needs more than " << kMaxStats << " stats";
      }
    }
  }
  return board.StatCount + 1;
}

}  // namespace yrk::testing
