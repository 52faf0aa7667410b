#pragma once
// A world's source as a set of files in memory (path relative to the
// source folder -> content), and the names and conventions shared by the
// writer and the reader of the source.
#include <map>
#include <string>
#include <vector>

#include "worldsrc/stored_world.h"

namespace yrk::worldsrc {

using SourceFiles = std::map<std::string, std::string>;

constexpr const char* kWorldFileName = "world.toml";
constexpr const char* kBoardsFolder = "boards";
constexpr int kFlagSlots = 10;
constexpr int kFlagSlotBytes = 21;

// "03-the-cellar": the board's number and a slug of its title, unique in
// the world; used as its file name and to name it in exits and passages.
std::vector<std::string> BoardStems(const StoredWorld& world);

// The flag names held in the standard layout, and the bytes the engine
// writes for them.
std::vector<std::string> FlagNames(const std::uint8_t* flags);
std::array<std::uint8_t, kFlagBytes> CanonicalFlagBytes(const std::vector<std::string>& names);

const char* ExitKey(int direction);  // 0..3: north, south, west, east

// The board's source file and the folder of its scripts.
std::string BoardFile(const std::string& stem);
std::string BoardScriptFolder(const std::string& stem);

}  // namespace yrk::worldsrc
