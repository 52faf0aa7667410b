// Collecting items, keys and doors, terrain touches, scrolls and lines on
// small boards drawn as art (legend in items_fixture.h).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "elements/items.h"
#include "items_fixture.h"
#include "world/session.h"

namespace yrk {
namespace {

using testing::ItemsTest;

// Drives the player over small boards and checks what touching items, doors, terrain and scrolls
// does to the world's counters, the tiles, the message line and the sound queue. Most tests load a
// row of art, take a turn with a direction and compare; drawing tests call the draw routines and
// read the glyph. Messages and queued sounds outlast a turn, so tests clear them between steps
// where a leftover could pass for a new result. Changes to element parameters come after the board
// is loaded and before the turn or drawing that depends on them.
struct Pickup {
  const char* name;
  char item;
  // A function rather than a value, so the counter is read afresh from the world before and after
  // each turn.
  std::function<int()> counter;
  int gained_each;
  GameTextId sound;
  GameTextId hint;
};

TEST_F(ItemsTest, EachPickupAddsItsAmountPlaysItsSoundAndHintsOnlyOnce) {
  const Pickup pickups[] = {
      {"ammo", 'a', [] { return TheWorld.Info.Ammo; }, 5, GameTextId::AmmoSndTouch, GameTextId::AmmoMsgTouch},
      {"torch", 't', [] { return TheWorld.Info.Torches; }, 1, GameTextId::TorchSndTouch, GameTextId::TorchMsgTouch},
      {"gem", 'g', [] { return TheWorld.Info.Gems; }, 1, GameTextId::GemSndTouch, GameTextId::GemMsgTouch},
  };
  for (const Pickup& p : pickups) {
    SCOPED_TRACE(p.name);
    ResetHintFlags();
    QuietQueue();
    // The counters start afresh for each item, so one case cannot leak into the next.
    TheWorld.Info = WorldInfo{};
    const std::string row = std::string("@") + p.item + p.item;
    Load({row});
    const int before = p.counter();

    Turn(1, 0);
    EXPECT_EQ(p.counter(), before + p.gained_each);
    EXPECT_EQ(StatNo(0).X, 2) << "the player steps onto the collected cell";
    EXPECT_EQ(StatNo(0).UnderTile.Element, EMPTY);
    EXPECT_EQ(Message(), GameText(p.hint));
    EXPECT_EQ(QueuedPattern(), PatternOf(p.sound));

    // Without this the first hint would still be there, and its absence on the second item could
    // not be seen.
    ClearMessage();
    QuietQueue();
    Turn(1, 0);
    EXPECT_EQ(p.counter(), before + 2 * p.gained_each);
    EXPECT_EQ(StatNo(0).X, 3);
    EXPECT_EQ(Message(), "") << "the hint is shown once";
    EXPECT_EQ(QueuedPattern(), PatternOf(p.sound)) << "the sound plays every time";
  }
}

TEST_F(ItemsTest, AGemAlsoGivesHealthAndScore) {
  Load({"@g"});
  TheWorld.Info.Health = 50;
  Turn(1, 0);
  EXPECT_EQ(TheWorld.Info.Health, 51);
  EXPECT_EQ(TheWorld.Info.Score, 10);
}

TEST_F(ItemsTest, AnEnergizerSetsItsTurnsPlaysItsSongAndTellsEveryObject) {
  Load({"@e O"});
  GiveScript(1, "#end\r:energize\r");
  // A leftover of 3 tells setting from adding: adding 75 would end at 77 after the turn's count,
  // not at 74.
  TheWorld.Info.EnergizerTicks = 3;
  Turn(1, 0);
  EXPECT_EQ(TheWorld.Info.EnergizerTicks, 75 - 1) << "the player's clock already took one turn";
  EXPECT_EQ(StatNo(0).X, 2);
  EXPECT_EQ(Message(), GameText(GameTextId::EnergizerMsgTouch));
  EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::EnergizerSndSong1) + PatternOf(GameTextId::EnergizerSndSong2) +
                                 PatternOf(GameTextId::EnergizerSndSong3) + PatternOf(GameTextId::EnergizerSndSong4));
  EXPECT_EQ(StatNo(1).ScriptPos, 5) << "the object was sent to its :energize label";
}

TEST_F(ItemsTest, AReplacementThatBlocksStillLetsThePlayerOntoTheCell) {
  // The wall behind stops the player's own step after the touch.
  Load({"@a#"});
  // For ammo, param3 names the element left in the cell after collecting. The colour 0x03 is the
  // ammo's own and remains.
  ElementDefs[AMMO].param3 = SOLID;
  Turn(1, 0);
  EXPECT_EQ(TheWorld.Info.Ammo, 5);
  EXPECT_EQ(StatNo(0).X, 2);
  EXPECT_EQ(At(2, 1).Element, PLAYER);
  EXPECT_EQ(StatNo(0).UnderTile, (Tile{SOLID, 0x03})) << "only the element is replaced";
  // Stepping away puts the tile held in UnderTile back on the board, which shows that the
  // replacement was really stored.
  Turn(-1, 0);
  EXPECT_EQ(At(2, 1), (Tile{SOLID, 0x03})) << "the solid cell is left behind";
}

// --- Keys and doors -------------------------------------------------------

// The key and door messages join their parts with nothing in between; a
// world wanting a blank before the colour name puts it into its texts.
void BlankBeforeColourNames() {
  // Replaces just the four first parts of the messages; the colour name and the closing words are
  // still joined on by the game. Tests call it before the turn that builds a message.
  LoadGameTextsFromText(
      "KEY.MSG.TOUCH1=\"You now have the \"\n"
      "KEY.MSG.FAIL1=\"You already have a \"\n"
      "DOOR.MSG.TOUCH1=\"The \"\n"
      "DOOR.MSG.FAIL1=\"The \"\n");
}

// The default first parts end with a blank, so the colour name reads apart.
TEST_F(ItemsTest, TheDefaultTextsSetTheColourNameApart) {
  // The blue key is taken on the first turn and the red door refuses on the second, so both kinds
  // of message are seen in one row.
  Load({"@kR"});
  Turn(1, 0);
  EXPECT_EQ(Message(), "You now have the Blue key.");
  ClearMessage();
  Turn(1, 0);
  EXPECT_EQ(Message(), "The Red door is locked!");
}

TEST_F(ItemsTest, AKeyIsTakenOnceAndShownInTheSidebarKeyRow) {
  BlankBeforeColourNames();
  Load({"@kk"});
  Turn(1, 0);
  EXPECT_EQ(Message(), "You now have the Blue key.");
  // The key counters are indexed by colour without the bright bit: blue 9 gives 1, red 12 gives 4.
  EXPECT_EQ(TheWorld.Info.Keys[1], 1);
  EXPECT_EQ(StatNo(0).X, 2);
  EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::KeySndTouch));
  // The blue key's place in the key row: column 72 of row 12, in colour 9.
  EXPECT_EQ(ScreenAt(72, 12).Char, ElementDefs[KEY].glyph);
  EXPECT_EQ(ScreenAt(72, 12).Attr & 0x0F, 9);
  EXPECT_EQ(ScreenAt(75, 12).Char, ' ') << "no red key held";

  ClearMessage();
  Turn(1, 0);
  EXPECT_EQ(Message(), "You already have a Blue key!");
  EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::KeySndFail));
  EXPECT_EQ(TheWorld.Info.Keys[1], 1);
  EXPECT_EQ(At(3, 1).Element, KEY) << "the refused key stays";
  EXPECT_EQ(StatNo(0).X, 2);
}

TEST_F(ItemsTest, WithRoomForThreeKeysEachDoorUsesOne) {
  BlankBeforeColourNames();
  Load({"@kkkKKKK"});
  // For keys, param1 is how many of one colour can be held. In the previous test, with the
  // default, a second blue key is refused.
  ElementDefs[KEY].param1 = 3;
  // The three keys bring the player to column 4. The three doors that follow bring him to column 7
  // and use up the keys, so the fourth door at column 8 has none left to open it.
  for (int i = 0; i < 3; ++i) Turn(1, 0);
  EXPECT_EQ(TheWorld.Info.Keys[1], 3);
  EXPECT_EQ(ScreenAt(72, 12).Char, '3') << "more than one key shows the count";

  for (int i = 0; i < 3; ++i) {
    ClearMessage();
    Turn(1, 0);
    EXPECT_EQ(Message(), "The Blue door is now open.");
    EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::DoorSndTouch));
  }
  EXPECT_EQ(TheWorld.Info.Keys[1], 0);
  EXPECT_EQ(StatNo(0).X, 7);
  EXPECT_EQ(ScreenAt(72, 12).Char, ' ');

  ClearMessage();
  Turn(1, 0);
  EXPECT_EQ(Message(), "The Blue door is locked!");
  EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::DoorSndFail));
  EXPECT_EQ(At(8, 1).Element, DOOR);
  EXPECT_EQ(StatNo(0).X, 7);
}

TEST_F(ItemsTest, ADoorOpensOnlyForItsOwnColour) {
  BlankBeforeColourNames();
  Load({"@R", "k"});
  // The key is put straight into the counter; the k on the second row is never touched. A door has
  // its colour in the high half of the byte, so 0x4F is red (4) and the held blue key (1) does not
  // fit.
  TheWorld.Info.Keys[1] = 1;
  Turn(1, 0);
  EXPECT_EQ(Message(), "The Red door is locked!");
  EXPECT_EQ(TheWorld.Info.Keys[1], 1);
  EXPECT_EQ(At(2, 1).Element, DOOR);
}

TEST_F(ItemsTest, BlackKeysCannotBeCarriedAndBlackDoorsNeverOpen) {
  BlankBeforeColourNames();
  Load({"@b", "B"});
  // All counters are well filled, so the refusals below come from the colour and not from a lack
  // of keys.
  TheWorld.Info.Keys.fill(5);
  const auto keys_before = TheWorld.Info.Keys;
  Turn(1, 0);
  EXPECT_EQ(At(2, 1).Element, KEY);
  // The black key is refused with a sound but no words, unlike a second blue key.
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::KeySndFail));
  Turn(0, 1);
  EXPECT_EQ(At(1, 2).Element, DOOR);
  EXPECT_EQ(Message(), "The Black door is locked!");
  EXPECT_EQ(TheWorld.Info.Keys, keys_before) << "no counter changes, not even the unused one";
  EXPECT_EQ(StatNo(0).X, 1);
  EXPECT_EQ(StatNo(0).Y, 1);
}

TEST_F(ItemsTest, KeysAndDoorsDrawByColour) {
  struct Case {
    bool key_shapes;
    Tile tile;
    std::uint8_t param2;
    int glyph;
  };
  // With key shapes the glyph runs with the colour number: keys from 139 (blue 1 gives 140, white
  // 7 gives 146) and doors from 132 (133 and 139). Without them it is 12 for keys or 10 for doors
  // plus param2 times the colour number, so red gives 12 + 2 * 4 = 20 and 10 + 1 * 4 = 14.
  const Case cases[] = {
      {true, {KEY, 0x09}, 0, 140},  {true, {DOOR, 0x1F}, 0, 133}, {true, {KEY, 0x0F}, 0, 146},
      {true, {DOOR, 0x7F}, 0, 139}, {false, {KEY, 0x09}, 0, 12},  {false, {DOOR, 0x1F}, 0, 10},
      {false, {KEY, 0x0C}, 2, 20},  {false, {DOOR, 0x4F}, 1, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.glyph);
    Load({"@"});
    Session.StartupOptions.KeyShapes = c.key_shapes;
    ElementDefs[c.tile.Element].param2 = c.param2;
    // The tile is written directly because the draw routine needs just a cell to look at.
    At(3, 3) = c.tile;
    std::uint8_t glyph = 0;
    ElementDefs[c.tile.Element].drawProc(3, 3, glyph);
    EXPECT_EQ(glyph, c.glyph);
  }
}

// --- Terrain ----------------------------------------------------------------

TEST_F(ItemsTest, TerrainTouches) {
  struct Case {
    char cell;
    // The element found afterwards, read from under the player when he moves and from the touched
    // cell when he is held.
    ElementId after;
    bool player_moves;
    GameTextId message;
    bool has_sound;
    // Read only when has_sound is true; the fake wall's entry is a filler.
    GameTextId sound;
  };
  const Case cases[] = {
      {'~', WATER, false, GameTextId::WaterMsgTouch, true, GameTextId::WaterSndTouch},
      {'f', EMPTY, true, GameTextId::ForestMsgTouch, true, GameTextId::ForestSndTouch},
      {'.', FAKE, true, GameTextId::FakeMsgTouch, false, GameTextId::FakeMsgTouch},
      {'i', NORMAL, false, GameTextId::InvisibleMsgTouch, true, GameTextId::InvisibleSndTouch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.cell));
    // Hints are shown once until the flags are reset, so a case must not inherit a used flag.
    ResetHintFlags();
    QuietQueue();
    Load({std::string("@") + c.cell});
    Turn(1, 0);
    EXPECT_EQ(StatNo(0).X, c.player_moves ? 2 : 1);
    EXPECT_EQ(c.player_moves ? StatNo(0).UnderTile.Element : At(2, 1).Element, c.after);
    EXPECT_EQ(Message(), GameText(c.message));
    EXPECT_EQ(QueuedPattern(), c.has_sound ? PatternOf(c.sound) : "");
  }
}

TEST_F(ItemsTest, ForestAndFakeWallHintsAreShownOnce) {
  Load({"@ff..~"});
  for (int i = 0; i < 4; ++i) {
    ClearMessage();
    Turn(1, 0);
    // Steps 0 and 2 are the first forest and the first fake wall and bring a hint; steps 1 and 3
    // repeat the same terrain and stay silent.
    EXPECT_EQ(Message() == "", i % 2 == 1) << "step " << i;
  }
  ClearMessage();
  Turn(1, 0);
  EXPECT_EQ(Message(), GameText(GameTextId::WaterMsgTouch)) << "water is no hint: it tells every time";
  ClearMessage();
  Turn(1, 0);
  EXPECT_EQ(Message(), GameText(GameTextId::WaterMsgTouch));
}

TEST_F(ItemsTest, AnInvisibleWallShowsAsItsReplacement) {
  Load({"@i"});
  // For the invisible wall, param1 is the element it turns into. The cell keeps its colour 0x0E.
  ElementDefs[INVISIBLE].param1 = BREAKABLE;
  DrawAllTiles();
  EXPECT_EQ(Shown(2, 1).Char, ' ') << "unseen before the touch";
  Turn(1, 0);
  EXPECT_EQ(At(2, 1), (Tile{BREAKABLE, 0x0E}));
  EXPECT_EQ(Shown(2, 1).Char, ElementDefs[BREAKABLE].glyph);
}

// --- Scrolls ------------------------------------------------------------------

TEST_F(ItemsTest, AScrollIsReadOnceAndThenRemoved) {
  Load({"@s"});
  GiveScript(1, "#end\rThe scroll reads.\r");
  // Offset 5 is just behind "#end", where the text begins. Reading from there would show the line,
  // while reading from the start ends at once and leaves the message empty.
  StatNo(1).ScriptPos = 5;  // read from the start all the same
  Turn(1, 0);
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(TheWorld.Board.StatCount, 0) << "the scroll is gone";
  EXPECT_EQ(StatNo(0).X, 2) << "the player steps into the freed cell";
  EXPECT_EQ(StatNo(0).UnderTile.Element, EMPTY);
  EXPECT_EQ(QueuedPattern(), PatternOf(GameTextId::ScrollSnd));
}

TEST_F(ItemsTest, AScrollShowsItsLineOnTheMessageLine) {
  Load({"@s"});
  GiveScript(1, "The scroll reads.\r");
  Turn(1, 0);
  EXPECT_EQ(Message(), "The scroll reads.");
  // StatCount leaves out the player's stat 0, so zero means that he alone remains.
  EXPECT_EQ(TheWorld.Board.StatCount, 0);
}

TEST_F(ItemsTest, AScrollCellWithoutAStatIsCleared) {
  Load({"@"});
  // Written after loading, so the cell has no stat and therefore no script to read.
  At(2, 1) = Tile{SCROLL, 0x0F};
  Turn(1, 0);
  EXPECT_EQ(StatNo(0).X, 2);
  EXPECT_EQ(StatNo(0).UnderTile.Element, EMPTY);
  EXPECT_EQ(TheWorld.Board.StatCount, 0);
}

TEST_F(ItemsTest, AScrollCyclesThroughTheBrightColours) {
  Load({"@ s"});
  // Pairs of colour before and after. The cycle runs from 0x09 to 0x0F; 0x0F wraps to 0x09, and so
  // does 0x1F, which lies above the range.
  const int colours[][2] = {{0x09, 0x0A}, {0x0E, 0x0F}, {0x0F, 0x09}, {0x1F, 0x09}};
  for (const auto& c : colours) {
    At(3, 1).Colour = static_cast<std::uint8_t>(c[0]);
    Tick(1);
    EXPECT_EQ(At(3, 1).Colour, c[1]) << c[0];
    EXPECT_EQ(Shown(3, 1).Attr, c[1]);
  }
}

// --- Lines ----------------------------------------------------------------------

TEST_F(ItemsTest, LinesJoinLinesAndTheBoardEdge) {
  Load({"L  L ", "   LL", "  LLL", "   L "});
  struct Case {
    int x, y, glyph;
  };
  // (1, 1) touches the edge north and west; (4, 3) has lines on all sides;
  // (4, 1) meets the edge north and a line south.
  const Case cases[] = {{1, 1, 188}, {4, 3, 206}, {4, 1, 186}, {3, 3, 198}, {4, 4, 208}, {5, 2, 187}};
  // The glyphs are double-line box characters of code page 437. (3, 3) has a line to the east
  // alone and gives 198; (5, 2) joins west and south and gives 187.
  for (const Case& c : cases) {
    std::uint8_t glyph = 0;
    DrawLine(c.x, c.y, glyph);
    EXPECT_EQ(glyph, c.glyph) << c.x << "," << c.y;
  }
  // The line is away from the edges here, since an edge would count as a neighbour.
  Load({"@", "", "  L"});
  std::uint8_t glyph = 0;
  DrawLine(3, 3, glyph);
  EXPECT_EQ(glyph, 249) << "an isolated line is a dot";
}

// --- Darkness ---------------------------------------------------------------

TEST_F(ItemsTest, ADarkBoardShowsOnlyWhatALitTorchReaches) {
  Load({"", "", "", "  @   t      #"});
  TheWorld.Board.Info.IsDark = 1;
  DrawAllTiles();
  const std::uint8_t dark = ElementDefs[DARKNESS].glyph;
  EXPECT_EQ(Shown(3, 4).Char, ElementDefs[PLAYER].glyph) << "the player is seen in the dark";
  EXPECT_EQ(Shown(7, 4).Char, ElementDefs[TORCH].glyph) << "so is a torch";
  EXPECT_EQ(Shown(14, 4).Char, dark);

  for (int i = 0; i < 4; ++i) Turn(1, 0);  // onto the torch
  EXPECT_EQ(TheWorld.Info.Torches, 1);
  // Carrying a torch gives no light; it has to be lit with T first.
  EXPECT_EQ(Shown(14, 4).Char, dark);
  Turn(0, 0, 'T');
  EXPECT_GT(TheWorld.Info.TorchTicks, 0);
  EXPECT_EQ(TheWorld.Info.Torches, 0);
  // The player stands at column 7, so the wall is 7 cells away, while column 40 is 33 away.
  EXPECT_EQ(Shown(14, 4).Char, ElementDefs[SOLID].glyph) << "the lit torch shows the wall";
  EXPECT_EQ(Shown(40, 4).Char, dark) << "beyond its reach it stays dark";
}

}  // namespace
}  // namespace yrk
