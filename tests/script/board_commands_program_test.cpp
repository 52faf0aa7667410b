// Board commands in the whole program, run headless on a saved world: a
// tile put on the board shows on the screen, the tile export reaches an
// existing OUTPUT.TXT and a quick save writes its file.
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

namespace yrk {
namespace {

// A world of one board: an object at (10, 5) with the script, the player at
// (30, 12) and a gem at (12, 5). The world file's bytes.
std::string WorldFile(const std::string& script) {
  testing::BeginWorld("CMDS");
  std::vector<std::string_view> art(11, "");
  art[4] = "         O g";
  art.push_back("                             @");
  testing::LoadBoardArt(art, {{'O', {OBJECT, 0x0F}}, {'@', {PLAYER, 0x1F}}, {'g', {GEM, 0x0E}}});
  Stat& object = TheWorld.Board.Stats[1];
  object.P1 = 'O';
  testing::GiveStatScript(1, script);
  return testing::SavedWorldBytes("CMDS", "yrk_boardcmds_prog_");
}

TEST(BoardCommandsProgramTest, PutExportAndQuickSaveInAPlayedWorld) {
  const std::string script =
      "@builder\r#PUT S BLACK SOLID\r#OUT 10 5 2 0\r#XOUT\r#QUICKSAVE SLOT1\r#END\r";
  const std::vector<std::pair<std::string, std::string>> files = {
      {"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"},
      {"CMDS.YRK", WorldFile(script)},
      {"OUTPUT.TXT", "first\r\n"}};
  const test::HeadlessRun run =
      test::RunHeadless({"CMDS", "--seed", "3", "--keys", "P WAIT:50 RIGHT WAIT:50"}, files);
  ASSERT_TRUE(run.Screen) << run.Stderr;
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  // The solid wall south of the object, black on black.
  EXPECT_EQ(run.At(9, 5).Char, ElementDefs[SOLID].glyph);
  EXPECT_EQ(run.At(9, 5).Attr, 0x00);
  ASSERT_TRUE(run.Files.count("OUTPUT.TXT"));
  EXPECT_EQ(run.Files.at("OUTPUT.TXT"), "first\r\n#PUT BY 2 0 14 0 GEM\r\n");
  EXPECT_TRUE(run.Files.count("SLOT1.SAV")) << "files left: " << run.Files.size();
}

}  // namespace
}  // namespace yrk
