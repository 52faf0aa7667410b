#pragma once
// Unpacking: the source files of a stored world. Whatever the plain form
// would not reproduce byte for byte is written too, under a comment that
// says so.
#include "worldsrc/source_files.h"

namespace yrk::worldsrc {

SourceFiles WriteWorldSource(const StoredWorld& world);

}  // namespace yrk::worldsrc
