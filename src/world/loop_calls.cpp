/*
 * Forwards the loops' requests one to one, except that showing the high scores first loads them,
 * so each showing starts from a fresh load; callers need none of the headers included here.
 */
#include "world/loop_calls.h"

#include "world/debug_prompt.h"
#include "world/high_scores.h"
#include "world/world_chooser.h"
#include "world/world_file.h"
#include "world/world_load.h"

namespace yrk {

bool LoadWorldFromLoop(std::string_view name, std::string_view extension) {
  return LoadWorld(name, extension).Loaded();
}

bool ChooseWorldFromTitle(std::string_view extension, bool* load_failed) {
  return WorldChooser(extension, load_failed);
}

void ShowHighScoresFromTitle() {
  LoadHighScores();
  ShowHighScores();
}

void OfferHighScoreFromLoop(std::int16_t score) { HighScoreAdd(score); }

void DebugPromptFromLoop() { DebugPrompt(); }

}  // namespace yrk
