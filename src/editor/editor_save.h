#pragma once
// Saving from the editor: the name prompt of a saved game with ".YRK", the
// engine's atomic world save, the start board kept as the file's current
// board, and never over a saved game.
#include <string>
#include <string_view>

namespace yrk {

// Asks for the name and saves; the notice to show (empty on Esc).
std::string EditorSavePrompt();
// Saves the world in memory as name + ".YRK"; the refusal or failure, or
// empty once written.
std::string EditorSaveAs(std::string_view name);
// True when the file at path begins with a world header that marks a saved
// game.
bool FileIsSavedGame(const std::string& path);

}  // namespace yrk
