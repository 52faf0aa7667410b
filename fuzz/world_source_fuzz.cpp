// Feeds arbitrary bytes as a world file to unpack-then-pack. Every file the
// engine's loader accepts must unpack, and every file that unpacks must pack
// back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/world_load.h"
#include "worldsrc/stored_world.h"
#include "worldsrc/world_source.h"
#include "world_start.h"

namespace {

void IgnoreOverflow(int) {}

void StartOnce() { yrk::fuzz::StartWorldEngine(IgnoreOverflow); }

// Whether the engine's loader takes the file, leaving the empty world after.
bool EngineLoads(const std::vector<std::uint8_t>& bytes) {
  using namespace yrk;
  const bool loaded = LoadWorldBytes(bytes, "").Loaded();
  fuzz::BackToTheEmptyWorld();
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace yrk::worldsrc;
  StartOnce();
  const Bytes bytes(data, data + size);
  SourceFiles source;
  std::string error;
  const bool unpacked = UnpackWorld(bytes, source, error);
  if (!unpacked) {
    if (EngineLoads(bytes)) std::abort();
    return 0;
  }
  Bytes packed;
  Diagnostics diagnostics;
  if (!PackWorld(source, packed, diagnostics) || packed != bytes) std::abort();
  return 0;
}
