// The board vocabulary: which cells exist, the bounded tile read and the one
// policy for element numbers past the table.
#include "world/board_vocabulary.h"

#include <gtest/gtest.h>

#include <climits>

#include "elements/element_table.h"

namespace yrk {
namespace {

// The playfield is x 1 to 60 and y 1 to 25; the grid adds one cell on every side, x 0 to 61 and y
// 0 to 26. Each limit is tried from both sides, and INT_MIN and INT_MAX check that extreme
// coordinates do not wrap into range.
TEST(BoardVocabularyTest, PlayfieldAndGridBounds) {
  struct Case {
    int x, y;
    bool playfield, grid;
  };
  const Case cases[] = {
      {1, 1, true, true},    {60, 25, true, true},       {30, 12, true, true},       {0, 1, false, true},
      {61, 25, false, true}, {1, 0, false, true},        {60, 26, false, true},      {0, 0, false, true},
      {61, 26, false, true}, {-1, 5, false, false},      {62, 5, false, false},      {5, -1, false, false},
      {5, 27, false, false}, {INT_MIN, 1, false, false}, {1, INT_MAX, false, false}, {255, 255, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OnPlayfield(c.x, c.y), c.playfield) << c.x << "," << c.y;
    EXPECT_EQ(OnGrid(c.x, c.y), c.grid) << c.x << "," << c.y;
  }
}

TEST(BoardVocabularyTest, TileAtReadsTheGridAndSeesTheEdgeBeyondIt) {
  Board board;
  board.Tiles[0][0] = Tile{GEM, 0x0B};
  board.Tiles[61][26] = Tile{KEY, 0x0C};
  board.Tiles[30][12] = Tile{PLAYER, 0x1F};
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(TileAt(board, 0, 0), (Tile{GEM, 0x0B}));
  EXPECT_EQ(TileAt(board, 61, 26), (Tile{KEY, 0x0C}));
  EXPECT_EQ(TileAt(board, 30, 12), (Tile{PLAYER, 0x1F}));
  // The first three pairs lie one step past a limit: x -1, x 62 after the last column 61, y 27
  // after the last row 26. They must give EDGE instead of reading outside Tiles.
  for (const auto& [x, y] : {std::pair{-1, 0}, {62, 26}, {0, 27}, {30, -32768}, {300, 300}}) {
    EXPECT_EQ(TileAt(board, x, y), (Tile{EDGE, 0})) << x << "," << y;
  }
}

TEST(BoardVocabularyTest, ElementsPastTheTableReadOneInertRow) {
  InitElementDefs();
  // Addresses are compared, so DefOf has to return a reference into the table, not a copy.
  EXPECT_EQ(&DefOf(GEM), &ElementDefs[GEM]);
  EXPECT_EQ(&DefOf(WHITETEXT), &ElementDefs[WHITETEXT]);
  // -1 lies before the table, yet shares the row used for numbers past its end.
  for (const int element : {int{kElementCount}, 200, 255, -1}) {
    const ElementDef& def = DefOf(element);
    EXPECT_EQ(&def, &DefOf(kElementCount)) << element << ": the same row for every one";
    EXPECT_FALSE(def.walkable || def.pushable || def.destructible || def.placeableOnTop ||
                 def.visibleInDark || def.hasDrawProc)
        << element;
    EXPECT_EQ(def.tickProc, &TickNone) << element;
    EXPECT_EQ(def.touchProc, &TouchNone) << element;
    EXPECT_EQ(def.cycle, -1) << element;
    EXPECT_EQ(def.scoreValue, 0) << element;
    EXPECT_EQ(def.glyph, '?') << element;
  }
}

}  // namespace
}  // namespace yrk
