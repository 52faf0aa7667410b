#include "worldsrc/world_source.h"

#include "worldsrc/source_reader.h"
#include "worldsrc/source_writer.h"

namespace yrk::worldsrc {

bool UnpackWorld(const Bytes& file, SourceFiles& source, std::string& error) {
  StoredWorld world;
  if (!ParseStoredWorld(file, world, error)) return false;
  source = WriteWorldSource(world);
  return true;
}

bool PackWorld(const SourceFiles& source, Bytes& file, Diagnostics& out) {
  file.clear();
  StoredWorld world;
  WorldSource where;
  if (!ReadWorldSource(source, world, where, out)) return false;
  std::string error;
  if (!EncodeStoredWorld(world, file, error)) {
    out.Error(kWorldFileName, 0, error);
    file.clear();
    return false;
  }
  return true;
}

}  // namespace yrk::worldsrc
