#pragma once
// Choosing a world file or a saved game from the current directory and
// loading it: the glue between the file chooser and the world loader.
#include <cstdint>
#include <string_view>

namespace yrk {

// Lists the files of extension (".YRK": worlds, anything else: saved
// games) and loads the chosen one. False when the user left the chooser
// (nothing changes) or the file did not load (the empty world is left and
// the error sounds). load_failed, when given, is set when a file was chosen
// and did not load: the caller then shows the empty world's title board.
bool WorldChooser(std::string_view extension, bool* load_failed = nullptr);

// Both remembered positions = 1 (after a file was chosen in another directory).
void ResetChooserPositions();

// The sound of a file that cannot be loaded, then a two-second wait.
void ErrorSound();

}  // namespace yrk
