/*
 * Checks the starting state that the world model's reset functions give: the settings table, the
 * stat template, a cleared board and a new one-board world. The tests work on the globals
 * WorldSettings, ElementDefs and TheWorld, which outlive a test, so each one that depends on old
 * contents first sets them itself. Most dirty a few fields, call the reset, then check both what
 * was cleared and what had to survive. Clearing the live board reads the player's colour from
 * ElementDefs, so InitElementDefs has to run before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "elements/element_table.h"
#include "game/world_load.h"
#include "store/store.h"
#include "world/board_pack.h"
#include "world/model.h"

namespace yrk {
namespace {

TEST(WorldSettingsTest, ResetGivesTheDefaults) {
  // 999 is none of the expected defaults, so an entry the reset skips shows up as a mismatch.
  WorldSettings.fill(999);
  ResetWorldSettings();
  const std::pair<int, int> fixed[] = {
      {kAltChar, 1},         {kOuchDamage, 10},    {kTorchRatioX, 1},     {kTorchRatioY, 2},
      {kTorchSize, 50},      {kBombRatioX, 1},     {kBombRatioY, 2},      {kBombSize, 50},
      {kMaxStatsSetting, 150}, {kMaxOopLines, 33}, {kGracePeriod, 0},     {kFriendlyFire, 1},
      {kThemeBgSidebar, 1},  {kThemeFgText1, 15},  {kThemeFgText2, 14},   {kThemeFgAlt, 0},
      {kThemeBgAlt1, 7},     {kThemeBgAlt2, 3},    {kThemeFgSpecial, 12}, {kThemeBlinking, 0},
      {kStartBoard, -1},     {kFlagLength, 20},
  };
  for (auto [index, value] : fixed) EXPECT_EQ(WorldSettings[index], value) << index;

  struct Colour {
    int c, r, g, b;
  };
  const Colour palette[] = {
      {0, 0, 0, 0},    {1, 0, 0, 42},    {2, 0, 42, 0},    {4, 42, 0, 0},    {6, 42, 21, 0},
      {7, 42, 42, 42}, {8, 21, 21, 21},  {9, 21, 21, 63},  {14, 63, 63, 21}, {15, 63, 63, 63},
  };
  for (const Colour& p : palette) {
    // Three consecutive entries per colour, in the order red, green, blue: colour 4 takes
    // kPaletteBase + 12 to + 14.
    const int at = kPaletteBase + 3 * p.c;
    EXPECT_EQ((std::vector<int>{WorldSettings[at], WorldSettings[at + 1], WorldSettings[at + 2]}),
              (std::vector<int>{p.r, p.g, p.b}))
        << "colour " << p.c;
  }
  // The blue of colour 15 sits at index kSettingCount itself, so the constant is the highest valid
  // index, not one past it.
  EXPECT_EQ(kPaletteBase + 3 * 15 + 2, kSettingCount);
}

TEST(DefaultStatTemplateTest, HasCycleMarkerAndNoChain) {
  const Stat stat = DefaultStatTemplate();
  EXPECT_EQ(stat.Cycle, 255);
  EXPECT_EQ(stat.Follower, -1);
  EXPECT_EQ(stat.Leader, -1);
  EXPECT_EQ(stat.X, 0);
  EXPECT_EQ(stat.ScriptLen, 0);
  EXPECT_EQ(stat.Script, nullptr);
}

// Legend: ' ' EDGE, '#' yellow NORMAL, '.' EMPTY, '@' PLAYER.
char Symbol(const Tile& tile) {
  // Wall, edge and floor must match in colour as well as element. The player matches by element
  // alone, and anything unexpected becomes '?', which no expected row contains.
  if (tile == Tile{1, 0}) return ' ';
  if (tile == Tile{22, 0x0E}) return '#';
  if (tile == Tile{0, 0}) return '.';
  if (tile.Element == 4) return '@';
  return '?';
}

TEST(ClearBoardTest, WallsThePlayfieldAndPlacesThePlayer) {
  InitElementDefs();
  Board& board = TheWorld.Board;
  // StartX and LocalCounters[3] must survive the clear, while MaxShots and IsDark must go back to
  // their defaults.
  board.Info.StartX = 7;
  board.Info.LocalCounters[3] = 44;
  board.Info.MaxShots = 3;
  board.Info.IsDark = 1;
  board.Stats[0].P1 = 9;
  // A foreign tile where the player will stand; it must not end up in his UnderTile.
  board.Tiles[30][12] = Tile{9, 9};
  ClearBoard();

  // Rows 0, 1, 12, 25 and 26 of the 62-cell-wide ring.
  const std::string wall = " " + std::string(60, '#') + " ";
  const std::string inner = " #" + std::string(58, '.') + "# ";
  std::string player_row = inner;
  // The row strings begin at column 0, so string index 30 is board column 30.
  player_row[30] = '@';
  const std::pair<int, std::string> rows[] = {
      {0, std::string(62, ' ')}, {1, wall}, {2, inner}, {12, player_row},
      {24, inner},               {25, wall}, {26, std::string(62, ' ')},
  };
  for (const auto& [y, want] : rows) {
    std::string got;
    for (int x = 0; x <= 61; ++x) got += Symbol(board.Tiles[x][y]);
    EXPECT_EQ(got, want) << "row " << y;
  }
  // Symbol ignores the player's colour, so it is checked here.
  EXPECT_EQ(board.Tiles[30][12].Colour, 0x1F);
  // StatCount is the highest stat index: 0 still leaves the player in Stats[0].
  EXPECT_EQ(board.StatCount, 0);
  const Stat& player = board.Stats[0];
  EXPECT_EQ(player.X, 30);
  EXPECT_EQ(player.Y, 12);
  EXPECT_EQ(player.Cycle, 1);
  EXPECT_EQ(player.P1, 9);  // other fields keep their values
  EXPECT_EQ(player.UnderTile, Tile{});
  EXPECT_EQ(player.Script, nullptr);
  EXPECT_EQ(board.Info.MaxShots, 255);
  EXPECT_EQ(board.Info.IsDark, 0);
  EXPECT_EQ(board.Info.StartX, 7);
  EXPECT_EQ(board.Info.LocalCounters[3], 44);
  EXPECT_TRUE(board.Name.Empty());
}

// The player takes the colour the element table has at the time, as a
// world's customisation file may have changed it.
TEST(ClearBoardTest, ThePlayerTakesThePlayerElementsTableColour) {
  InitElementDefs();
  ElementDefs[PLAYER].colour = 0x2E;
  ClearBoard();
  EXPECT_EQ(TheWorld.Board.Tiles[30][12], (Tile{PLAYER, 0x2E}));
  // Puts the shared table back, or later tests would see colour 0x2E.
  InitElementDefs();
}

// The model clears any board value with the colour it is given; the live
// board and the element table play no part.
TEST(ClearBoardTest, ABoardValueIsClearedApartFromTheLiveBoard) {
  InitElementDefs();
  TheWorld.Board.Tiles[30][12] = Tile{9, 9};
  TheWorld.Board.Name = "Live";
  auto value = std::make_unique<Board>();
  // A corner of the outer ring, to show that the clear rewrites the edge cells too.
  value->Tiles[0][26] = Tile{9, 9};
  ClearBoard(*value, 0x2E);
  EXPECT_EQ(value->Tiles[30][12], (Tile{PLAYER, 0x2E}));
  EXPECT_EQ(value->Tiles[0][26], (Tile{EDGE, 0}));
  EXPECT_EQ(value->Tiles[1][1], (Tile{NORMAL, 0x0E}));
  EXPECT_EQ(TheWorld.Board.Tiles[30][12], (Tile{9, 9}));
  EXPECT_EQ(TheWorld.Board.Name.View(), "Live");
}

TEST(NewWorldTest, BuildsTheEmptyOneBoardWorld) {
  SetBlockStoreConfig({});
  BlockStoreInit(true, true);
  // AllocateIoBuffer takes no size argument, so the size is set before the call.
  IoBufferSize = kIoBufferStartSize;
  AllocateIoBuffer();
  // NewWorld releases the stored boards of the world before it; slots left from an earlier test
  // would not belong to the store just started.
  TheWorld.BoardSlots = {};
  TheWorld.BoardLen = {};
  WorldInfo& info = TheWorld.Info;
  info.Ammo = 5;
  info.Keys[2] = 1;
  info.WorldParams[64] = 8;
  // Unlike the counters around it, GraceTicks is expected to come through NewWorld unchanged.
  info.GraceTicks = 4;
  info.IsSave = 1;
  info.CurrentBoard = 3;
  WorldSettings[kOuchDamage] = 77;

  NewWorld();

  EXPECT_EQ(info.Name, "Template");
  EXPECT_EQ(info.Ammo, 0);
  EXPECT_EQ(info.Health, 100);
  EXPECT_EQ(info.Keys[2], 0);
  EXPECT_EQ(info.WorldParams[64], 0);
  EXPECT_EQ(info.GraceTicks, 4);
  EXPECT_EQ(info.IsSave, 0);
  EXPECT_EQ(info.CurrentBoard, 0);
  EXPECT_EQ(std::string(info.Flags.begin(), info.Flags.end()), std::string(kFlagBytes, ' '));
  EXPECT_EQ(WorldSettings[kOuchDamage], 10);
  EXPECT_EQ(TheWorld.BoardCount, 0);
  EXPECT_EQ(TheWorld.Board.Name, "Title screen");
  EXPECT_EQ(TheWorld.Board.Tiles[30][12].Element, 4);
  // Board 0's slot holds the cleared board, packed before it was named.
  EXPECT_EQ(TheWorld.BoardSlots[0].Kind, SlotKind::Extended);
  // 49 runs: two 61-cell walls, 23 floor runs, 22 wall pairs, the player and
  // the floor split by him.
  EXPECT_EQ(TheWorld.BoardLen[0], 51 + 3 * 49 + 86 + 2 + 33);

  // Slots go back while the block store is still running, so the shutdown comes last.
  FreeBoardSlots();
  ReleaseIoBuffer();
  BlockStoreShutdown();
}

}  // namespace
}  // namespace yrk
