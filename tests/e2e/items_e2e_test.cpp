// Keys, doors and an edge crossing played through the whole program,
// headless, in a two-board world saved by the engine with a customisation
// file that puts a blank before the colour names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "store/store.h"
#include "support/board_fixture.h"
#include "support/headless_run.h"
#include "support/world_builder.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/model.h"
#include "world/world_file.h"

namespace yrk::test {
namespace {

// '@' the player, 'k' a blue key, 'K' a blue door, 'g' a gem.
const testing::ArtLegend kLegend = {
    {'@', {PLAYER, 0x1F}}, {'k', {KEY, 0x09}}, {'K', {DOOR, 0x1F}}, {'g', {GEM, 0x0D}}};

std::vector<std::string_view> OnRow12(std::string_view row) {
  std::vector<std::string_view> art(11, "");
  art.push_back(row);
  return art;
}

// Board 0: floor, a blue door, a blue key and the player at the west end of
// row 12, its west exit leading to board 1. Board 1: the player in the
// middle and a gem near its east end.
std::string KeysWorldFile() {
  testing::BeginWorld("KEYS");
  TheWorld.BoardCount = 1;
  TheWorld.Info.CurrentBoard = 1;
  testing::LoadBoardArt(OnRow12("                             @                   g"), kLegend);
  TheWorld.Board.Name = "East";
  PackBoard();
  TheWorld.Info.CurrentBoard = 0;
  testing::LoadBoardArt(OnRow12(" Kk@"), kLegend);
  TheWorld.Board.Name = "West";
  TheWorld.Board.Info.Exits[2] = 1;
  return testing::SavedWorldBytes("KEYS", "yrk_items_");
}

HeadlessRun PlayKeysWorld(const std::string& steps) {
  static const std::string world = KeysWorldFile();
  const std::vector<std::pair<std::string, std::string>> files = {
      {"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"},
      {"KEYS.YRK", world},
      {"KEYS.CFG", "KEY.MSG.TOUCH1=\"You now have the \"\r\nDOOR.MSG.TOUCH1=\"The \"\r\n"}};
  return RunHeadless({"KEYS", "--seed", "5", "--keys", "P WAIT:50 " + steps}, files);
}

Cell BoardCell(const HeadlessRun& run, int x, int y) { return run.At(x - 1, y - 1); }
constexpr std::uint8_t kPlayerGlyph = 0x02;

TEST(ItemsE2eTest, TheKeyIsTakenTheDoorOpensAndTheWestEdgeLeadsToTheNextBoard) {
  const HeadlessRun key = PlayKeysWorld("LEFT WAIT:30");
  ASSERT_TRUE(key.Screen) << key.Stderr;
  EXPECT_EQ(key.ExitStatus, 0) << key.Stderr;
  EXPECT_NE(key.Row(24, 0, 60).find("You now have the Blue key."), std::string::npos) << key.Row(24);
  EXPECT_EQ(key.At(72, 12).Char, ElementDefs[KEY].glyph) << "the blue key in the sidebar's key row";
  EXPECT_EQ(BoardCell(key, 3, 12).Char, kPlayerGlyph);

  const HeadlessRun door = PlayKeysWorld("LEFT WAIT:30 LEFT WAIT:30");
  ASSERT_TRUE(door.Screen) << door.Stderr;
  EXPECT_NE(door.Row(24, 0, 60).find("The Blue door is now open."), std::string::npos) << door.Row(24);
  EXPECT_EQ(door.At(72, 12).Char, ' ') << "the key was used up";
  EXPECT_EQ(BoardCell(door, 2, 12).Char, kPlayerGlyph);

  const HeadlessRun crossed = PlayKeysWorld("LEFT WAIT:30 LEFT WAIT:30 LEFT WAIT:30 LEFT WAIT:60");
  ASSERT_TRUE(crossed.Screen) << crossed.Stderr;
  EXPECT_EQ(BoardCell(crossed, 60, 12).Char, kPlayerGlyph) << "arrived at the east end of board 1";
  EXPECT_EQ(BoardCell(crossed, 50, 12).Char, ElementDefs[GEM].glyph);
  EXPECT_EQ(BoardCell(crossed, 30, 12).Char, ' ') << "board 1's player left his old place";
}

}  // namespace
}  // namespace yrk::test
