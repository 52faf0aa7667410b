#pragma once
// yrk-world info: a summary of a world file and of what the engine would
// refuse or repair when loading it.
#include <ostream>

#include "worldsrc/stored_world.h"

namespace yrk::worldsrc {

// Writes the summary; false when the engine would refuse the file.
bool WriteWorldSummary(const Bytes& file, std::ostream& out);

}  // namespace yrk::worldsrc
