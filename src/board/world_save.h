#pragma once
// Saving the world in memory as a world file or saved game, and the save
// prompt: the old file is replaced only when the new one is complete, and
// the sidebar tells how the save went.
#include <string_view>

#include "world/pstring.h"
#include "world/world_file.h"

namespace yrk {

// Writes the world in memory to name + extension in WritableDirectory() (a
// name with a '/' is taken as a path). An old file of that name is replaced
// only once every byte of the new one is written; on failure it is kept and
// nothing else changes. True when the file was written.
bool SaveWorld(std::string_view name, std::string_view extension);

// Asks for a file name of up to kSaveNameLen characters (letters, digits,
// '-') under the prompt, default_name offered. Esc or an empty answer does
// nothing; otherwise default_name takes the answer, and the world Name (for
// ".YRK") or Session.QuickSaveName (any other extension) too, and the world is saved
// under the answer.
void SaveWorldPrompt(std::string_view prompt, PString<50>& default_name, std::string_view extension);

}  // namespace yrk
