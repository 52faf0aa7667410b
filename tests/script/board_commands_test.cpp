// The board commands that act on cells and stats of the live board: #PUT,
// #CHANGE, #COLOR, #SHOVE, #DUPLICATE, #STEP, #PSET, #SHOOT, #THROWSTAR,
// #PALETTE, #PLAYER, #LOAD, and the tile export #OUT / #XOUT.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "script/export.h"
#include "script/interpreter_fixture.h"
#include "support/engine_fixture.h"
#include "world/file_places.h"
#include "world/session.h"

namespace yrk {
namespace {

using testing::ExpectFault;
using testing::Log;

// Legend: '.' empty, '#' yellow solid wall, 'g' cyan gem, 'r' red gem,
// 'b' boulder, 'n' normal wall, '@' the player, 'O' an object (stats in
// reading order).
const testing::ArtLegend kLegend = {
    {'.', {EMPTY, 0x00}},   {'#', {SOLID, 0x0E}},  {'g', {GEM, 0x0B}},   {'r', {GEM, 0x0C}},
    {'b', {BOULDER, 0x07}}, {'n', {NORMAL, 0x0E}}, {'@', {PLAYER, 0x1F}}, {'O', {OBJECT, 0x0F}},
};

// The way back from a tile to its art character, with '-' and '*' added for the projectiles that
// scripts create. Colour is lost: a red gem reads 'g' as well, so expected rows never hold 'r'. An
// element without a character here shows as '?'.
char ArtChar(ElementId element) {
  switch (element) {
    case EMPTY: return '.';
    case SOLID: return '#';
    case GEM: return 'g';
    case BOULDER: return 'b';
    case NORMAL: return 'n';
    case PLAYER: return '@';
    case OBJECT: return 'O';
    case BULLET: return '-';
    case STAR: return '*';
    default: return '?';
  }
}

// Runs scripts on a small board drawn as art. A test builds the board, gives a stat its script and
// lets it take a turn, then reads the tiles, stats, logged faults or files. Each test has a
// scratch directory and starts with an empty export buffer.
class BoardCommandsTest : public testing::InterpreterFixture {
 protected:
  void SetUp() override {
    InterpreterFixture::SetUp();
    dir_ = testing::EnterTestDirectory("yrk_boardcmds_");
    // The world directory is a setting apart from the current directory, so it is set here and
    // cleared again in TearDown.
    SetWorldDirectory(dir_.string());
    // These three sit in the global WorkBuffers and outlive a test; without the reset, records of
    // one test would turn up in the next.
    WorkBuffers.ExportBuffer.assign(kExportBufferSize, 0);
    WorkBuffers.ExportWritePos = 0;
    WorkBuffers.ExportCount = 0;
  }

  void TearDown() override {
    SetWorldDirectory("");
    InterpreterFixture::TearDown();  // goes back to the old directory first
    std::filesystem::remove_all(dir_);
  }

  // The board from art (gems and cells as in kLegend); objects are stats 1..
  static void Art(const std::vector<std::string_view>& rows) {
    // One test may build several boards, so the old board's scripts are released before its stats
    // are replaced, and the flags are blanked to keep one case from affecting the next.
    ReleaseBoardScripts();
    TheWorld.Info.Flags.fill(' ');
    testing::LoadBoardArt(rows, kLegend);
  }

  // The top-left width x height cells as art, by element.
  static std::vector<std::string> Shown(std::size_t width, std::size_t height) {
    std::vector<std::string> rows;
    // The playfield counts from 1, as row 0 and column 0 belong to the ring around it. Tiles takes
    // the column first.
    for (std::size_t y = 1; y <= height; ++y) {
      std::string row;
      for (std::size_t x = 1; x <= width; ++x) row += ArtChar(TheWorld.Board.Tiles[x][y].Element);
      rows.push_back(row);
    }
    return rows;
  }

  // Runs one turn of stat `index` with the script; the rows of the result.
  std::vector<std::string> RunOn(const std::vector<std::string_view>& art, const std::string& script,
                                 int index = 1) {
    // The board comes first, because loading it makes the stats that Script and Turn address by
    // index. Only an area the size of the art is returned, so a tile pushed beyond it would not
    // appear in the result.
    Art(art);
    Script(index, script);
    Turn(index);
    return Shown(art[0].size(), art.size());
  }

  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
  }
  // A file that does not exist reads as an empty string, so a test for absence has to ask the file
  // system.
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir_;
};

// One turn of stat 1 with the board before and after it. The expected rows must have the size of
// the art, as RunOn returns just that area.
struct ArtCase {
  std::vector<std::string_view> art;
  std::string script;
  std::vector<std::string> expected;
  std::string fault;  // the flashed fault, "" for none
};

// What stands in the target cell decides: the wall is overwritten, while the boulder moves one
// cell on to make room for the gem.
TEST_F(BoardCommandsTest, PutPlacesPushesAndRefuses) {
  const ArtCase cases[] = {
      // A wall does not push: it is replaced.
      {{"#", "O"}, "#PUT N RED BOULDER\r", {"b", "O"}, ""},
      {{"Ob.", "..."}, "#PUT E GEM\r", {"Ogb", "..."}, ""},
      // The player is never overwritten.
      {{"O", "@", "#"}, "#PUT S GEM\r", {"O", "@", "#"}, ""},
      // Off the playfield, and onto the ring, nothing happens.
      {{"O."}, "#PUT BY 0 -5 GEM\r#PUT W GEM\r", {"O."}, ""},
      {{"O."}, "#PUT E FOO\r", {"O."}, "Bad #PUT"},
      {{"O."}, "#PUT NE GEM\r", {"O."}, "Bad #PUT"},
  };
  for (const ArtCase& c : cases) {
    SCOPED_TRACE(c.script);
    // Faults are looked up in the log, so those of the case before have to go first.
    Log().flashes.clear();
    EXPECT_EQ(RunOn(c.art, c.script), c.expected);
    ExpectFault(c.fault);
    // This is the ring cell west of column 1, the one that #PUT W aims at from there.
    EXPECT_EQ(TheWorld.Board.Tiles[0][1].Element, EDGE);
  }
  EXPECT_EQ(RunOn({"#", "O"}, "#PUT N RED BOULDER\r"), (std::vector<std::string>{"b", "O"}));
  // The art shows elements only, so the colour is read from the tile: RED is 0x0C.
  EXPECT_EQ(TileAt(1, 1).Colour, 0x0C);
}

// BLACK named alone gives 0x00, while no colour at all ends in white, 0x0F. YELLOW BLACK gives
// 0x0E, and a number is taken as the attribute itself: 31 is 0x1F.
TEST_F(BoardCommandsTest, PutColourIsExactOnlyForExplicitBlack) {
  struct Case {
    const char* script;
    std::uint8_t colour;
  };
  const Case cases[] = {
      {"#PUT S BLACK SOLID\r", 0x00},
      // No colour named, none in the table, none under it: white.
      {"#PUT S SOLID\r", 0x0F},
      {"#PUT S YELLOW BLACK SOLID\r", 0x0E},
      {"#PUT S 31 SOLID\r", 0x1F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    RunOn({"O", "."}, c.script);
    EXPECT_EQ(TileAt(1, 2), (Tile{SOLID, c.colour}));
  }
}

TEST_F(BoardCommandsTest, PutOnItsOwnCellFillsWhatIsUnderTheObject) {
  EXPECT_EQ(RunOn({"O."}, "#PUT I RED GEM\r"), (std::vector<std::string>{"O."}));
  // The object keeps its cell, so the board looks unchanged and the gem waits in the stat's
  // UnderTile.
  EXPECT_EQ(StatNo(1).UnderTile, (Tile{GEM, 0x0C}));
  // The gem shows once the object walks away.
  Script(1, "/E\r");
  Turn();
  EXPECT_EQ(Shown(2, 1), (std::vector<std::string>{"gO"}));
}

// A source without a colour matches any colour, while RED GEM in the first case hits both 'r'
// cells and passes over the cyan gem. A command with a word it cannot read faults and leaves the
// board as it was.
TEST_F(BoardCommandsTest, ChangeReplacesEveryMatchingTile) {
  const ArtCase cases[] = {
      {{"rgb", "O.r"}, "#CHANGE RED GEM BOULDER\r", {"bgb", "O.b"}, ""},
      {{"rgb", "O.b"}, "#CHANGE BOULDER EMPTY\r", {"gg.", "O.."}, ""},
      {{"rgb", "O.b"}, "#CHANGE GEM GEM\r", {"ggb", "O.b"}, ""},
      // The player carries a stat, so his cell is not emptied first and PutTile keeps it.
      {{"@g.", "O.."}, "#CHANGE PLAYER GEM\r#CHANGE PLAYER OBJECT\r", {"@g.", "O.."}, ""},
      {{"g..", "O.."}, "#CHANGE GEM\r", {"g..", "O.."}, "Bad #CHANGE from GEM to "},
      {{"g..", "O.."}, "#CHANGE FOO GEM\r", {"g..", "O.."}, "Bad #CHANGE to FOO"},
      {{"g..", "O.."}, "#CHANGE RED FOO GEM\r", {"g..", "O.."}, "Bad #CHANGE to FOO"},
  };
  for (const ArtCase& c : cases) {
    SCOPED_TRACE(c.script);
    Log().flashes.clear();
    EXPECT_EQ(RunOn(c.art, c.script), c.expected);
    ExpectFault(c.fault);
  }
}

TEST_F(BoardCommandsTest, ChangeRecoloursWithTheColourRule) {
  // The source colour limits the match: the red gems in columns 1 and 3 turn to 0x09 and the cyan
  // one between them keeps 0x0B.
  RunOn({"rgr", "O.."}, "#CHANGE RED GEM BLUE GEM\r");
  EXPECT_EQ(TileAt(1, 1).Colour, 0x09);
  EXPECT_EQ(TileAt(2, 1).Colour, 0x0B);
  EXPECT_EQ(TileAt(3, 1).Colour, 0x09);
  RunOn({"g..", "O.."}, "#CHANGE GEM BLACK BOULDER\r");
  EXPECT_EQ(TileAt(1, 1), (Tile{BOULDER, 0x00}));
}

// DARKNESS as the source matches every playfield cell, the player and the running object included.
// The art fills just a corner of the board, so the loop covers all of it.
TEST_F(BoardCommandsTest, ChangeFromDarknessChangesEveryPlayfieldCell) {
  Art({"#g@", "O.b"});
  Script(1, "#CHANGE DARKNESS NORMAL\r");
  Turn();
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) {
      // The assertion stops at the first wrong cell instead of reporting up to 1500 of them.
      ASSERT_EQ(TileAt(x, y).Element, NORMAL) << x << "," << y;
    }
  }
  // The ring stays.
  EXPECT_EQ(TileAt(0, 1).Element, EDGE);
  EXPECT_EQ(TileAt(61, 25).Element, EDGE);
  EXPECT_EQ(TileAt(1, 26).Element, EDGE);
}

// The running stat removes itself and both others, and the interpreter still has to get through
// the rest of that turn. StatCount leaves out the player, who is stat 0, so 0 means that no object
// is left.
TEST_F(BoardCommandsTest, ChangeMayRemoveTheRunningObject) {
  Art({"O.O", ".O."});
  Script(1, "@one\r");
  Script(2, "#CHANGE OBJECT BOULDER\r#GIVE GEMS 1\r");
  Script(3, "@three\r");
  Turn(2);
  EXPECT_EQ(Shown(3, 2), (std::vector<std::string>{"b.b", ".b."}));
  EXPECT_EQ(TheWorld.Board.StatCount, 0);
}

// One number is the whole attribute; with two, the second is the background: 4 1 gives 1 * 16 + 4
// = 0x14 and 15 15 gives 0xFF. Where nothing may change, the wall keeps its 0x0E.
TEST_F(BoardCommandsTest, ColorSetsTheAttributeOfACell) {
  struct Case {
    const char* script;
    std::uint8_t colour;
    const char* fault;
  };
  const Case cases[] = {
      {"#COLOR N 12\r", 12, ""},
      {"#COLOR N 4 1\r", 0x14, ""},
      {"#COLOR N 200\r", 200, ""},
      {"#COLOR N 15 15\r", 0xFF, ""},
      {"#COLOR N 5 16\r", 5, ""},  // a background past 15 counts as 0
      {"#COLOR N 250 1\r", 0x0E, "Unknown color."},
      {"#COLOR N\r", 0x0E, "Unknown color."},
      {"#COLOR BY 0 -30 3\r", 0x0E, ""},  // off the board: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Log().flashes.clear();
    EXPECT_EQ(RunOn({"#", "O"}, c.script), (std::vector<std::string>{"#", "O"}));
    EXPECT_EQ(TileAt(1, 1).Colour, c.colour);
    ExpectFault(c.fault);
  }
}

TEST_F(BoardCommandsTest, ShoveMovesTilesThatDoNotPush) {
  const ArtCase cases[] = {
      {{"O#.."}, "#SHOVE E E\r", {"O.#."}, ""},
      {{"O#b."}, "#SHOVE E E\r", {"O.#b"}, ""},  // the boulder makes room
      {{"Ob.."}, "#SHOVE E E\r", {"O.b."}, ""},  // a pushable tile is pushed once
      {{"O#@."}, "#SHOVE E E\r", {"O#@."}, ""},  // never onto the player
      {{"O#.."}, "#SHOVE E I\r", {"O#.."}, ""},
      {{"O..."}, "#SHOVE E E\r", {"O..."}, ""},
      {{"O", "#", "."}, "#SHOVE S S\r", {"O", ".", "#"}, ""},
      // The step read after the cell: seen from the shoved cell.
      {{"O#..", "...."}, "#SHOVE E TO S E\r", {"O...", "..#."}, ""},
      {{"O#.."}, "#SHOVE E FOO\r", {"O#.."}, "Bad direction FOO"},
  };
  for (const ArtCase& c : cases) {
    SCOPED_TRACE(c.script);
    Log().flashes.clear();
    EXPECT_EQ(RunOn(c.art, c.script), c.expected);
    ExpectFault(c.fault);
  }
}

TEST_F(BoardCommandsTest, ShoveCarriesStatsAndLeavesTheRingAlone) {
  RunOn({"OO.."}, "#SHOVE E E\r");
  EXPECT_EQ(Shown(4, 1), (std::vector<std::string>{"O.O."}));
  // The shoved tile is an object itself, so its stat has to follow from column 2 to column 3;
  // otherwise stat and tile would part.
  EXPECT_EQ(StatNo(2).X, 3);
  // A ring cell reached by a BY step stays where it is.
  RunOn({".O.."}, "#SHOVE BY -2 0 E\r");
  // From the object in column 2, BY -2 0 leads to column 0. Column 1 must stay empty too, or a
  // ring tile has been moved into the playfield.
  EXPECT_EQ(TileAt(0, 1).Element, EDGE);
  EXPECT_EQ(TileAt(1, 1).Element, EMPTY);
}

TEST_F(BoardCommandsTest, DuplicateCopiesTilesAndObjects) {
  EXPECT_EQ(RunOn({"g", "O", "."}, "#DUPLICATE N S\r"), (std::vector<std::string>{"g", "O", "g"}));
  // Comparing whole tiles covers the colour as well as the element.
  EXPECT_EQ(TileAt(1, 3), TileAt(1, 1));
  // Equal offsets do nothing; a blocked destination stays.
  EXPECT_EQ(RunOn({"g", "O", "#"}, "#DUPLICATE N N\r#DUPLICATE N S\r"),
            (std::vector<std::string>{"g", "O", "#"}));

  // An object is copied with its own copy of the script.
  Art({"OO."});
  Script(1, "@twin\r#END\r");
  Script(2, "#DUPLICATE W E\r");
  Turn(2);
  ASSERT_EQ(TheWorld.Board.StatCount, 3);
  EXPECT_EQ(StatNo(3).X, 3);
  // The script references must differ while the texts agree; with a shared script, a change for
  // one object would reach the other.
  EXPECT_NE(StatNo(3).Script, StatNo(1).Script);
  EXPECT_EQ(ScriptText(3), ScriptText(1));
}

// Stat 2 stands at (1, 2), with stat 1 to the north and the player to the east. The second
// direction becomes the walk of the stat found there: S is (0, 1) and W is (-1, 0).
TEST_F(BoardCommandsTest, StepSetsTheWalkOfTheStatOnACell) {
  Art({"O.", "O@"});
  Script(2, "#STEP N S\r#STEP E W\r");
  Turn(2);
  EXPECT_EQ(StatNo(1).StepX, 0);
  EXPECT_EQ(StatNo(1).StepY, 1);
  EXPECT_EQ(StatNo(0).StepX, -1);  // the player too
  // A cell without a stat: nothing, and no fault.
  Log().flashes.clear();
  RunOn({"O."}, "#STEP E S\r");
  ExpectFault("");
}

// Each row runs one #PSET on the object to the north and reads a field back. Values are cut to
// eight bits, so 300 becomes 300 - 256 = 44, and the missing value, -128, reads as 0x80 in P1. An
// unknown name changes nothing.
TEST_F(BoardCommandsTest, PsetWritesFieldsAndCountersOfAnotherStat) {
  struct Check {
    const char* command;
    std::function<int(const Stat&)> read;
    int expected;
  };
  const Check checks[] = {
      {"P1 65", [](const Stat& s) { return s.P1; }, 65},
      {"P2 1", [](const Stat& s) { return s.P2; }, 1},
      {"P3 300", [](const Stat& s) { return s.P3; }, 44},
      {"P1", [](const Stat& s) { return s.P1; }, 0x80},  // a missing value is -128
      {"CYCLE 3", [](const Stat& s) { return s.Cycle; }, 3},
      {"ARRAY 5", [](const Stat& s) { return s.ScriptFlags; }, 0x85},  // bit 7 stays
      {"OBJ1 -5", [](const Stat& s) { return s.ObjCounter1; }, -5},
      {"OBJ7 300", [](const Stat& s) { return s.ObjCounter7; }, 44},
      {"NOSUCH 5", [](const Stat& s) { return s.P1; }, 0},
  };
  for (const Check& c : checks) {
    SCOPED_TRACE(c.command);
    Art({"O", "O"});
    // Bit 7 is set beforehand and must survive ARRAY, which replaces the lower bits: 0x82 with 5
    // becomes 0x85.
    StatNo(1).ScriptFlags = 0x82;
    StatNo(1).P1 = 0;
    Script(2, std::string("#PSET N ") + c.command + "\r");
    Turn(2);
    EXPECT_EQ(c.read(StatNo(1)), c.expected);
  }
  // World counters are written without the side effects of #SET.
  Art({"O", "O"});
  Script(2, "#PSET N GEMS 7\r");
  Turn(2);
  EXPECT_EQ(TheWorld.Info.Gems, 7);
  EXPECT_EQ(Log().sidebar_refreshes, 0);
}

// The #GIVE after each shot must not run, even when the ring blocks the shot and no projectile
// appears, so the gems stay at 0.
TEST_F(BoardCommandsTest, ShootAndThrowStarEndTheTurn) {
  struct Case {
    const char* script;
    std::vector<std::string> expected;
    ElementId projectile;
    int owner;
    bool sound;
  };
  const Case cases[] = {
      {"#SHOOT E\r#GIVE GEMS 1\r", {"O-."}, BULLET, ElementDefs[BULLET].param3, true},
      {"#THROWSTAR E\r#GIVE GEMS 1\r", {"O*."}, STAR, 1, false},
      {"#SHOOT W\r#GIVE GEMS 1\r", {"O.."}, EMPTY, 0, false},  // into the ring: no shot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The sound queue and the gem count outlive a case, so both are cleared before each run.
    ResetSoundQueue();
    TheWorld.Info.Gems = 0;
    EXPECT_EQ(RunOn({"O.."}, c.script), c.expected);
    EXPECT_EQ(TheWorld.Info.Gems, 0);
    if (c.projectile != EMPTY) {
      // The shooter is stat 1, so the new projectile is stat 2. A StepX of 1 is its flight to the
      // east.
      ASSERT_EQ(TheWorld.Board.StatCount, 2);
      EXPECT_EQ(StatNo(2).P1, c.owner);
      EXPECT_EQ(StatNo(2).StepX, 1);
    }
    if (c.sound) {
      EXPECT_EQ(QueuedPattern(), PatternOfText(GameTextId::ObjectShootSnd));
    } else {
      EXPECT_EQ(QueuedPattern(), "");
    }
  }
}

TEST_F(BoardCommandsTest, PaletteSetsAColourOrPutsItsDefaultBack) {
  Art({"O"});
  Script(1, "#PALETTE 1 10 20 30\r");
  Turn();
  // A reference into the world, so the same name shows the new values after the second script.
  const PaletteEntry& one = TheWorld.Info.Palette[1];
  EXPECT_EQ(std::vector<int>({one.R, one.G, one.B}), std::vector<int>({10, 20, 30}));

  // Three zeros do not set black but bring back the default. Each colour takes three settings, so
  // those of colour 1 start at kPaletteBase + 3.
  Script(1, "#PALETTE 1 0 0 0\r");
  Turn();
  EXPECT_EQ(std::vector<int>({one.R, one.G, one.B}),
            std::vector<int>({WorldSettings[kPaletteBase + 3], WorldSettings[kPaletteBase + 4],
                              WorldSettings[kPaletteBase + 5]}));

  for (const char* bad : {"#PALETTE 16 0 0 0\r", "#PALETTE -1 1 1 1\r", "#PALETTE 1 64 0 0\r",
                          "#PALETTE 1 0 0 -1\r", "#PALETTE 1 2 3\r"}) {
    SCOPED_TRACE(bad);
    Log().flashes.clear();
    // None of the bad commands contains a 7, so a value written to R before the fault would be
    // seen.
    TheWorld.Info.Palette[1] = PaletteEntry{7, 7, 7};
    Script(1, bad);
    Turn();
    ExpectFault("Bad PALETTE Command");
    EXPECT_EQ(TheWorld.Info.Palette[1].R, 7);
  }
}

// The numbers are foreground, background and glyph: 14 1 2 gives the colour 1 * 16 + 14 = 0x1E and
// glyph 2. The colours end at 15 and the glyph at 255; one past a limit, or a number too few, is a
// fault.
TEST_F(BoardCommandsTest, PlayerSetsTheLooksOrFaults) {
  struct Case {
    const char* script;
    std::uint8_t colour;
    std::uint8_t glyph;
    const char* fault;
  };
  const Case cases[] = {
      {"#PLAYER 14 1 2\r", 0x1E, 2, ""},
      {"#PLAYER 0 0 0\r", 0x00, 0, ""},
      {"#PLAYER 15 15 255\r", 0xFF, 255, ""},
      {"#PLAYER 16 0 2\r", 0x55, 9, "Bad PLAYER Command"},
      {"#PLAYER 1 16 2\r", 0x55, 9, "Bad PLAYER Command"},
      {"#PLAYER 1 1 256\r", 0x55, 9, "Bad PLAYER Command"},
      {"#PLAYER 1 1\r", 0x55, 9, "Bad PLAYER Command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Log().flashes.clear();
    // Preset values that no good case produces, so that a fault can be seen to leave both alone.
    TheWorld.Info.PlayerColour = 0x55;
    TheWorld.Info.PlayerGlyph = 9;
    RunOn({"O"}, c.script);
    EXPECT_EQ(TheWorld.Info.PlayerColour, c.colour);
    EXPECT_EQ(TheWorld.Info.PlayerGlyph, c.glyph);
    ExpectFault(c.fault);
  }
}

TEST_F(BoardCommandsTest, LoadGivesAnObjectAScriptFromAFile) {
  WriteFile("GREET.OBJ", "@greeter\r\n#GIVE GEMS 3\r\n");
  WriteFile("MORE.OBJ", "#GIVE AMMO 4\r\n");

  Art({"O", "O"});
  // The name is given in lower case and without its extension, and GREET.OBJ is still found. The
  // words after it run as a further command.
  Script(2, "#LOAD N greet GIVE TORCHES 1\r");
  Turn(2);
  // The file's \r\n line ends become the single \r of a stored script.
  EXPECT_EQ(ScriptText(1), "@greeter\r#GIVE GEMS 3\r");
  // Position 0 makes the object begin the loaded script at its first line on its next turn.
  EXPECT_EQ(StatNo(1).ScriptPos, 0);
  EXPECT_EQ(TheWorld.Info.Torches, 1);  // the chain goes on after a found file
  Turn(1);
  EXPECT_EQ(TheWorld.Info.Gems, 3);

  Script(2, "#LOAD N APPEND MORE\r");
  Turn(2);
  EXPECT_EQ(ScriptText(1), "@greeter\r#GIVE GEMS 3\r#GIVE AMMO 4\r");

  // Into the object itself: the new script runs from its start at once.
  Art({"O"});
  Script(1, "#LOAD I MORE\r#GIVE AMMO 100\r");
  TheWorld.Info.Ammo = 0;
  Turn();
  // 4 and not 104: the #GIVE AMMO 100 belonged to the script that was replaced and never runs.
  EXPECT_EQ(TheWorld.Info.Ammo, 4);
}

// A missing file is a fault only when an object stands in the cell. Over a gem or an empty cell
// the same command does nothing and stays silent.
TEST_F(BoardCommandsTest, LoadFaultsAndIgnoresCellsWithoutAnObject) {
  struct Case {
    const char* north;  // what stands north of the object running the script
    const char* script;
    const char* fault;
  };
  const Case cases[] = {
      {"O", "#LOAD N MISSING\r", "File not found MISSING.OBJ"},
      {"O", "#LOAD N\r", "LOAD needs a filename"},
      {"O", "#LOAD N APPEND\r", "LOAD needs a filename"},
      {"g", "#LOAD N MISSING\r", ""},
      {".", "#LOAD N MISSING\r", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Log().flashes.clear();
    // Stats are numbered in reading order, so an object to the north is stat 1 and the running one
    // becomes stat 2.
    const bool object_north = std::string_view(c.north) == "O";
    RunOn({c.north, "O"}, c.script, object_north ? 2 : 1);
    ExpectFault(c.fault);
  }
}

// The offsets lead far off the board, some of them to the ends of the 16-bit range, where adding
// them to a position must not wrap back onto it.
TEST_F(BoardCommandsTest, StepsFarOffTheBoardTouchNothing) {
  const char* scripts[] = {
      "#PUT BY 32767 32767 GEM\r",      "#PUT BY -100 0 GEM\r",
      "#COLOR BY -32768 0 1\r",         "#COLOR BY 0 26 4\r",
      "#SHOVE BY 100 0 E\r",            "#SHOVE E BY 0 -30\r",
      "#DUPLICATE BY 100 0 BY -100 0\r", "#DUPLICATE E BY 0 200\r",
      "#STEP BY 200 200 N\r",           "#PSET BY -5 -5 P1 3\r",
      "#SHOOT BY 90 90\r",              "#THROWSTAR BY -90 0\r",
      "#LOAD BY 99 99 NAME\r",          "#OUT 32767 32767 32767 32767\r",
      "#OUT -32768 0 0 0\r",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    Art({"O", "g"});
    Script(1, script);
    Turn();
    // The two loops walk all four sides of the ring, corners included, which a write just past the
    // playfield would hit.
    for (int x = 0; x <= kBoardWidth + 1; ++x) {
      ASSERT_EQ(TileAt(x, 0).Element, EDGE) << x;
      ASSERT_EQ(TileAt(x, kBoardHeight + 1).Element, EDGE) << x;
    }
    for (int y = 0; y <= kBoardHeight + 1; ++y) {
      ASSERT_EQ(TileAt(0, y).Element, EDGE) << y;
      ASSERT_EQ(TileAt(kBoardWidth + 1, y).Element, EDGE) << y;
    }
    EXPECT_EQ(WorkBuffers.ExportWritePos, 0u);
  }
}

// Colours 14 and 0 are written with a second number 0, while 31 stands alone. An object takes
// three lines: the tile, its glyph as P1 and its colour. kElementCount is one past the last
// element and gives no text.
TEST_F(BoardCommandsTest, ExportTextRebuildsTheTile) {
  struct Case {
    Tile tile;
    std::uint8_t glyph;
    int dx, dy;
    const char* text;
  };
  const Case cases[] = {
      {{GEM, 14}, 0, 2, -1, "#PUT BY 2 -1 14 0 GEM\r"},
      {{SOLID, 31}, 0, 0, 0, "#PUT BY 0 0 31 SOLID\r"},
      {{EMPTY, 0}, 0, -10, 20, "#PUT BY -10 20 0 0 EMPTY\r"},
      {{OBJECT, 0x1F},
       2,
       1,
       0,
       "#PUT BY 1 0 0 OBJECT\r#PSET BY 1 0 P1 2\r#COLOR BY 1 0 31\r"},
      {{kElementCount, 0}, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ExportTileText(c.tile, c.glyph, c.dx, c.dy), c.text);
  }
}

TEST_F(BoardCommandsTest, OutAndXoutAppendLinesToAnExistingFile) {
  WriteFile("OUTPUT.TXT", "old line\r\n");
  Art({"O."});
  // #OUT takes a base cell and an offset, so (10, 10) with 1 0 and 2 0 records columns 11 and 12.
  // The colour 0x4E appears in the file as 78.
  TheWorld.Board.Tiles[11][10] = Tile{GEM, 14};
  TheWorld.Board.Tiles[12][10] = Tile{SOLID, 0x4E};
  Script(1, "#OUT 10 10 1 0\r#OUT 10 10 2 0\r#XOUT\r");
  Turn();
  EXPECT_EQ(ReadFile("OUTPUT.TXT"),
            "old line\r\n#PUT BY 1 0 14 0 GEM\r\n#PUT BY 2 0 78 SOLID\r\n");
  // A write that succeeds empties the record, so the next #XOUT does not repeat these lines.
  EXPECT_EQ(WorkBuffers.ExportCount, 0);
  EXPECT_EQ(WorkBuffers.ExportWritePos, 0u);

  // An object is recorded with its glyph and colour; the lines rebuild it.
  Art({"O.O"});
  StatNo(2).P1 = 1;
  TheWorld.Board.Tiles[3][1].Colour = 0x1A;
  Script(1, "#OUT 1 1 2 0\r#XOUT\r");
  Turn();
  const std::string after = ReadFile("OUTPUT.TXT");
  // The file still holds the lines of the first part, so the new ones are searched for and not
  // compared with the whole. 0x1A is written as 26.
  EXPECT_NE(after.find("#PUT BY 2 0 0 OBJECT\r\n#PSET BY 2 0 P1 1\r\n#COLOR BY 2 0 26\r\n"),
            std::string::npos);
}

// #XOUT does not create the file. It rewinds the buffer all the same, so the recorded tile is lost
// and only the count remains.
TEST_F(BoardCommandsTest, XoutWithoutAFileDropsTheRecord) {
  Art({"O"});
  Script(1, "#OUT 1 1 0 0\r#XOUT\r");
  Turn();
  EXPECT_FALSE(std::filesystem::exists(dir_ / "OUTPUT.TXT"));
  EXPECT_EQ(WorkBuffers.ExportWritePos, 0u);
  EXPECT_EQ(WorkBuffers.ExportCount, 1);  // counted until a write succeeds
  // The next write carries only what was recorded after the drop.
  WriteFile("output.txt", "");
  // The output file is found under its lower-case name too. The offset 1 0 leads from the object
  // to the empty cell beside it.
  Script(1, "#OUT 1 1 1 0\r#XOUT\r");
  Turn();
  EXPECT_EQ(ReadFile("output.txt"), "#PUT BY 1 0 0 0 EMPTY\r\n");
}

TEST_F(BoardCommandsTest, OutRefusesCellsOffTheBoardAndAFullBuffer) {
  Art({"."});
  // 60 + 2 is column 62, one past the ring at 61; the next line reaches column -1.
  EXPECT_FALSE(ExportTile(60, 1, 2, 0));
  EXPECT_FALSE(ExportTile(0, 0, -1, 0));
  EXPECT_TRUE(ExportTile(60, 1, 1, 0));  // the ring
  // The ring cell recorded above is the first record, so the count starts at 1 before the loop
  // fills the buffer.
  int recorded = 1;
  while (ExportTile(1, 1, 0, 0)) ++recorded;
  EXPECT_EQ(WorkBuffers.ExportCount, recorded);
  // Room for the end marks has to stay free behind the last record.
  EXPECT_LE(WorkBuffers.ExportWritePos + kExportEndMarks, WorkBuffers.ExportBuffer.size());
  // A refused record writes nothing.
  const std::size_t pos = WorkBuffers.ExportWritePos;
  EXPECT_FALSE(ExportTile(1, 1, 0, 0));
  EXPECT_EQ(WorkBuffers.ExportWritePos, pos);

  WriteFile("OUTPUT.TXT", "");
  EXPECT_TRUE(WriteExport(ExportFilePath()));
  std::istringstream lines(ReadFile("OUTPUT.TXT"));
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    if (count > 0) {
      EXPECT_EQ(line, "#PUT BY 0 0 0 0 EMPTY\r");
    }
    ++count;
  }
  // Each recorded tile gives one line here, so the line count must equal the number of accepted
  // records, with none cut off at the end of the buffer.
  EXPECT_EQ(count, recorded);
}

}  // namespace
}  // namespace yrk
