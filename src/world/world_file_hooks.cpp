// What a world brings along when it comes into memory: its parameter file
// and its high-score list.
#include "script/world_params.h"
#include "world/companion_files.h"
#include "world/file_places.h"
#include "world/model.h"
#include "world/world_file_internal.h"
#include "world/world_hooks.h"

namespace yrk {

void LoadWorldIni() {
  LoadWorldParameters(FindCompanionFile(WorldDirectory(), TheWorld.Info.Name.View(), ".INI"));
}

// Stand-in until the high scores exist: LoadHighScores ().
void LoadWorldHighScores() {}

}  // namespace yrk
