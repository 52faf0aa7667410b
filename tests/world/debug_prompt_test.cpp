// The debug prompt: the flag operation every command makes, the commands that
// change the player's state, ZAP, DARK, the FLAGS listing and the warp list.
#include "script/debug_prompt.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "elements/object.h"
#include "script/flags.h"
#include "sound/sound.h"
#include "store/store.h"
#include "support/board_fixture.h"
#include "support/world_builder.h"
#include "textwin/textwin_fixture.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/world_params.h"

namespace yrk::testing {
namespace {

// Legend: '#' yellow NORMAL, '@' the player, 'L' a lion, '*' a gem.
const ArtLegend kLegend{{'#', {NORMAL, 0x0E}}, {'@', {PLAYER, 0x1F}}, {'L', {LION, 0x0C}},
                        {'*', {GEM, 0x0A}}};

// Commands act on global state (Play, Session, Elements, TheWorld), so the fixture puts the
// switches they flip into a known state before each test. The world store is opened on top of the
// text window setup and closed before that setup is undone.
class DebugPromptTest : public TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    ResetGameTexts();
    ResetWorldParameters();
    OpenWorldStore();
    Play.PlayerElement = PLAYER;
    Session.DebugFlagCache = false;
    Play.NoClip = false;
    Play.GamePaused = false;
    Elements.ObjectInspectArmed = false;
    SoundQueue.SoundOn = true;
  }
  // INSPECT leaves ObjectInspectArmed set and NOCLIP leaves NoClip set, so both are cleared here,
  // or tests of other fixtures would inherit them.
  void TearDown() override {
    CloseWorldStore();
    Play.PlayerElement = MONITOR;
    Play.NoClip = false;
    Elements.ObjectInspectArmed = false;
    TextWindowTest::TearDown();
  }
  // A world of boards 0 .. last listed as Board 0 .. Board last, board 0 current.
  static void BuildBoards(int last) {
    // BoardCount is the number of the last board, not how many there are: last = 2 gives boards 0,
    // 1 and 2. It is raised before each switch so that board n is within the world when it becomes
    // current.
    for (int n = 1; n <= last; ++n) {
      TheWorld.BoardCount = static_cast<std::int16_t>(n);
      SwitchBoard(static_cast<std::int16_t>(n));
    }
    SwitchBoard(0);
    for (int n = 0; n <= last; ++n) TheWorld.BoardNames[n] = "Board " + std::to_string(n);
  }
  // FindFlag gives a position, and position 0 is a hit too; only a negative result means the flag
  // is not set.
  static bool FlagSet(std::string_view name) { return FindFlag(name) >= 0; }
};

TEST_F(DebugPromptTest, EveryCommandSetsOrClearsTheFlagOfItsName) {
  // The sign decides only what happens to the flag. "-HEALTH" still gives the 50 health, which is
  // why health_gain is separate from set_after.
  struct Case {
    const char* typed;
    const char* flag;
    bool set_after;
    int health_gain;
  };
  const Case cases[] = {
      {"health", "HEALTH", true, 50},   // upper-cased, then the command runs
      {"+HEALTH", "HEALTH", true, 50},  // the sign goes, the command stays
      {"-HEALTH", "HEALTH", false, 50},
      {"-XYZZY", "XYZZY", false, 0},
      {"xyzzy", "XYZZY", true, 0},      // no command: only the flag
      {"HEALTH2", "HEALTH2", true, 0},  // commands match exactly
  };
  for (const Case& c : cases) {
    // Blanks mean no flags. Without this the HEALTH flag from the first row would satisfy the
    // check of the second.
    TheWorld.Info.Flags.fill(' ');
    // A row that expects the flag gone sets it first; otherwise the check would pass even if the
    // minus sign did nothing.
    if (!c.set_after) SetFlag(c.flag);
    TheWorld.Info.Health = 100;
    RunDebugCommand(c.typed);
    EXPECT_EQ(FlagSet(c.flag), c.set_after) << c.typed;
    EXPECT_EQ(TheWorld.Info.Health, 100 + c.health_gain) << c.typed;
  }
}

TEST_F(DebugPromptTest, TheDebugFlagCacheFollowsTheFlag) {
  RunDebugCommand("debug");
  EXPECT_TRUE(Session.DebugFlagCache);
  RunDebugCommand("AMMO");
  EXPECT_TRUE(Session.DebugFlagCache) << "another command leaves DEBUG set";
  RunDebugCommand("-DEBUG");
  EXPECT_FALSE(Session.DebugFlagCache);
  EXPECT_FALSE(FlagSet("DEBUG"));
  // A flag set behind the prompt's back is read at the next use.
  SetFlag("DEBUG");
  // An empty command names no flag, yet running it is enough to bring the cache in line with the
  // flag list.
  RunDebugCommand("");
  EXPECT_TRUE(Session.DebugFlagCache);
}

// The rows share one state and run in order. DARK turns IsDark from 0 to 1 and the lower-case
// "dark" turns it back to 0, and CLIP undoes the NOCLIP before it, so rows cannot be reordered
// freely.
TEST_F(DebugPromptTest, CommandsChangeThePlayersState) {
  WorldInfo& info = TheWorld.Info;
  Board& board = TheWorld.Board;
  struct Case {
    const char* command;
    std::function<void()> check;
  };
  // KEYS adds one to each of the entries 1 to 7 and leaves entry 0 alone: 0, 1, 2 .. 6 become 1,
  // 2, 3 .. 7.
  info.Keys = {0, 0, 1, 2, 3, 4, 5, 6};
  // FREE, and NOZAP below, are expected to clear their fields, so both start at a nonzero value.
  board.Stats[0].P2 = 1;
  board.Info.ReenterWhenZapped = 1;
  board.Info.IsDark = 0;
  // TIME takes 30 off without stopping at zero: 10 - 30 = -20.
  info.BoardTimeSec = 10;
  const Case cases[] = {
      {"AMMO", [&] { EXPECT_EQ(info.Ammo, 5); }},
      {"TORCHES", [&] { EXPECT_EQ(info.Torches, 3); }},
      {"GEMS", [&] { EXPECT_EQ(info.Gems, 5); }},
      {"TIME", [&] { EXPECT_EQ(info.BoardTimeSec, -20); }},
      {"KEYS", [&] { EXPECT_EQ(info.Keys, (std::array<std::uint8_t, 8>{0, 1, 2, 3, 4, 5, 6, 7})); }},
      {"NODMG", [&] { EXPECT_EQ(WorldSettings[kOuchDamage], 0); }},
      {"FREE", [&] { EXPECT_EQ(board.Stats[0].P2, 0); }},
      {"NOZAP", [&] { EXPECT_EQ(board.Info.ReenterWhenZapped, 0); }},
      {"INSPECT", [&] { EXPECT_TRUE(Elements.ObjectInspectArmed); }},
      {"DARK", [&] { EXPECT_EQ(board.Info.IsDark, 1); }},
      {"dark", [&] { EXPECT_EQ(board.Info.IsDark, 0); }},
      {"NOCLIP", [&] { EXPECT_TRUE(Play.NoClip && Play.GamePaused); }},
      {"CLIP", [&] { EXPECT_FALSE(Play.NoClip); }},
  };
  for (const Case& c : cases) {
    // Cleared before every row, so the NOCLIP check proves that this command itself paused the
    // game.
    Play.GamePaused = false;
    RunDebugCommand(c.command);
    c.check();
  }
  // NODMG has already brought the damage to 0; a nonzero value is needed to see IDDQD do it again.
  WorldSettings[kOuchDamage] = 10;
  RunDebugCommand("IDDQD");
  EXPECT_EQ(WorldSettings[kOuchDamage], 0);
  // Every use ends with the cheat sound.
  EXPECT_EQ(SoundQueue.PatternBuffer, NotationToPattern(GameText(GameTextId::CheatSnd)));
}

TEST_F(DebugPromptTest, ZapEmptiesTheFourCellsAroundThePlayerAndKillsAStatThere) {
  // The player stands at (2, 2), with the lion to the west at (1, 2). Tiles are indexed [x][y], so
  // Tiles[2][1] is the cell to the north.
  LoadBoardArt({" #",
                "L@*",
                " *"},
               kLegend);
  Board& board = TheWorld.Board;
  // StatCount leaves out the player, who is stat 0; the 1 is the lion.
  ASSERT_EQ(board.StatCount, 1);
  // Killing the lion brings this tile back, and the zap then empties it while keeping its colour.
  // The result is therefore EMPTY in 20h, not in the lion's 0Ch.
  board.Stats[1].UnderTile = Tile{FOREST, 0x20};
  board.Tiles[1][2].Colour = 0x0C;
  RunDebugCommand("ZAP");
  EXPECT_EQ(board.StatCount, 0) << "the lion is dead";
  EXPECT_EQ(board.Tiles[1][2], (Tile{EMPTY, 0x20})) << "what lay under it is cleared too";
  EXPECT_EQ(board.Tiles[2][1], (Tile{EMPTY, 0x0E})) << "north, colour kept";
  EXPECT_EQ(board.Tiles[3][2], (Tile{EMPTY, 0x0A})) << "east";
  EXPECT_EQ(board.Tiles[2][3], (Tile{EMPTY, 0x0A})) << "south";
  EXPECT_EQ(board.Tiles[2][2].Element, PLAYER);

  // Beside the edge the ring stays.
  LoadBoardArt({"@#"}, kLegend);
  // The player is at (1, 1), so the north and west neighbours have a coordinate of 0 and belong to
  // the EDGE ring.
  RunDebugCommand("ZAP");
  EXPECT_EQ(board.Tiles[1][0].Element, EDGE);
  EXPECT_EQ(board.Tiles[0][1].Element, EDGE);
  EXPECT_EQ(board.Tiles[2][1].Element, EMPTY);
  EXPECT_EQ(board.Tiles[1][2].Element, EMPTY);
}

TEST_F(DebugPromptTest, FlagsListingNamesFlagsKeysAndParameters) {
  TheWorld.Info.Flags.fill(' ');
  SetFlag("GATE");
  SetFlag("DEBUG");
  // A key count of 0 is not listed, 1 gives the bare name, and more adds the number: entry 1 holds
  // 3 and shows as "BLUEKEY: 3".
  TheWorld.Info.Keys = {0, 3, 1, 0, 0, 0, 0, 2};
  // Parameters are listed in the same way: 1 shows as "FLAG1", -4 as "FLAG7: -4", and a 0 as in
  // entry 64 is left out.
  TheWorld.Info.WorldParams[1] = 1;
  TheWorld.Info.WorldParams[7] = -4;
  TheWorld.Info.WorldParams[64] = 0;
  std::vector<std::string> lines;
  AppendFlagsListing(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"$** Flags **", "GATE", "DEBUG", "$** Keys **",
                                             "BLUEKEY: 3", "GREENKEY", "WHITEKEY: 2",
                                             "$** Custom World Parameters **", "FLAG1", "FLAG7: -4"}));
}

TEST_F(DebugPromptTest, FlagsCommandShowsTheListingInAWindow) {
  Type({'F', 'L', 'A', 'G', 'S', kKeyEnter, kKeyEscape});
  DebugPrompt();
  // One screen is recorded for each key read, as it stood before that key. Frame 5 is the prompt
  // with all five letters typed, and frame 6 is the open window.
  ASSERT_EQ(keys_.seen.size(), 7u);
  EXPECT_EQ(Text(keys_.seen[5], 63, 5, 5), "FLAGS") << "typed on sidebar row 5";
  const ScreenFrame& listing = keys_.seen[6];
  EXPECT_EQ(Inner(listing, 4), "List of Flags");
  EXPECT_EQ(Inner(listing, 13).substr(0, 1), "\xAF");
  EXPECT_NE(Inner(listing, 13).find("** Flags **"), std::string::npos);
  // FLAGS appears in its own listing because the flag is set before the command runs.
  EXPECT_EQ(Inner(listing, 14), "FLAGS");
  EXPECT_TRUE(FlagSet("FLAGS"));
  EXPECT_EQ(Text(63, 5, 11), std::string(11, ' ')) << "the prompt rows are blanked afterwards";
}

TEST_F(DebugPromptTest, WarpListSwitchesOnlyToAnotherBoard) {
  struct Case {
    std::vector<std::uint16_t> window_keys;
    std::int16_t board_after;
  };
  const Case cases[] = {
      {{kKeyDown, kKeyDown, kKeyEnter}, 2},
      {{kKeyEnter}, 0},                                 // the current board
      {{kKeyDown, kKeyDown, kKeyDown, kKeyEnter}, 0},   // Cancel
      {{kKeyDown, kKeyEscape}, 0},
  };
  BuildBoards(2);
  for (const Case& c : cases) {
    // The first row ends on board 2, and each row's key count assumes that the list opens on board
    // 0.
    SwitchBoard(0);
    // With the frames cleared, the five letters and Enter fill 0 to 5 again and frame 6 is this
    // row's window at its first key.
    keys_.seen.clear();
    Type({'b', 'o', 'a', 'r', 'd', kKeyEnter});
    for (std::uint16_t key : c.window_keys) Type({key});
    DebugPrompt();
    EXPECT_EQ(TheWorld.Info.CurrentBoard, c.board_after) << c.window_keys.size();
    ASSERT_GE(keys_.seen.size(), 7u);
    const ScreenFrame& shown = keys_.seen[6];
    EXPECT_EQ(Inner(shown, 4), "Warp To Board");
    EXPECT_NE(Inner(shown, 13).find("Board 0"), std::string::npos);
    EXPECT_EQ(Inner(shown, 14), "Board 1");
    EXPECT_EQ(Inner(shown, 15), "Board 2");
    EXPECT_EQ(Inner(shown, 16), "Cancel");
  }
}

TEST_F(DebugPromptTest, PathShowsTheRouteMapAndSpeedSetsTheTickDuration) {
  // The map is flat, 60 cells to a row, with cell (x, y) at (y - 1) * 60 + (x - 1). Cell (3, 2) is
  // entry 62 and cell (60, 25) the last, 1499.
  WorkBuffers.PlayerPathMap.assign(kPlayerPathMapSize, 0);
  WorkBuffers.PlayerPathMap[(2 - 1) * 60 + (3 - 1)] = 5;   // cell (3, 2)
  WorkBuffers.PlayerPathMap[(25 - 1) * 60 + (60 - 1)] = 'z';  // cell (60, 25)
  ScreenCells().Cells.fill(Cell{'.', 0x07});
  RunDebugCommand("PATH");
  EXPECT_EQ(At(2, 1), (Cell{5, ElementDefs[PLAYER].colour}));
  EXPECT_EQ(At(59, 24), (Cell{'z', ElementDefs[PLAYER].colour}));
  EXPECT_EQ(At(3, 1), (Cell{'.', 0x07})) << "cells valued 0 are left alone";
  WorkBuffers.PlayerPathMap.clear();

  Play.TickSpeed = 4;
  // Each Right raises the speed by one, from 4 to 6, and the duration comes out as twice that, 12.
  Type({kKeyRight, kKeyRight, kKeyEnter});
  RunDebugCommand("SPEED");
  EXPECT_EQ(Play.TickSpeed, 6);
  EXPECT_EQ(Play.TickDuration, 12);
}

TEST_F(DebugPromptTest, StatsOpensTheBoardInspector) {
  Type({'S', 'T', 'A', 'T', 'S', kKeyEnter, kKeyEscape});
  DebugPrompt();
  ASSERT_EQ(keys_.seen.size(), 7u);
  EXPECT_EQ(Inner(keys_.seen[6], 4), "Inspecting Board");
}

}  // namespace
}  // namespace yrk::testing
