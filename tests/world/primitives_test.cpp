// Stat bookkeeping and tile putting: AddStat, RemoveStat, ReleaseScript,
// StatAt, MoveStat, PutTile.
#include "board/primitives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "elements/element_table.h"
#include "primitives_fixture.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"

namespace yrk {
namespace {

using testing::LoadBoardArt;

// Checks the stat list and the tile writers on small boards drawn as text, working through the
// globals TheWorld, ElementDefs, WorldSettings and Play. LoadBoardArt turns rows into tiles and
// stats with the legend below; a test then adjusts the globals, calls the operation, and reads the
// tile back with At, the drawn cell with Shown and the list with StatNo. Stat 0 is the player, so
// creatures in a row of art count from 1, left to right. StatCount is the index of the last stat,
// not the number of stats, and a removal shifts the later stats down by one.
const testing::ArtLegend kLegend = {
    {'@', {PLAYER, 0x1F}},   {'L', {LION, 0x0C}},   {'f', {FAKE, 0x1F}},
    {'g', {FAKE, 0x2F}},     {'b', {FAKE, 0x9F}},   {'e', {EMPTY, 0x1F}},
    {'#', {SOLID, 0x0E}},    {'T', {BLUETEXT, 'A'}}, {'H', {HEAD, 0x0E}},
    {'S', {SEGMENT, 0x0E}},  {'O', {OBJECT, 0x0F}}, {'~', {WATER, 0x9F}},
};

// A block of heap text for a stat, as the board loader would give it.
ScriptText NewScript(const std::string& text) { return ScriptText::Copy(text); }

// Takes the length from ScriptLen and not from the block, so a test that gives a stat a script
// must set both. A stat without a script reads as an empty string.
std::string TextOf(const Stat& stat) {
  return stat.Script == nullptr ? ""
                                : std::string(stat.Script.get(), static_cast<std::size_t>(stat.ScriptLen));
}

using PrimitivesTest = testing::PrimitivesTest;

TEST_F(PrimitivesTest, AddStatTakesElementDefaultsOnlyForTheMarkerTemplate) {
  LoadBoardArt({"  f"}, kLegend);
  Stat marked = DefaultStatTemplate();
  Stat own = DefaultStatTemplate();
  // The template's cycle must lose to the argument of AddStat: the second stat ends with 5, not 3.
  own.Cycle = 3;
  own.P1 = 7;
  own.P2 = 8;
  own.P3 = 9;
  // These differ from the template's 7 and 8, so P1 and P2 show which source filled them: the
  // untouched template takes 4 and 5 from the table, the edited one keeps its own values.
  ElementDefs[LION].param1 = 4;
  ElementDefs[LION].param2 = 5;

  AddStat(1, 1, LION, 0x0C, 2, marked);
  AddStat(3, 1, LION, 0x0C, 5, own);

  ASSERT_EQ(TheWorld.Board.StatCount, 2);
  const Stat& a = StatNo(1);
  EXPECT_EQ((std::vector<int>{a.X, a.Y, a.Cycle, a.P1, a.P2, a.P3}), (std::vector<int>{1, 1, 2, 4, 5, 0}));
  const Stat& b = StatNo(2);
  EXPECT_EQ((std::vector<int>{b.X, b.Y, b.Cycle, b.P1, b.P2, b.P3}), (std::vector<int>{3, 1, 5, 7, 8, 9}));
  EXPECT_EQ(b.UnderTile, (Tile{FAKE, 0x1F})) << "the covered tile is kept";
  EXPECT_EQ(At(3, 1), (Tile{LION, 0x0C}));
  EXPECT_EQ(Shown(3, 1).Attr, 0x0C) << "the new cell is drawn";
}

TEST_F(PrimitivesTest, AddStatCopiesTheTemplateScriptIntoItsOwnBlock) {
  LoadBoardArt({}, kLegend);
  Stat templ = DefaultStatTemplate();
  const std::string text = "@thing\r#end\r";
  templ.Script = NewScript(text);
  templ.ScriptLen = static_cast<std::int16_t>(text.size());
  // Starts away from 0 so that the reset in the new stat can be seen; a copied position would
  // leave 5.
  templ.ScriptPos = 5;

  AddStat(2, 2, OBJECT, 0x0F, 1, templ);

  const Stat& added = StatNo(1);
  // Scripts compare by the text they hold on to, not by its bytes, so equal contents in a separate
  // block still count as different.
  EXPECT_NE(added.Script, templ.Script);
  EXPECT_EQ(TextOf(added), text);
  EXPECT_EQ(added.ScriptPos, 0);
}

TEST_F(PrimitivesTest, AddStatRefusesOnceTheListReachesTheLimit) {
  // The setting and the StatCount it should lead to. With a setting of 0 the list stays at the
  // player alone.
  struct Case {
    int max_stats;
    int last_index;
  };
  // Above 255 the list's own size is the limit.
  for (const Case c : {Case{3, 3}, Case{0, 0}, Case{400, 255}}) {
    LoadBoardArt({}, kLegend);
    WorldSettings[kMaxStatsSetting] = static_cast<std::int16_t>(c.max_stats);
    // 300 attempts exceed even the largest limit of 255. The columns run 1 to 60 and the rows 2 to
    // 6, so no cell is used twice and a refusal can come from the limit alone.
    for (int i = 0; i < 300; ++i) AddStat(1 + i % 60, 2 + i / 60, LION, 0x0C, 2, DefaultStatTemplate());
    EXPECT_EQ(TheWorld.Board.StatCount, c.last_index) << "OTHER.MAXSTATS " << c.max_stats;
  }
}

// Runs one tick of the play loop over the board's stats, calling act for
// each; returns the x of every stat ticked, in order.
std::vector<int> TickAll(const std::function<void(int index, int x)>& act) {
  std::vector<int> ticked;
  // The counter has to be Play.CurrentStatTicked itself, because RemoveStat lowers it when a stat
  // at or below it goes. When stat 4 removes stat 2, the counter drops to 3, the increment brings
  // it back to 4, and that slot now holds the former stat 5. A local counter would skip it.
  // StatCount is read again on each pass, since the list may have shrunk.
  for (Play.CurrentStatTicked = 0; Play.CurrentStatTicked <= TheWorld.Board.StatCount;
       ++Play.CurrentStatTicked) {
    const int index = Play.CurrentStatTicked;
    // Read before act runs: after a removal the same slot may hold another stat.
    const int x = TheWorld.Board.Stats[index].X;
    ticked.push_back(x);
    act(index, x);
  }
  return ticked;
}

// Stats are told apart by their x, which stays with them while their indices shift. A removal at
// or before the ticked stat must pull the loop back by one; a removal after it must not.
TEST_F(PrimitivesTest, RemovalDuringTheLoopTicksEveryRemainingStatOnce) {
  // Stats 0..5 stand at x 1..6.
  const std::vector<std::string_view> art = {"@LLLLL"};
  struct Case {
    const char* what;
    int actor_x;
    int victim_x;  // 0: the actor itself
    std::vector<int> ticked;
  };
  // In the first case the stat at x 4 is index 3. Its removal puts x 5 into slot 3 and sets the
  // counter to 2, so the next pass ticks slot 3 again with its new stat.
  const Case cases[] = {
      {"a stat removes itself", 4, 0, {1, 2, 3, 4, 5, 6}},
      {"stat 4 removes stat 2: the loop goes on with the stat that was 5", 5, 3, {1, 2, 3, 4, 5, 6}},
      {"a stat removes a later one, which is not ticked", 3, 5, {1, 2, 3, 4, 6}},
      {"the last stat removes itself", 6, 0, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    LoadBoardArt(art, kLegend);
    const auto ticked = TickAll([&](int index, int x) {
      if (x != c.actor_x) return;
      // The victim is looked up by its cell at the moment of removal, so the table does not depend
      // on indices.
      RemoveStat(c.victim_x == 0 ? index : StatAt(c.victim_x, 1));
    });
    EXPECT_EQ(ticked, c.ticked) << c.what;
    // Six stats have the last index 5, and one removal leaves 4.
    EXPECT_EQ(TheWorld.Board.StatCount, 4) << c.what;
  }
}

TEST_F(PrimitivesTest, RemoveStatRestoresTheCellAndClosesTheGap) {
  LoadBoardArt({"@LLL"}, kLegend);
  // Set by hand to something other than the empty floor, so the restored cell can only have come
  // from UnderTile.
  StatNo(2).UnderTile = Tile{WATER, 0x9F};
  // A mark on the last stat: finding 42 in slot 2 afterwards shows that the record moved down with
  // its fields.
  StatNo(3).P1 = 42;

  RemoveStat(2);

  EXPECT_EQ(At(3, 1), (Tile{WATER, 0x9F}));
  EXPECT_EQ(Shown(3, 1).Char, ElementDefs[WATER].glyph);
  ASSERT_EQ(TheWorld.Board.StatCount, 2);
  EXPECT_EQ(StatNo(2).X, 4);
  EXPECT_EQ(StatNo(2).P1, 42);
  EXPECT_EQ(StatAt(3, 1), -1);
}

TEST_F(PrimitivesTest, RemoveStatLeavesThePlayerAndUnknownIndicesAlone) {
  LoadBoardArt({"@L"}, kLegend);
  // 0 is the player, -1 lies below the list, 2 is the first index past StatCount, and 300 lies
  // beyond the list's own size.
  for (int index : {0, -1, 2, 300}) RemoveStat(index);
  EXPECT_EQ(TheWorld.Board.StatCount, 1);
  EXPECT_EQ(At(1, 1).Element, PLAYER);
}

TEST_F(PrimitivesTest, ChainLinksFollowTheShiftOnlyForHeadsAndSegments) {
  // Stats: 1 head, 2 and 3 segments, 4 an object whose counters hold the same numbers.
  LoadBoardArt({"HSSO"}, kLegend);
  // Follower and Leader hold stat indices, so a removal has to renumber them, and a link to the
  // removed stat becomes -1.
  StatNo(1).Follower = 2;
  StatNo(2).Leader = 1;
  StatNo(2).Follower = 3;
  StatNo(3).Leader = 2;
  // The object carries the numbers that would change if they were read as links: 2 would become
  // -1, and 3 would become 2.
  StatNo(4).Leader = 2;
  StatNo(4).Follower = 3;

  RemoveStat(2);

  EXPECT_EQ(StatNo(1).Follower, -1) << "the head's follower was the removed stat";
  EXPECT_EQ(StatNo(2).X, 3);
  EXPECT_EQ(StatNo(2).Leader, -1) << "the segment's leader was the removed stat";
  EXPECT_EQ(StatNo(3).X, 4);
  EXPECT_EQ(StatNo(3).Leader, 2) << "an object's counters are not links";
  EXPECT_EQ(StatNo(3).Follower, 3);
}

// Nothing links to the removed stat here, so no link is cut. Each one drops by one with its
// target: 3, 2, 4, 3 become 2, 1, 3, 2.
TEST_F(PrimitivesTest, ChainLinksAboveTheRemovedStatMoveDown) {
  LoadBoardArt({"LHSS"}, kLegend);
  StatNo(2).Follower = 3;
  StatNo(3).Leader = 2;
  StatNo(3).Follower = 4;
  StatNo(4).Leader = 3;

  RemoveStat(1);

  EXPECT_EQ(StatNo(1).Follower, 2);
  EXPECT_EQ(StatNo(2).Leader, 1);
  EXPECT_EQ(StatNo(2).Follower, 3);
  EXPECT_EQ(StatNo(3).Leader, 2);
}

TEST_F(PrimitivesTest, SharedScriptOutlivesEachSharerButTheLast) {
  LoadBoardArt({"@OOO"}, kLegend);
  const std::string shared = "@shared\r#end\r";
  // Stat 1 gets a new text and stat 2 becomes a second holder of it. The length is a field of the
  // stat and must be set for both.
  for (int i : {1, 2}) {
    StatNo(i).Script = i == 1 ? NewScript(shared) : StatNo(1).Script;  // bound: one text
    StatNo(i).ScriptLen = static_cast<std::int16_t>(shared.size());
  }
  StatNo(3).Script = NewScript("@own\r");
  StatNo(3).ScriptLen = 5;

  ReleaseScript(1);
  EXPECT_EQ(TextOf(StatNo(1)), shared) << "another stat uses the block";

  // The second sharer moves into slot 1 and the stat with its own text into slot 2, which is why
  // the checks below read those indices.
  RemoveStat(1);
  // The sanitizer reports a read of a released block here.
  EXPECT_EQ(TextOf(StatNo(1)), shared);
  EXPECT_EQ(TextOf(StatNo(2)), "@own\r");

  // The last sharer releases the block (the leak checker reports it otherwise).
  RemoveStat(1);
  // Slot 1 once more: the removal before this moved the last stat down into it.
  RemoveStat(1);
  EXPECT_EQ(TheWorld.Board.StatCount, 0);
}

TEST_F(PrimitivesTest, StatAtFindsTheLowestIndexOnTheCell) {
  LoadBoardArt({"@LL"}, kLegend);
  // Only the stat's coordinate changes, while the lion tile stays at (3, 1). The search goes by
  // the stats' positions, so that cell then gives -1.
  StatNo(2).X = 2;  // stats 1 and 2 on one cell
  EXPECT_EQ(StatAt(2, 1), 1);
  EXPECT_EQ(StatAt(1, 1), 0);
  EXPECT_EQ(StatAt(3, 1), -1);
  EXPECT_EQ(StatAt(0, 0), -1) << "stats past StatCount are not searched";
}

// The search goes sixteen stats a round, then eight, four and one: every count
// (rounds and the rest), a match in every place of a round, cells shared by
// several stats, and positions no byte can hold, against the plain scan.
TEST_F(PrimitivesTest, StatAtMatchesAPlainScanForEveryCount) {
  LoadBoardArt({"@"}, kLegend);
  Board& board = TheWorld.Board;
  // Counts 0 to 39 search 1 to 40 stats, and 40 takes two rounds of sixteen and one of eight.
  constexpr int kPlaced = 40;
  for (int i = 0; i < kPlaced; ++i) {
    // Seven stats to a row, so stat 39 stands at (5, 6), and each starts on a cell of its own.
    board.Stats[static_cast<std::size_t>(i)].X = static_cast<std::uint8_t>(1 + i % 7);
    board.Stats[static_cast<std::size_t>(i)].Y = static_cast<std::uint8_t>(1 + i / 7);
  }
  // Shared cells: the later stat of each pair is never the answer.
  for (auto [later, earlier] : {std::pair{37, 33}, std::pair{26, 20}, std::pair{9, 3}, std::pair{15, 14}}) {
    // Stat 37 moves from (3, 6) to stat 33's cell (6, 5). Its old cell is left without a stat,
    // which adds a miss inside the occupied area.
    board.Stats[static_cast<std::size_t>(later)].X = board.Stats[static_cast<std::size_t>(earlier)].X;
    board.Stats[static_cast<std::size_t>(later)].Y = board.Stats[static_cast<std::size_t>(earlier)].Y;
  }
  board.Stats[kPlaced].X = 0;  // stale stats past the count sit on (0, 0)
  board.Stats[kPlaced].Y = 0;
  // Compares the stored bytes as ints, so -1 or 257 matches nothing. The search under test must
  // agree, although 257 cut to a byte would be 1.
  auto plain = [&board](int x, int y) {
    for (int i = 0; i <= board.StatCount; ++i) {
      if (board.Stats[static_cast<std::size_t>(i)].X == x && board.Stats[static_cast<std::size_t>(i)].Y == y) return i;
    }
    return -1;
  };
  for (int count = 0; count < kPlaced; ++count) {
    // Slots past the count still hold the coordinates placed above, so a search that runs too far
    // finds a stat where the plain scan gives -1.
    board.StatCount = static_cast<std::int16_t>(count);
    for (int x : {-256, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 255, 256, 257, 513}) {
      for (int y : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 256, 257}) {
        ASSERT_EQ(StatAt(x, y), plain(x, y)) << "count " << count << " at (" << x << ", " << y << ")";
      }
    }
  }
}

// One move of a stat onto its right-hand neighbour; want is the colour of the target cell
// afterwards.
struct MoveCase {
  const char* what;
  const char* art;  // the mover at (1, 1), the target at (2, 1)
  int blinking;
  std::uint8_t mover_table_colour;  // 0: the default
  std::uint8_t want;
};

// The mover keeps its foreground and takes the background of the covered tile: 0x0C onto 0x1F
// gives 0x1C. For text the tile's colour byte holds the letter, here 'A' or 0x41, so using it
// would give 0x4C; the table's background gives 0x1C.
TEST_F(PrimitivesTest, MovedThingsTakeTheBackgroundOfWhatTheyCover) {
  const MoveCase cases[] = {
      {"onto a coloured floor: its background", "Lf", 0, 0, 0x1C},
      {"onto EMPTY: no background, whatever its colour byte", "Le", 0, 0, 0x0C},
      {"the player keeps its colour", "@g", 0, 0, 0x1F},
      {"the blink bit is dropped without blinking", "Lb", 0, 0, 0x1C},
      {"and kept with blinking", "Lb", 1, 0, 0x9C},
      {"onto text: the text element's table background", "LT", 0, 0, 0x1C},
      {"an element with its own background keeps its colour", "Lf", 0, 0x4C, 0x0C},
  };
  for (const MoveCase& c : cases) {
    LoadBoardArt({c.art}, kLegend);
    WorldSettings[kThemeBlinking] = static_cast<std::int16_t>(c.blinking);
    // Changed after loading, so the tile on the board still has 0x0C from the legend and the table
    // background alone decides the case.
    if (c.mover_table_colour != 0) ElementDefs[LION].colour = c.mover_table_colour;
    const int mover = c.art[0] == '@' ? 0 : 1;
    // A copy taken before the move, which overwrites this cell.
    const Tile target = At(2, 1);

    MoveStat(mover, 2, 1);

    EXPECT_EQ(At(2, 1).Element, mover == 0 ? PLAYER : LION) << c.what;
    EXPECT_EQ(At(2, 1).Colour, c.want) << c.what;
    EXPECT_EQ(StatNo(mover).UnderTile, target) << c.what;
    EXPECT_EQ(At(1, 1), (Tile{EMPTY, 0})) << c.what << ": the old cell gets what it covered";
  }
}

TEST_F(PrimitivesTest, APlayerCloneKeepsItsColourWithoutATableBackground) {
  // Stat 1 stands on a PLAYER cell: a clone, which the player's drawing
  // leaves in the colour the move gave it.
  LoadBoardArt({"Lg"}, kLegend);
  // Replaces the tile alone; the stat loaded for the lion stays and now moves a PLAYER tile. By
  // the rule for lions, 0x1E onto 0x2F would become 0x2E.
  TheWorld.Board.Tiles[1][1] = Tile{PLAYER, 0x1E};
  ElementDefs[PLAYER].colour = 0x0F;
  MoveStat(1, 2, 1);
  EXPECT_EQ(At(2, 1), (Tile{PLAYER, 0x1E}));
}

TEST_F(PrimitivesTest, MovingBackRestoresTheFloor) {
  LoadBoardArt({"Lf"}, kLegend);
  MoveStat(1, 2, 1);
  // The lion is 0x1C after the first move. Going back must put the floor's own 0x1F into the cell
  // it leaves and drop the background it had taken.
  MoveStat(1, 1, 1);
  EXPECT_EQ(At(1, 1), (Tile{LION, 0x0C}));
  EXPECT_EQ(At(2, 1), (Tile{FAKE, 0x1F}));
  EXPECT_EQ(Shown(1, 1), (Cell{ElementDefs[LION].glyph, 0x0C}));
  EXPECT_EQ(Shown(2, 1), (Cell{ElementDefs[FAKE].glyph, 0x1F}));
}

// The player's range is x 0 to 61 and y 0 to 26, one cell wider on each side than the 1 to 60 by 1
// to 25 of the others.
TEST_F(PrimitivesTest, MoveTargetsOutsideTheirAreaAreIgnored) {
  struct Case {
    int stat, x, y;
    bool moves;
  };
  // The player may enter the ring; others stay on the playfield. A move onto
  // the stat's own cell does nothing.
  const Case cases[] = {
      {0, 0, 5, true},  {0, 61, 26, true}, {0, -1, 5, false}, {0, 62, 5, false}, {0, 5, 27, false},
      {1, 0, 5, false}, {1, 60, 25, true}, {1, 61, 5, false}, {1, 5, 0, false},  {1, 2, 3, false},
  };
  for (const Case& c : cases) {
    // Two blank rows put the player at (1, 3) and the lion at (2, 3), so the last case is the
    // lion's own cell. Loading again for each case undoes the move before it.
    LoadBoardArt({"", "", "@L"}, kLegend);
    const Stat before = StatNo(c.stat);
    MoveStat(c.stat, c.x, c.y);
    const bool moved = StatNo(c.stat).X != before.X || StatNo(c.stat).Y != before.Y;
    EXPECT_EQ(moved, c.moves) << "stat " << c.stat << " to " << c.x << "," << c.y;
  }
}

TEST_F(PrimitivesTest, PlayerMovesAreRecordedInThePathMapOnThePlayfieldOnly) {
  LoadBoardArt({"@"}, kLegend);
  TheWorld.Board.Info.BoardTick = 300;
  MoveStat(0, 3, 2);
  // The map is stored row by row from cell (1, 1), and the mark is the board tick modulo 255, so
  // tick 300 leaves 45.
  EXPECT_EQ(WorkBuffers.PlayerPathMap[(2 - 1) * kBoardWidth + (3 - 1)], 300 % 255);

  LoadBoardArt({"@"}, kLegend);
  // Zeroed first, so that a mark found below comes from the move into the ring. By the formula
  // above, (0, 1) would give index -1.
  WorkBuffers.PlayerPathMap.assign(kPlayerPathMapSize, 0);
  MoveStat(0, 0, 1);
  EXPECT_EQ(StatNo(0).X, 0);
  for (std::uint8_t mark : WorkBuffers.PlayerPathMap) ASSERT_EQ(mark, 0);

  // A creature's move records nothing.
  LoadBoardArt({"L"}, kLegend);
  MoveStat(1, 2, 1);
  for (std::uint8_t mark : WorkBuffers.PlayerPathMap) ASSERT_EQ(mark, 0);
}

TEST_F(PrimitivesTest, TheTorchLightMovesWithThePlayerOnADarkBoard) {
  for (const int torch : {0, 50}) {
    LoadBoardArt({"@"}, kLegend);
    TheWorld.Board.Info.IsDark = 1;
    TheWorld.Info.TorchTicks = static_cast<std::int16_t>(torch);
    // Fills the screen with a marker cell, so that a redraw shows as a change. (40, 20) is far
    // from both cells of the move and changes only if more than those two are drawn.
    ScreenCells().Cells.fill(Cell{'.', 0x99});
    MoveStat(0, 2, 1);
    const bool far_cell_redrawn = Shown(40, 20) != Cell{'.', 0x99};
    EXPECT_EQ(far_cell_redrawn, torch != 0) << "torch ticks " << torch;
  }
}

struct ColourCase {
  std::uint8_t old_colour;
  ElementId element;
  std::uint8_t requested;
  std::uint8_t want;
  const char* what;
};

TEST_F(PrimitivesTest, PutTileColourRule) {
  // The expected colours depend on the table's own colours, so the table is set up afresh before
  // the cases.
  InitElementDefs();
  testing::ResetBoardForArt();
  // Worked through for the first door: the low 3 bits of 0x0E are 6, which becomes the background,
  // and the requested foreground stays, giving 0x6E. For the old colour 0xC0 the background is
  // 0xC, its low 3 bits are 4, and with a white foreground that gives 0x4F.
  const ColourCase cases[] = {
      {0x00, DOOR, 0x0E, 0x6E, "a door shows the requested colour as its background"},
      {0x40, DOOR, 0x00, 0x4F, "without one, the old background (low 3 bits)"},
      {0xC0, PASSAGE, 0x00, 0x4F, "the old background's blink bit is dropped for passages"},
      {0x30, PASSAGE, 0x09, 0x19, "passage: requested low 3 bits"},
      {0x00, DOOR, 0x1E, 0x1E, "a requested background wins"},
      {0x3A, SOLID, 0x00, 0x3A, "no colour anywhere: the old one"},
      {0x00, SOLID, 0x00, 0x0F, "all black: white"},
      {0x50, FOREST, 0x00, 0x20, "the table colour's background and foreground"},
      {0x50, LION, 0x0E, 0x5E, "requested foreground over the old background"},
      {0x50, LION, 0x00, 0x5C, "table foreground over the old background"},
      {0x00, EMPTY, 0x00, 0x70, "EMPTY's table colour"},
  };
  for (const ColourCase& c : cases) {
    EXPECT_EQ(PutTileColour(Tile{NORMAL, c.old_colour}, Tile{c.element, c.requested}), c.want) << c.what;
  }
}

TEST_F(PrimitivesTest, PutTileDestroysWhatWasThereAndGivesNewThingsAStat) {
  LoadBoardArt({"#L"}, kLegend);

  PutTile(1, 1, Tile{LION, 0x00});  // a lion onto a wall
  PutTile(2, 1, Tile{SOLID, 0x00});  // a wall onto a lion

  // The first call adds the new lion as stat 2 and the second removes stat 1, so the new lion ends
  // up in slot 1.
  ASSERT_EQ(TheWorld.Board.StatCount, 1);
  EXPECT_EQ(StatNo(1).X, 1);
  EXPECT_EQ(StatNo(1).P1, ElementDefs[LION].param1);
  EXPECT_EQ(StatNo(1).Cycle, ElementDefs[LION].cycle);
  EXPECT_EQ(StatNo(1).UnderTile, (Tile{EMPTY, 0x0E})) << "the wall is emptied, its colour kept";
  EXPECT_EQ(At(1, 1), (Tile{LION, 0x0C}));
  EXPECT_EQ(At(2, 1), (Tile{SOLID, 0x0C})) << "the lion's under tile gave the old colour";
  EXPECT_EQ(Shown(2, 1), (Cell{ElementDefs[SOLID].glyph, 0x0C}));
}

TEST_F(PrimitivesTest, PutTileOfTheSameElementOnlyRecolours) {
  LoadBoardArt({"L"}, kLegend);
  // A mark that would be lost if the stat were removed and added again.
  StatNo(1).P1 = 99;
  PutTile(1, 1, Tile{LION, 0x0A});
  ASSERT_EQ(TheWorld.Board.StatCount, 1);
  EXPECT_EQ(StatNo(1).P1, 99);
  EXPECT_EQ(At(1, 1), (Tile{LION, 0x0A}));
}

TEST_F(PrimitivesTest, PutTileNeverOverwritesThePlayerNorLeavesAStatlessCreature) {
  LoadBoardArt({"@"}, kLegend);
  PutTile(1, 1, Tile{SOLID, 0x0E});
  // The exact form skips the colour rule but still leaves the player's cell alone.
  PutTileExact(1, 1, Tile{SOLID, 0x0E});
  EXPECT_EQ(At(1, 1).Element, PLAYER);

  // A full list: the lion is not put without its stat.
  WorldSettings[kMaxStatsSetting] = 0;
  PutTile(3, 1, Tile{LION, 0x0C});
  EXPECT_EQ(At(3, 1), (Tile{EMPTY, 0}));
  EXPECT_EQ(TheWorld.Board.StatCount, 0);

  // Off the board and past the element table: nothing.
  PutTile(62, 1, Tile{SOLID, 0x0E});
  PutTile(-1, 30, Tile{SOLID, 0x0E});
  PutTile(4, 1, Tile{200, 0x0E});
  EXPECT_EQ(At(4, 1), (Tile{EMPTY, 0}));
}

TEST_F(PrimitivesTest, PutTileExactKeepsTheGivenColour) {
  LoadBoardArt({"e"}, kLegend);
  // PutTile would turn these into 0x6E for the door and 0x0F for the black wall.
  PutTileExact(1, 1, Tile{DOOR, 0x0E});
  PutTileExact(2, 1, Tile{SOLID, 0x00});
  EXPECT_EQ(At(1, 1), (Tile{DOOR, 0x0E}));
  EXPECT_EQ(At(2, 1), (Tile{SOLID, 0x00}));
}

}  // namespace
}  // namespace yrk
