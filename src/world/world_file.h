#pragma once
// World files (.YRK) and saved games (.SAV), one layout for both: a 512-byte
// header (world type, BoardCount, WorldInfo), then every board as a 2-byte
// length and its stored bytes. Loading replaces the world in memory; saving
// writes the world in memory and replaces the old file only when complete.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "world/pstring.h"

namespace yrk {

constexpr std::size_t kWorldHeaderSize = 512;
constexpr std::int16_t kWorldTypeCurrent = -1;  // written into every file
constexpr std::size_t kSaveNameLen = 8;          // names asked by the save prompt

// Loads the file name + extension (extension ".YRK", ".SAV" or "" when the
// name carries one). A name with a '/' is a path; a bare name is looked up
// in the current directory, then (letter case ignored) in WorldDirectory()
// and the user data directory. False when nothing was loaded: a missing or
// unreadable file leaves the world in memory as it was; a file refused once
// reading has begun (newer format, too many boards, damaged content) leaves
// the empty world of NewWorld.
bool LoadWorld(std::string_view name, std::string_view extension);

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

// The name (without extension) of the last file loaded; empty after NewWorld.
const PString<50>& LoadedWorldName();

}  // namespace yrk
