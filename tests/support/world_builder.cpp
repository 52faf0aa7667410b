/*
 * Builds a world in the engine's global state and turns it into file bytes. BeginWorld opens the
 * store, the caller fills TheWorld, and SavedWorldBytes saves it, reads the file back and closes
 * the store, so code that goes on using the engine must open it again.
 */
#include "support/world_builder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/world_save.h"
#include "game/world_load.h"
#include "store/store.h"
#include "support/engine_fixture.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/model.h"
#include "world/world_file.h"

namespace yrk::testing {

void OpenWorldStore() {
  OpenBoardStore(true, true);
  NewWorld();
}

void CloseWorldStore() {
  FreeBoardSlots();
  TheWorld.BoardCount = 0;
  ReleaseIoBuffer();
  BlockStoreShutdown();
}

void BeginWorld(const std::string& name) {
  ScreenSelectWriter(ScreenWriterKind::kColourDirect);
  OpenWorldStore();
  TheWorld.Info.Name = name;
}

void GiveStatScript(int i, std::string_view script) {
  Stat& stat = TheWorld.Board.Stats[static_cast<std::size_t>(i)];
  stat.Script = ScriptText::Copy(script);
  // The length is a signed 16-bit field, so a script may have at most 32767 bytes.
  stat.ScriptLen = static_cast<std::int16_t>(script.size());
  stat.ScriptPos = 0;
}

std::string SavedWorldBytes(const std::string& name, const std::string& scratch) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / (scratch + std::to_string(::getpid()));
  fs::create_directories(dir);
  EXPECT_TRUE(SaveWorld((dir / name).string(), ".YRK"));
  // Read before remove_all deletes the folder; a failed save is only recorded, so cleanup still
  // runs.
  std::ifstream in(dir / (name + ".YRK"), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  fs::remove_all(dir);
  CloseWorldStore();
  return bytes.str();
}

}  // namespace yrk::testing
