#include "script/conditions.h"

#include <gtest/gtest.h>

#include <string>

#include "script/counters.h"
#include "script/flags.h"
#include "script/kinds.h"
#include "script/reader.h"
#include "script/script_fixture.h"
#include "support/board_fixture.h"
#include "world/element_defs.h"

namespace yrk {
namespace {

using testing::Log;

// Legend: '.' empty, '#' white solid, 'r' red gem (0Ch), 'k' black gem (00h),
// 'u' red gem on blue (1Ch), 'f' fake wall; '@' the player, 'O' the object.
const testing::ArtLegend kLegend = {
    {'.', {EMPTY, 0x00}}, {'#', {SOLID, 0x0F}}, {'r', {GEM, 0x0C}},    {'k', {GEM, 0x00}},
    {'u', {GEM, 0x1C}},   {'f', {FAKE, 0x0E}},  {'@', {PLAYER, 0x1F}}, {'O', {OBJECT, 0x0F}},
};

class ConditionTest : public testing::ScriptFixture {
 protected:
  // The board of most cases: the object (stat 1) at (3, 2), the player at (5, 3).
  void StandardBoard(std::string_view condition) {
    testing::LoadBoardArt(
        {
            "..#..",
            ".rO..",
            "..u.@",
            "k....",
        },
        kLegend);
    AttachScript(1, std::string(condition) + "\r");
  }

  // Evaluates the condition text as #IF would: its first word is read first.
  bool Holds() {
    std::int16_t& cursor = TheWorld.Board.Stats[1].ScriptPos;
    ScriptReadWord(1, cursor);
    return EvaluateCondition(1, cursor);
  }
};

struct ConditionCase {
  const char* condition;
  bool holds;
  const char* fault;  // the message shown, or nullptr
};

TEST_F(ConditionTest, EvaluatesEveryKeyword) {
  const ConditionCase cases[] = {
      {"ALLIGNED", false, nullptr},
      {"NOT ALLIGNED", true, nullptr},
      {"NOT NOT ALLIGNED", false, nullptr},
      {"CONTACT", false, nullptr},  // diagonal neighbours of the player do not count
      {"BLOCKED N", true, nullptr},
      {"BLOCKED E", false, nullptr},
      {"BLOCKED W", true, nullptr},                          // a gem is not walkable
      {"BLOCKED ZIGZAG", true, "ERR:Bad direction ZIGZAG"},  // (0, 0): the object's own cell
      {"COLOR W RED", true, nullptr},
      {"COLOR W RED BLACK", true, nullptr},
      {"COLOR S RED", true, nullptr},         // foreground only, any background
      {"COLOR S RED BLACK", false, nullptr},  // exact attribute 0Ch
      {"COLOR S RED DKBLUE", true, nullptr},  // exact attribute 1Ch
      {"COLOR N WHITE", true, nullptr},
      {"COLOR I BLACK", true, nullptr},  // what the object stands on
      {"COLOR N 300", false, "ERR:Unknown color"},
      {"COLOR N", false, "ERR:Unknown color"},
      {"AT 3 2", true, nullptr},
      {"AT 2 3", false, nullptr},
      {"AT 3", false, "ERR:Bad condition"},
      {"DETECT W GEM", true, nullptr},
      {"DETECT W RED GEM", true, nullptr},
      {"DETECT W BLACK GEM", false, nullptr},
      {"DETECT N SOLID", true, nullptr},
      {"DETECT I EMPTY", true, nullptr},
      {"DETECT PLAYER EMPTY", true, nullptr},
      {"DETECT PLAYER FAKE", false, nullptr},
      {"DETECT N NOTHING", false, "ERR:Bad object kind"},
      {"DETECT BY 99 99 EMPTY", false, nullptr},  // beyond the board: no tile
      {"ANY GEM", true, nullptr},
      {"ANY BLACK GEM", true, nullptr},
      {"ANY RED BLACK GEM", true, nullptr},
      {"ANY BLUE GEM", false, nullptr},
      {"ANY DARKNESS", true, nullptr},
      {"ANY OBJECT", true, nullptr},  // the object asking counts
      {"ANY SLIME", false, nullptr},
      {"ANY YELLOW BLUE OBJECT", false, nullptr},
      {"ANY 300 GEM", false, "ERR:Bad object kind"},
      {"WITHIN 2", false, nullptr},  // 2^2 + 1.75 * 1^2 = 5.75 > 4
      {"WITHIN 3", true, nullptr},
      {"UNSETFLAG", false, nullptr},
      // A missing condition is a bad one, also after NOT or a lone THEN
      // (an empty word would find an empty flag slot).
      {"", false, "ERR:Bad condition"},
      {"THEN", false, "ERR:Bad condition"},
      {"NOT", false, "ERR:Bad condition"},
      {"NOT THEN", false, "ERR:Bad condition"},
      {"THEN ALLIGNED", false, nullptr},  // a flag named THEN, as before
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.condition);
    Log().flashes.clear();
    StandardBoard(c.condition);
    EXPECT_EQ(Holds(), c.holds);
    if (c.fault == nullptr) {
      EXPECT_TRUE(Log().flashes.empty());
      EXPECT_NE(TheWorld.Board.Stats[1].ScriptPos, -1);
    } else {
      EXPECT_EQ(Log().flashes, std::vector<std::string>{c.fault});
      EXPECT_EQ(TheWorld.Board.Stats[1].ScriptPos, -1);
    }
  }
}

TEST_F(ConditionTest, PlayerDistances) {
  struct Case {
    int player_x, player_y;
    const char* condition;
    bool holds;
  };
  // The object stands at (10, 10).
  const Case cases[] = {
      {13, 10, "WITHIN 3", true},    {10, 13, "WITHIN 3", false},  // 9 * 7/4 > 9
      {10, 12, "WITHIN 3", true},    {10, 10, "WITHIN 0", true},
      {50, 10, "WITHIN 182", false},  // 182^2 wraps to a negative 16-bit limit
      {11, 10, "CONTACT", true},     {10, 9, "CONTACT", true},
      {11, 11, "CONTACT", false},    {10, 10, "CONTACT", false},
      {10, 25, "ALLIGNED", true},    {1, 10, "ALLIGNED", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.condition) + " " + std::to_string(c.player_x) + "," +
                 std::to_string(c.player_y));
    PlaceStat(0, c.player_x, c.player_y, "");
    Object(std::string(c.condition) + "\r");
    EXPECT_EQ(Holds(), c.holds);
  }
}

TEST_F(ConditionTest, CountersCompare) {
  TheWorld.Info.Gems = 10;
  TheWorld.Board.Info.LocalCounters[1] = -3;
  TheWorld.Info.Keys[2] = 200;  // byte counter: reads -56
  const ConditionCase cases[] = {
      {"GEMS ABOVE 9", true, nullptr},
      {"GEMS ABOVE 10", false, nullptr},
      {"GEMS BELOW 11", true, nullptr},
      {"GEMS IS 10", true, nullptr},
      {"HEALTH BELOW 50", false, nullptr},
      {"AMMO", false, nullptr},
      {"GEMS", true, nullptr},
      {"LOCAL1", false, nullptr},  // only above 0 holds
      {"LOCAL1 IS -3", true, nullptr},
      {"GREENKEY BELOW 0", true, nullptr},
      {"THISX IS 10", true, nullptr},
      {"ARRAY", false, nullptr},
      {"GEMS IS", false, "ERR:Could not read IS value"},
      {"LOCAL1 ABOVE", true, "ERR:Could not read ABOVE value"},  // compared with -128
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.condition);
    Log().flashes.clear();
    Object(std::string(c.condition) + "\r");
    EXPECT_EQ(Holds(), c.holds);
    EXPECT_EQ(Log().flashes.empty(), c.fault == nullptr);
    if (c.fault != nullptr) {
      EXPECT_EQ(Log().flashes, std::vector<std::string>{c.fault});
    }
  }
}

TEST_F(ConditionTest, CursorStopsOnTheCommand) {
  for (const char* condition : {"GEMS ABOVE 9 GO N", "AMMO GO N", "ALLIGNED GO N",
                                "NOT BLOCKED E GO N", "DETECT N EMPTY GO N", "ANY RED GEM GO N",
                                "COLOR N RED GO N", "COLOR N RED BLACK GO N", "SOMEFLAG GO N"}) {
    SCOPED_TRACE(condition);
    StandardBoard(condition);
    Holds();
    ScriptReadWord(1, TheWorld.Board.Stats[1].ScriptPos);
    EXPECT_EQ(ScriptRun.CurrentWord.Str(), "GO");
  }
}

TEST_F(ConditionTest, FlagsChanceAndFunctions) {
  SetFlag("DOOROPEN");
  SetFlag("ALLIGNED");  // can be set, but the keyword wins
  SetFlag("GEMS");
  PlaceStat(0, 30, 12, "");
  const ConditionCase cases[] = {
      {"DOOROPEN", true, nullptr},
      {"NOT DOOROPEN", false, nullptr},
      {"ALLIGNED", false, nullptr},
      {"GEMS", false, nullptr},  // a counter name is always the counter
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.condition);
    Object(std::string(c.condition) + "\r");
    EXPECT_EQ(Holds(), c.holds);
  }

  Object("RND\r");
  FixDraws({0});
  EXPECT_TRUE(Holds());
  Object("RND\r");
  FixDraws({1});
  EXPECT_FALSE(Holds());
}

struct KindCase {
  const char* words;
  bool ok;
  ElementId element;
  std::uint8_t colour;
  bool fore_black, back_black;
};

TEST_F(ConditionTest, ReadsTileKinds) {
  TheWorld.Board.Info.LocalCounters[2] = 4;
  const KindCase cases[] = {
      {"GEM", true, GEM, 0, false, false},
      {"RED GEM", true, GEM, 0x0C, false, false},
      {"BLACK GEM", true, GEM, 0, true, false},
      {"RED BLACK GEM", true, GEM, 0x0C, false, true},
      {"YELLOW BLUE OBJECT", true, OBJECT, 0x9E, false, false},
      {"31 SOLID", true, SOLID, 31, false, false},
      {"7 SOLID", true, SOLID, 7, false, false},
      {"31 WHATEVER SOLID", true, SOLID, 31, false, false},  // no background to combine
      {"LOCAL2 GEM", true, GEM, 4, false, false},            // a counter as a colour
      {"DARKNESS", true, DARKNESS, 0, false, false},
      {"300 GEM", false, 0, 0, false, false},
      {"RED 300 GEM", false, 0, 0x0C, false, false},
      {"RED BLUE NOTHING", false, 0, 0x9C, false, false},
      {"NOTHING", false, 0, 0, false, false},
      {"", false, 0, 0, false, false},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.words);
    Object(std::string(c.words) + "\r");
    TileKind kind;
    EXPECT_EQ(ReadTileKind(1, TheWorld.Board.Stats[1].ScriptPos, kind), c.ok);
    if (c.ok) {
      EXPECT_EQ(kind.Element, c.element);
    }
    EXPECT_EQ(kind.Colour, c.colour);
    EXPECT_EQ(kind.ForeIsBlack, c.fore_black);
    EXPECT_EQ(kind.BackIsBlack, c.back_black);
  }
}

TEST_F(ConditionTest, FindsTilesRowByRow) {
  testing::LoadBoardArt({std::string(57, '.') + "r.r", "r"}, kLegend);
  TheWorld.Board.Tiles[60][25] = Tile{GEM, 0x0C};
  TileKind kind;
  kind.Element = GEM;
  std::vector<std::pair<int, int>> found;
  int x = 0;
  int y = 1;
  while (FindNextTile(x, y, kind)) found.emplace_back(x, y);
  EXPECT_EQ(found, (std::vector<std::pair<int, int>>{{58, 1}, {60, 1}, {1, 2}, {60, 25}}));

  // Starts outside the playfield neither read outside the board nor hang.
  for (auto [sx, sy] : std::vector<std::pair<int, int>>{{-40, -3}, {200, 5}, {3, 300}, {61, 26}}) {
    x = sx;
    y = sy;
    const bool any = FindNextTile(x, y, kind);
    EXPECT_TRUE(!any || (x >= 1 && x <= 60 && y >= 1 && y <= 25));
  }
}

}  // namespace
}  // namespace yrk
