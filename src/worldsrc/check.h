#pragma once
// yrk-world check: static checks of a world's scripts and boards.
#include "worldsrc/diagnostics.h"
#include "worldsrc/source_files.h"

namespace yrk::worldsrc {

// Reads the source and checks it; every finding goes to out. The source's
// own errors (what pack would refuse) are reported too.
void CheckWorldSource(const SourceFiles& files, Diagnostics& out);

}  // namespace yrk::worldsrc
