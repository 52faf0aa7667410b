// What a world brings along when it comes into memory: its parameter file
// and its high-score list.
#include "script/world_params.h"
#include "world/companion_files.h"
#include "world/file_places.h"
#include "world/high_scores.h"
#include "world/model.h"
#include "world/world_file_internal.h"
#include "world/world_hooks.h"

namespace yrk {

void LoadWorldIni() {
  LoadWorldParameters(FindCompanionFile(WorldDirectory(), TheWorld.Info.Name.View(), ".INI"));
}

void LoadWorldHighScores() { LoadHighScores(); }

}  // namespace yrk
