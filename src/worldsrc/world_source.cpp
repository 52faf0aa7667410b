/*
 * Both directions pass through a StoredWorld: unpacking parses the bytes and writes them out as
 * source, packing reads the source and encodes it.
 */
#include "worldsrc/world_source.h"

#include <algorithm>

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

std::string WorldNameOf(const Bytes& file) {
  StoredWorld world;
  std::string error;
  if (!ParseStoredWorld(file, world, error)) return "";
  const std::uint8_t* raw = world.Info.data() + kWorldNameOffset;
  // raw[0] is the name's length; the clamp keeps a length of 255, say, from copying past the
  // name's kWorldNameBytes.
  const std::string name(raw + 1, raw + 1 + std::min<std::size_t>(raw[0], kWorldNameBytes - 1));
  const bool usable = !name.empty() && name != "." && name != ".." &&
                      std::all_of(name.begin(), name.end(),
                                  [](char c) { return c > ' ' && c != '/' && c != '\\' && c < 0x7F; });
  return usable ? name : "";
}

}  // namespace yrk::worldsrc
