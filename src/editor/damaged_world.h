#pragma once
// The editor opened on a world file the engine refused: the file is decoded
// on its own, the boards that can be found are kept (a damaged one as the
// sound part of it) and loaded, so the editor edits what was readable.
#include <string>

namespace yrk {

// Loads the readable part of name (a path or a name in the current
// directory, ".YRK" added); the notice says what was repaired, empty when
// nothing could be taken from the file.
std::string LoadReadablePart(const std::string& name);

}  // namespace yrk
