/*
 * Checks what the board drawing routines put on the screen, cell by cell. A test loads a small
 * board from ASCII art, fills the screen with a marker look, draws, and compares the cells, so a
 * cell that was skipped differs from one drawn blank. The board, the element table, the world
 * settings and the screen are globals that tests change directly, and the fixture's setup has to
 * bring them back each time. Single cells come first, then darkness and torchlight, the bottom-row
 * message, whole-board drawing, and last the moves of stats, which must leave the same screen as a
 * full redraw.
 */
#include "board/draw.h"
#include "frame/engine_reset.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "board/primitives.h"
#include "board/sidebar.h"
#include "support/board_fixture.h"
#include "video/video.h"
#include "world/element_defs.h"
#include "world/model.h"

namespace yrk {
namespace {

using testing::LoadBoardArt;

// For the two text elements the second value is the character to show, not a colour. EMPTY gets
// 4Fh so that a draw which wrongly used the cell's colour would be noticed.
const testing::ArtLegend kLegend = {
    {'#', {SOLID, 0x0E}},  {'@', {PLAYER, 0x1F}}, {'t', {TORCH, 0x06}},
    {'p', {PASSAGE, 0x1F}},
    {'e', {EMPTY, 0x4F}},  {'A', {BLUETEXT, 'A'}}, {'c', {CUSTOMTEXT, 'c'}},
    {'x', {200, 0x0C}},  // an id past the table
};

// No expected look equals this cell, so finding it means that nothing was drawn there.
constexpr Cell kUntouched{'.', 0x99};

// Column and row count from 0, while board cells count from 1; Shown below does the shift.
Cell ScreenAt(int column, int row) { return ScreenCells().Cells[row * kScreenColumns + column]; }
// The screen cell of board cell (x, y).
Cell Shown(int x, int y) { return ScreenAt(x - 1, y - 1); }

class DrawTest : public ::testing::Test {
 protected:
  // Tests below overwrite the SOLID and DARKNESS rows of the element table and the torch settings,
  // so later tests depend on this reset.
  void SetUp() override {
    ResetEngine();
    // The expected attributes are those of the colour writer; one test switches to the monochrome
    // one.
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
    ScreenCells().Cells.fill(kUntouched);
    ResetWorldSettings();
    TheWorld.Info.TorchTicks = 0;
  }
};

TEST_F(DrawTest, CellLooksFollowTheElementTable) {
  LoadBoardArt({"#eAcx"}, kLegend);
  const struct { int x; Cell want; const char* what; } cases[] = {
      {1, {219, 0x0E}, "plain element: table glyph in the cell's colour"},
      {2, {' ', 0x0F}, "EMPTY: a space in 0Fh whatever the colour byte"},
      {3, {'A', 0x1F}, "text: colour byte as character, table colour as attribute"},
      {4, {'c', 0x00}, "custom text is black on black by default"},
      {5, {'?', 0x0C}, "an id past the table"},
      {6, {' ', 0x0F}, "empty cell past the art"},
  };
  for (const auto& c : cases) {
    DrawTile(static_cast<std::int16_t>(c.x), 1);
    EXPECT_EQ(Shown(c.x, 1), c.want) << c.what;
  }
}

// Sets only the glyph, so the cell keeps the colour of its tile.
void DrawLetterK(int, int, std::uint8_t& glyph) { glyph = 'K'; }
// Like the player's: sets the cell's colour while drawing.
void DrawRecolouring(int x, int y, std::uint8_t& glyph) {
  // The tile changes during the draw. The attribute has to be read after the procedure returns, or
  // cell (2, 1) would show the old 0Eh instead of 2Ah.
  glyph = '!';
  TheWorld.Board.Tiles[x][y].Colour = 0x2A;
}

TEST_F(DrawTest, DrawProcedureDecidesTheGlyphOnlyWhenFlagged) {
  LoadBoardArt({"##"}, kLegend);
  // The procedure is installed while hasDrawProc is still false, which separates the effect of the
  // flag from that of the pointer.
  ElementDefs[SOLID].drawProc = DrawLetterK;
  DrawTile(1, 1);
  EXPECT_EQ(Shown(1, 1), (Cell{219, 0x0E})) << "hasDrawProc false: the procedure is not used";

  ElementDefs[SOLID].hasDrawProc = true;
  DrawTile(1, 1);
  EXPECT_EQ(Shown(1, 1), (Cell{'K', 0x0E}));

  ElementDefs[SOLID].drawProc = DrawRecolouring;
  DrawTile(2, 1);
  EXPECT_EQ(Shown(2, 1), (Cell{'!', 0x2A})) << "the colour set by the procedure is drawn";
}

TEST_F(DrawTest, DarkBoardWithoutTorchShowsOnlyVisibleInDarkElements) {
  LoadBoardArt({"#t#",
                "epA"},
               kLegend);
  TheWorld.Board.Info.IsDark = 1;
  const Cell dark{176, 0x07};
  // Only the torch and the passage show through. The text cell at (3, 2) and the empty cell far
  // outside the art are dark like the walls.
  const struct { int x, y; Cell want; } cases[] = {
      {1, 1, dark}, {2, 1, {157, 0x06}}, {3, 1, dark},
      {1, 2, dark}, {2, 2, {240, 0x1F}},   {3, 2, dark}, {40, 20, dark},
  };
  for (const auto& c : cases) {
    DrawTile(static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y));
    EXPECT_EQ(Shown(c.x, c.y), c.want) << c.x << "," << c.y;
  }
  // The DARKNESS row is read at draw time, so a customised look is used.
  ElementDefs[DARKNESS].glyph = 'd';
  ElementDefs[DARKNESS].colour = 0x08;
  DrawTile(1, 1);
  EXPECT_EQ(Shown(1, 1), (Cell{'d', 0x08}));
}

// The lit cells of an otherwise empty dark board, player at (30, 13).
std::set<std::pair<int, int>> LitCells() {
  // Redraws everything first, so each call reflects the torch and settings of that moment. A cell
  // counts as lit when its glyph is not 176, which works because neither the player nor an empty
  // cell uses that glyph.
  DrawAllTiles();
  std::set<std::pair<int, int>> lit;
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) {
      if (Shown(x, y).Char != 176) lit.insert({x, y});
    }
  }
  return lit;
}

void LoadDarkBoardWithPlayerAt30x13() {
  // Twelve empty rows put the player's line on row 13, and 29 blanks put the player in column 30.
  std::vector<std::string_view> art(12, "");
  art.push_back("                             @");
  LoadBoardArt(art, kLegend);
  TheWorld.Board.Info.IsDark = 1;
  // A failed ASSERT leaves only this helper, not the test that called it, so the test would go on
  // with the wrong board.
  ASSERT_EQ(TheWorld.Board.Stats[0].X, 30);
  ASSERT_EQ(TheWorld.Board.Stats[0].Y, 13);
}

TEST_F(DrawTest, TorchLightsAnEllipseTwiceAsWideAsHigh) {
  LoadDarkBoardWithPlayerAt30x13();
  EXPECT_EQ(LitCells(), (std::set<std::pair<int, int>>{{30, 13}}));

  // One tick left is enough for the full light.
  TheWorld.Info.TorchTicks = 1;
  const std::set<std::pair<int, int>> lit = LitCells();
  // A cell is lit while dx^2 + 2 dy^2 is below 50. Seven columns away gives 49 and is lit; five
  // rows away gives exactly 50 and is dark.
  const struct { int x, y; bool lit; } cases[] = {
      {23, 13, true},  {37, 13, true},  {22, 13, false}, {38, 13, false},  // 7 each side
      {30, 9, true},   {30, 17, true},  {30, 8, false},  {30, 18, false},  // 4 up and down
      {35, 11, true},  {36, 10, false}, {25, 16, true},  {24, 16, false},  // 25+8, 36+18, 25+18, 36+18
  };
  for (const auto& c : cases) EXPECT_EQ(lit.count({c.x, c.y}) == 1, c.lit) << c.x << "," << c.y;
  // Row 13 has 15 lit cells. The rows one to four away have 13, 13, 11 and 9, each found both
  // above and below.
  EXPECT_EQ(lit.size(), 107u);  // 15 + 2 * (13 + 13 + 11 + 9)
}

TEST_F(DrawTest, TorchShapeFollowsTheWorldSettings) {
  LoadDarkBoardWithPlayerAt30x13();
  TheWorld.Info.TorchTicks = 1;
  WorldSettings[kTorchRatioX] = 2;
  WorldSettings[kTorchRatioY] = 1;
  WorldSettings[kTorchSize] = 9;  // 2 dx^2 + dy^2 < 9
  // The limit is strict: at dx = 2, dy = 1 the sum is 8 + 1 = 9 and the cell stays dark, while dx
  // = 2 on the player's row gives 8 and is lit.
  EXPECT_EQ(LitCells(), (std::set<std::pair<int, int>>{
                            {29, 11}, {30, 11}, {31, 11}, {29, 12}, {30, 12}, {31, 12},
                            {28, 13}, {29, 13}, {30, 13}, {31, 13}, {32, 13},
                            {29, 14}, {30, 14}, {31, 14}, {29, 15}, {30, 15}, {31, 15}}));
  // Ratios so large that 16-bit sums would wrap (2^2 * 20000 = 80000) light
  // no far-off cells.
  WorldSettings[kTorchRatioX] = 20000;
  WorldSettings[kTorchRatioY] = 20000;
  // A direct neighbour gives 20000 and is lit, a diagonal one gives 40000 and is not. Wrapped to
  // 16 bits, the 80000 of a cell two away would become 14464 and fall below the limit.
  WorldSettings[kTorchSize] = 30000;
  EXPECT_EQ(LitCells(),
            (std::set<std::pair<int, int>>{{30, 12}, {29, 13}, {30, 13}, {31, 13}, {30, 14}}));
}

TEST_F(DrawTest, BoardMessageHidesTheCellsItCoversOnTheBottomRow) {
  // The division rounds down: "Ouch!" starts at column 55 / 2 = 27, board x 28, and its 7 cells
  // end at 34. The long text has 58 letters, so its 60 cells from x 2 would reach 61 and the
  // trailing blank is cut off at the edge. For the empty message last is below first, so no cell
  // is hidden.
  const struct { const char* message; int first, last; } cases[] = {
      // " " + message + " " from column (60 - length) / 2: board x one more.
      {"0123456789", 26, 37},
      {"012345678", 26, 36},
      {"Ouch!", 28, 34},
      {"0123456789012345678901234567890123456789012345678901234567", 2, 60},
      {"", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    LoadBoardArt({}, kLegend);
    TheWorld.Board.Info.Message = c.message;
    ScreenCells().Cells.fill(kUntouched);
    DrawBoardRow(25);
    DrawBoardRow(24);
    for (int x = 1; x <= kBoardWidth; ++x) {
      const bool hidden = x >= c.first && x <= c.last;
      // Hidden means skipped: the row draw leaves these cells as they were and does not write the
      // message itself.
      EXPECT_EQ(Shown(x, 25) == kUntouched, hidden) << "x " << x;
      EXPECT_EQ(Shown(x, 24), (Cell{' ', 0x0F})) << "row 24 is never hidden, x " << x;
    }
  }
}

// What FlashMessage wrote on the bottom row survives a redraw of that row
// (as while paused after a hit), its last letter and trailing blank included.
TEST_F(DrawTest, RedrawingTheBottomRowKeepsEveryCellOfAFlashedMessage) {
  for (const char* text : {"!", "Ouch!", "0123456789", "A message of some length, even"}) {
    SCOPED_TRACE(text);
    LoadBoardArt({}, kLegend);
    ScreenCells().Cells.fill(kUntouched);
    FlashMessage(200, text);
    // A copy of the row as FlashMessage left it, taken before the redraw, to compare against
    // afterwards.
    std::vector<Cell> written;
    for (int x = 1; x <= kBoardWidth; ++x) written.push_back(Shown(x, 25));
    DrawBoardRow(25);
    const int length = static_cast<int>(std::string_view(text).size());
    // Same rounding as the message itself: length 5 gives 55 / 2 + 1 = 28, and the last covered
    // cell is 28 + 5 + 1 = 34.
    const int first = (kBoardWidth - length) / 2 + 1;  // the leading blank
    for (int x = 1; x <= kBoardWidth; ++x) {
      if (x >= first && x <= first + length + 1) {
        EXPECT_EQ(Shown(x, 25), written[static_cast<std::size_t>(x - 1)]) << "x " << x;
      } else {
        EXPECT_EQ(Shown(x, 25), (Cell{' ', 0x0F})) << "x " << x;
      }
    }
  }
}

TEST_F(DrawTest, CellsOffThePlayfieldAreNotDrawn) {
  LoadBoardArt({}, kLegend);
  // Unchecked, (61, 5) would land in screen column 60, the first one of the sidebar.
  for (auto [x, y] : {std::pair{0, 0}, {61, 5}, {5, 26}, {-3, 4}, {70, 30}}) {
    DrawTile(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  }
  for (const Cell& cell : ScreenCells().Cells) EXPECT_EQ(cell, kUntouched);
}

TEST_F(DrawTest, DissolveWalkStartsAsKnownAndVisitsEveryBoardCellOnce) {
  std::uint16_t state = kDissolveStart;
  std::int16_t column = 0, row = 0;
  std::vector<std::pair<int, int>> on_board;
  int steps = 0;
  bool done = false;
  // The step limit ends the test if the walk never reports its last cell.
  while (!done && steps < 5000) {
    done = NextDissolveCell(state, column, row);
    ++steps;
    ASSERT_GE(column, 0);
    ASSERT_GE(row, 0);
    // The walk also yields positions outside the board, which its caller has to skip: 2047 steps
    // for 60 * 25 = 1500 cells.
    if (column < 60 && row < 25) on_board.push_back({column, row});
  }
  EXPECT_EQ(steps, 2047);
  ASSERT_GE(on_board.size(), 4u);
  EXPECT_EQ(std::vector(on_board.begin(), on_board.begin() + 4),
            (std::vector<std::pair<int, int>>{{20, 0}, {36, 14}, {8, 13}, {49, 13}}));
  EXPECT_EQ(on_board.size(), 1500u);
  // 1500 entries and 1500 different ones together prove that no cell is missed or repeated.
  EXPECT_EQ(std::set(on_board.begin(), on_board.end()).size(), 1500u);
}

TEST_F(DrawTest, TransitionFillCoversExactlyTheBoardArea) {
  TransitionFill(219, 0x05);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell want = column < 60 ? Cell{219, 0x05} : kUntouched;
      ASSERT_EQ(ScreenAt(column, row), want) << column << "," << row;
    }
  }
}

// Kept outside the draw procedure's arguments, which have no room for a counter; it must be zeroed
// before each count.
int draw_calls = 0;
void CountingDraw(int, int, std::uint8_t& glyph) {
  ++draw_calls;
  glyph = '*';
}

TEST_F(DrawTest, DrawAllTilesDrawsTheFrameTwiceAndEveryCellOnceMore) {
  LoadBoardArt({}, kLegend);
  for (int x = 1; x <= kBoardWidth; ++x) {
    for (int y = 1; y <= kBoardHeight; ++y) TheWorld.Board.Tiles[x][y] = Tile{SOLID, 0x0E};
  }
  ElementDefs[SOLID].hasDrawProc = true;
  ElementDefs[SOLID].drawProc = CountingDraw;
  draw_calls = 0;
  DrawBoardFrame();
  // Two rows of 60 and two columns of 25 make 170, so the four corners are drawn twice.
  EXPECT_EQ(draw_calls, 170);
  draw_calls = 0;
  DrawAllTiles();
  EXPECT_EQ(draw_calls, 1500 + 170);
}

TEST_F(DrawTest, EnterBoardTransitionEndsWithTheBoardShown) {
  LoadBoardArt({"#@",
                "At"},
               kLegend);
  EnterBoardTransition();
  EXPECT_EQ(Shown(1, 1), (Cell{219, 0x0E}));
  EXPECT_EQ(Shown(2, 2), (Cell{157, 0x06}));
  EXPECT_EQ(Shown(1, 2), (Cell{'A', 0x1F}));
  // The last board cell shows its own look, so nothing of the transition remains there.
  EXPECT_EQ(Shown(60, 25), (Cell{' ', 0x0F}));
  EXPECT_EQ(ScreenAt(60, 0), kUntouched) << "the sidebar is left alone";
}

// A stat's move draws its two cells inline: on a busy board, lit, dark,
// dark with a torch and with a message on the bottom row, the screen after
// every move of a long walk (stats running onto each other, onto text and
// walls, along the bottom row) is the screen a whole redraw gives.
TEST_F(DrawTest, MovesDrawWhatAWholeRedrawShows) {
  const testing::ArtLegend legend = {
      {'@', {PLAYER, 0x1F}}, {'L', {LION, 0x0C}},    {'O', {OBJECT, 0x0B}},
      {'#', {SOLID, 0x0E}},  {'f', {FAKE, 0x2F}},    {'A', {BLUETEXT, 'A'}},
      {'t', {TORCH, 0x06}},  {'g', {GEM, 0x0D}},     {'e', {EMPTY, 0x4F}},
  };
  const std::vector<std::string_view> art = {
      "#########", "#@ LfA O#", "#gOt  Le#", "#L AAfgO#", "#########",
  };
  struct Variant {
    const char* what;
    int dark, torch;
    const char* message;
    ScreenWriterKind writer = ScreenWriterKind::kColourDirect;
  };
  const Variant variants[] = {
      {"lit", 0, 0, ""}, {"dark", 1, 0, ""}, {"dark with a torch", 1, 40, ""}, {"a message over the bottom row", 0, 0, "A message as long as the bottom row holds, or nearly so ..."},
      {"the monochrome writer", 0, 0, "", ScreenWriterKind::kMonoDirect},
  };
  // The sixth move goes 24 rows down. With the wrap at 25 rows that is one row up, except from row
  // 1, where it lands on the bottom row.
  static constexpr int kDx[] = {1, 0, -1, 0, 1, 1};
  static constexpr int kDy[] = {0, 1, 0, -1, 1, 24};
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    ScreenSelectWriter(v.writer);
    const int stats = LoadBoardArt(art, legend);
    Board& board = TheWorld.Board;
    // Each stat gets its own P1, so that a look taken from it would show which stat was drawn.
    for (int i = 1; i < stats; ++i) board.Stats[static_cast<std::size_t>(i)].P1 = static_cast<std::uint8_t>('a' + i);
    board.Info.IsDark = static_cast<std::uint8_t>(v.dark);
    board.Info.Message = v.message;
    TheWorld.Info.TorchTicks = static_cast<std::int16_t>(v.torch);
    ScreenCells().Cells.fill(kUntouched);
    DrawAllTiles();
    for (int step = 0; step < 120; ++step) {
      const int index = step % stats;
      const Stat& stat = board.Stats[static_cast<std::size_t>(index)];
      // The target is worked out before the move, because stat refers to the entry that MoveStat
      // changes.
      const int x = stat.X + kDx[step % 6];
      const int y = (stat.Y + kDy[step % 6] - 1) % kBoardHeight + 1;
      MoveStat(index, x, y);
      // Keeps the screen as the move left it, then redraws from the marker look. The full redraw
      // stays as the start of the next step, so one wrong cell cannot carry over. Cells under a
      // message keep the marker in both screens.
      const auto moved = ScreenCells().Cells;
      ScreenCells().Cells.fill(kUntouched);
      DrawAllTiles();
      ASSERT_EQ(moved, ScreenCells().Cells) << "step " << step << ": stat " << index << " to (" << x << ", " << y << ")";
    }
  }
}

// A drawing put off until the next write runs before a move draws its cells,
// so the move's two cells show over it.
TEST_F(DrawTest, AMoveDrawsItsCellsAfterADeferredDrawing) {
  LoadBoardArt({"@ L"}, {{'@', {PLAYER, 0x1F}}, {'L', {LION, 0x0C}}});
  DrawAllTiles();
  // The deferred drawing wipes the whole screen. Had it run after the move's own cells, the lion
  // would be gone.
  ScreenDefer([] { ScreenCells().Cells.fill(kUntouched); });
  MoveStat(1, 2, 1);
  const ScreenFrame& frame = ScreenCells();
  EXPECT_EQ(Shown(2, 1), (Cell{ElementDefs[LION].glyph, 0x0C}));
  EXPECT_EQ(Shown(3, 1), (Cell{' ', 0x0F}));
  // The player's cell stays wiped, which shows that the move redrew only the lion's old and new
  // cells.
  EXPECT_EQ(Shown(1, 1), kUntouched);
  EXPECT_EQ(frame.Cells[kScreenCellCount - 1], kUntouched);
}

}  // namespace
}  // namespace yrk
