#pragma once
// Calls from the title and play loops into work that lives elsewhere. Each is
// one function in title_stand_ins.cpp; until its owner lands it has the least
// body, and plugging the real operation in is a one-line change there.
#include <cstdint>
#include <string_view>

namespace yrk {

// LoadWorld (name, extension): true when the world was loaded.
bool LoadWorldFromLoop(std::string_view name, std::string_view extension);
// WorldChooser (extension): true when a file was chosen and loaded.
bool ChooseWorldFromTitle(std::string_view extension);
// LoadHighScores, then ShowHighScores.
void ShowHighScoresFromTitle();
// HighScoreAdd (score) at the end of a game lost.
void OfferHighScoreFromLoop(std::int16_t score);
// DebugPrompt.
void DebugPromptFromLoop();

}  // namespace yrk
