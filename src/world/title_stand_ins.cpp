#include "world/title_stand_ins.h"

#include "world/world_file.h"

namespace yrk {

bool LoadWorldFromLoop(std::string_view name, std::string_view extension) {
  return LoadWorld(name, extension);
}

// TODO(chooser): WorldChooser (extension).
bool ChooseWorldFromTitle(std::string_view /*extension*/) { return false; }

// TODO(high scores): LoadHighScores(); ShowHighScores();
void ShowHighScoresFromTitle() {}

// TODO(high scores): HighScoreAdd (score).
void OfferHighScoreFromLoop(std::int16_t /*score*/) {}

// TODO(debug prompt): DebugPrompt().
void DebugPromptFromLoop() {}

}  // namespace yrk
