// yrk-world info: the summary of a world and what loading it would change.
#include <gtest/gtest.h>

#include <sstream>

#include "support/world_source_fixture.h"
#include "worldsrc/info.h"

namespace yrk::testing {
namespace {

// The text is returned for a refused file too, since the reason for the refusal is written into
// it.
std::string Summary(const Bytes& file, bool expect_loadable = true) {
  std::ostringstream out;
  EXPECT_EQ(worldsrc::WriteWorldSummary(file, out), expect_loadable);
  return out.str();
}

TEST_F(WorldSourceTest, InfoListsBoardsStatsScriptsAndExits) {
  const std::string summary = Summary(PlainEngineWorld());
  // The script's 32 bytes are its four lines with their newlines, 7 + 7 + 13 + 5. They are counted
  // once, though a second object shares them.
  for (const char* line : {"name: \"PLAIN\"", "boards: 2", "0: \"Title\"",
                           "1: \"First room\"  stats 3, scripts 1 (32 bytes, 1 shared)", "exits: north 1"}) {
    EXPECT_NE(summary.find(line), std::string::npos) << line << "\n" << summary;
  }
}

TEST_F(WorldSourceTest, InfoSaysWhatTheEngineWouldRepairOrRefuse) {
  worldsrc::StoredWorld world;
  std::string error;
  ASSERT_TRUE(worldsrc::ParseStoredWorld(PlainEngineWorld(), world, error));
  world.Boards[1].Cells[0] = Tile{99, 0};
  // With the counts cleared, the encoder makes plain runs from the changed cells; the old counts
  // would no longer fit them.
  world.Boards[1].RunCounts.clear();
  world.Trailing = {1, 2};
  Bytes file;
  ASSERT_TRUE(worldsrc::EncodeStoredWorld(world, file, error));
  const std::string summary = Summary(file);
  EXPECT_NE(summary.find("board 1: 1 cells of elements above the table become TIGER"), std::string::npos)
      << summary;
  EXPECT_NE(summary.find("2 bytes after the last board are ignored"), std::string::npos) << summary;
  // One changed byte in the header turns the same file from one that loads with repairs into one
  // that is refused.
  file[0] = 0xFE;
  EXPECT_NE(Summary(file, false).find("the engine refuses this file: the file is of a newer format"),
            std::string::npos);
}

}  // namespace
}  // namespace yrk::testing
