#pragma once
// Calls from the title and play loops into the world files, the chooser, the
// high scores and the debug prompt, one function each (loop_calls.cpp), so
// that the loops name one operation per menu key.
#include <cstdint>
#include <string_view>

namespace yrk {

// LoadWorld (name, extension): true when the world was loaded.
bool LoadWorldFromLoop(std::string_view name, std::string_view extension);
// WorldChooser (extension, load_failed): true when a file was chosen and loaded.
bool ChooseWorldFromTitle(std::string_view extension, bool* load_failed = nullptr);
// LoadHighScores, then ShowHighScores.
void ShowHighScoresFromTitle();
// HighScoreAdd (score) at the end of a game lost.
void OfferHighScoreFromLoop(std::int16_t score);
// DebugPrompt.
void DebugPromptFromLoop();

}  // namespace yrk
