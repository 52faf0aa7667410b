#pragma once
// The two directions between a world file and its source, in memory.
#include <string>

#include "worldsrc/diagnostics.h"
#include "worldsrc/source_files.h"

namespace yrk::worldsrc {

// False with a reason when the file is not a world the engine reads.
bool UnpackWorld(const Bytes& file, SourceFiles& source, std::string& error);
// False when the source has errors (reported in out); file is then empty.
bool PackWorld(const SourceFiles& source, Bytes& file, Diagnostics& out);

// The world's name as a file name (its companions are named after it);
// empty when the file does not read or the name cannot name a file.
std::string WorldNameOf(const Bytes& file);

}  // namespace yrk::worldsrc
