#pragma once
// Packing: a stored world from its source files. Every malformed part is
// reported at its file and line; the world is only usable when no error was
// reported.
#include <map>
#include <string>
#include <vector>

#include "worldsrc/diagnostics.h"
#include "worldsrc/source_files.h"
#include "worldsrc/toml_fields.h"

namespace yrk::worldsrc {

// Where each part of the source came from, for the checker's reports.
struct StatSource {
  int Line = 0;
  int DeclaredElement = -1;  // the stat's element key, -1 when absent
  std::string ScriptFile;    // path inside the source, empty without script
};

struct BoardSource {
  std::string Stem;
  std::string File;
  int TitleLine = 0;
  int SettingsLine = 0;
  std::array<int, 4> ExitLines{};
  std::vector<StatSource> Stats;
};

struct WorldSource {
  std::vector<BoardSource> Boards;
  std::map<std::string, int> BoardOfStem;
};

bool ReadWorldSource(const SourceFiles& files, StoredWorld& world, WorldSource& where, Diagnostics& out);

// Reads one board's file and its scripts into board.
void ReadBoardSource(const SourceFiles& files, const WorldSource& world_where, BoardSource& where,
                     StoredBoard& board, Diagnostics& out);

// A board named by its stem or given as a number 0..255; nullopt (reported)
// when neither.
std::optional<int> BoardReference(const toml::node* node, const WorldSource& where, const std::string& file,
                                  const std::string& key, Diagnostics& out);

}  // namespace yrk::worldsrc

namespace yrk::worldsrc {

// The parsed TOML of one source file; nullopt (reported) when it is missing
// or malformed.
std::optional<toml::table> ParseSourceToml(const SourceFiles& files, const std::string& file,
                                           Diagnostics& out);
// A stored string of the given capacity from key, key_length and key_tail.
void ReadStoredString(const TomlFields& f, const std::string& key, std::size_t capacity, std::uint8_t* raw);
// Bytes written as hexadecimal digits.
std::optional<Bytes> HexField(const TomlFields& f, const std::string& key);

}  // namespace yrk::worldsrc
