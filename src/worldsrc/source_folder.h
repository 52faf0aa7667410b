#pragma once
// A source folder on disk and the world files beside it: reading every file
// into memory first, writing only once everything is ready.
#include <string>
#include <vector>

#include "worldsrc/source_files.h"

namespace yrk::worldsrc {

// Reads world.toml and everything under boards/ (at most 64 MB in all).
bool LoadSourceFolder(const std::string& dir, SourceFiles& files, std::string& error);
// Writes the files into dir, each atomically. dir must be empty or absent
// unless replace is set; then its world.toml and boards/ are replaced.
bool WriteSourceFolder(const std::string& dir, const SourceFiles& files, bool replace, std::string& error);

// The files that go with a world (its .CFG, .HLP and .INI, which the engine
// finds by the world's name): those of dir named base (letter case ignored),
// or all of them in a source folder. Full paths.
std::vector<std::string> CompanionsNamed(const std::string& dir, const std::string& base);
std::vector<std::string> SourceCompanions(const std::string& dir);
// Copies each file into dir under its own name, or (rename_to non-empty)
// under rename_to and its extension; false with a reason.
bool CopyCompanions(const std::vector<std::string>& files, const std::string& dir,
                    const std::string& rename_to, std::string& error);

// A whole file's bytes (at most max_bytes); false with a reason.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t max_bytes, std::string& error);

}  // namespace yrk::worldsrc
