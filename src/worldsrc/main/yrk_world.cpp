// yrk-world: a world file's readable source and back, a checker and a
// summary.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>

#include "elements/element_table.h"
#include "world/atomic_file.h"
#include "world/companion_files.h"
#include "world/game_texts.h"
#include "world/world_params.h"
#include "worldsrc/check.h"
#include "worldsrc/info.h"
#include "worldsrc/source_folder.h"
#include "worldsrc/world_source.h"

namespace {

using namespace yrk::worldsrc;

// 32 MiB, the size limit handed to ReadWholeFile.
constexpr std::size_t kMaxWorldFile = 32u << 20;

// Prints the reason itself when reading fails, so callers just return their failure code.
bool ReadWorldFile(const std::string& path, Bytes& bytes) {
  std::string text, error;
  if (!ReadWholeFile(path, text, kMaxWorldFile, error)) {
    std::cerr << "yrk-world: " << error << "\n";
    return false;
  }
  bytes.assign(text.begin(), text.end());
  return true;
}

// DIR is not touched until the world has been read and unpacked in memory, so a bad world file
// leaves the folder as it was.
int Unpack(const std::string& world, const std::string& dir, bool force) {
  Bytes bytes;
  if (!ReadWorldFile(world, bytes)) return 1;
  SourceFiles files;
  std::string error;
  if (!UnpackWorld(bytes, files, error)) {
    std::cerr << world << ": error: " << error << "\n";
    return 1;
  }
  // The companions named like the world file, or like the world itself.
  const std::filesystem::path path(world);
  // For GAMES/TOWN.YRK the search in GAMES starts with the stem TOWN; the name stored inside the
  // world is tried when that finds nothing.
  std::vector<std::string> companions = CompanionsNamed(path.parent_path().string(), path.stem().string());
  if (companions.empty()) companions = CompanionsNamed(path.parent_path().string(), WorldNameOf(bytes));
  // The companions are copied after the source is written, and not at all if that fails. Either
  // call leaves its reason in error.
  if (!WriteSourceFolder(dir, files, force, error) || !CopyCompanions(companions, dir, "", error)) {
    std::cerr << "yrk-world: " << error << "\n";
    return 1;
  }
  return 0;
}

// Loads and packs in memory first, so errors in the source leave an existing world file alone. The
// companions come last: if copying them fails, the exit code is 1 although the new world is
// already written.
int Pack(const std::string& dir, const std::string& world) {
  SourceFiles files;
  std::string error;
  if (!LoadSourceFolder(dir, files, error)) {
    std::cerr << "yrk-world: " << error << "\n";
    return 1;
  }
  Bytes bytes;
  Diagnostics out;
  const bool packed = PackWorld(files, bytes, out);
  // Findings name files relative to the source folder. With the folder in front, an editor can
  // open them from where the tool was started.
  for (Diagnostic& d : out.Items) d.File = dir + "/" + d.File;
  // Printed before the result is tested, so that warnings show up after a successful pack too.
  PrintDiagnostics(std::cerr, out);
  if (!packed) return 1;
  if (!yrk::WriteFileAtomically(world, bytes.data(), bytes.size())) {
    std::cerr << "yrk-world: " << world << ": cannot be written\n";
    return 1;
  }
  // The companions go beside the world, named as the engine looks for them:
  // after the world's name.
  const std::filesystem::path target(world);
  std::string name = WorldNameOf(bytes);
  // A world without a name of its own lends its companions the stem of the target file.
  if (name.empty()) name = target.stem().string();
  if (!CopyCompanions(SourceCompanions(dir), target.parent_path().string(), name, error)) {
    std::cerr << "yrk-world: " << error << "\n";
    return 1;
  }
  return 0;
}

// A source folder, or a world file read as the source it unpacks to.
bool LoadSourceOrWorld(const std::string& path, SourceFiles& files, std::string& prefix) {
  std::string error;
  std::error_code ec;
  // With the error_code form a path that cannot be examined counts as no directory and does not
  // throw. It is then read as a world file, and that read reports the problem.
  if (std::filesystem::is_directory(path, ec)) {
    prefix = path + "/";
    if (LoadSourceFolder(path, files, error)) return true;
  } else {
    // The world file stands in for a folder, so a finding in world.toml of TOWN.YRK is printed as
    // TOWN.YRK/world.toml.
    prefix = path + "/";
    Bytes bytes;
    if (!ReadWorldFile(path, bytes)) return false;
    if (UnpackWorld(bytes, files, error)) return true;
    error = path + ": " + error;
  }
  std::cerr << "yrk-world: " << error << "\n";
  return false;
}

// The world's .INI gives counters their names: the one .INI in a source
// folder, or the one named like the world file beside it.
void LoadCounterNames(const std::string& path) {
  namespace fs = std::filesystem;
  // Starts from the defaults, which stay in force when no .INI is found.
  yrk::ResetWorldParameters();
  std::string ini;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    for (const auto& entry : fs::directory_iterator(path, ec)) {
      std::string ext = entry.path().extension().string();
      // The extension is compared in capitals, so town.ini is found as well on systems that tell
      // letter case apart.
      for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (ext == ".INI" && entry.is_regular_file(ec)) ini = entry.path().string();
    }
  } else {
    const fs::path world(path);
    ini = yrk::FindCompanionFile(world.parent_path().string(), world.stem().string(), ".INI");
  }
  if (!ini.empty()) yrk::LoadWorldParameters(ini);
}

// The element table, the game texts and the counter names are set up before the source is read,
// because the checks look names up in the engine's own tables.
int Check(const std::string& path, bool strict) {
  yrk::InitElementDefs();
  yrk::ResetGameTexts();
  LoadCounterNames(path);
  SourceFiles files;
  std::string prefix;
  if (!LoadSourceOrWorld(path, files, prefix)) return 1;
  Diagnostics out;
  CheckWorldSource(files, out);
  for (Diagnostic& d : out.Items) d.File = prefix + d.File;
  // The findings are what this command is asked for, so they go to standard output; pack sends its
  // own to standard error.
  PrintDiagnostics(std::cout, out);
  // With warnings alone the exit code is 0, or 1 under --strict. An error gives 1 either way.
  return out.HasErrors() || (strict && !out.Items.empty()) ? 1 : 0;
}

int Info(const std::string& path) {
  yrk::InitElementDefs();
  Bytes bytes;
  if (!ReadWorldFile(path, bytes)) return 1;
  // A refused file exits with 1, and the reason is already part of the summary on standard output.
  return WriteWorldSummary(bytes, std::cout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "yrk-world: turns a world file (.YRK) or saved game (.SAV) into a folder of text\n"
      "files and back, checks a world's scripts and boards, and summarises a world."};
  app.require_subcommand(1);
  // The subcommands share these variables. One subcommand is parsed per run, so their options do
  // not overwrite each other.
  std::string world, dir;
  bool force = false;

  CLI::App* unpack = app.add_subcommand("unpack",
                                        "Write the source of WORLD into DIR, with the .CFG, .HLP and\n"
                                        ".INI named like WORLD beside it");
  unpack->add_option("WORLD", world, "World file or saved game")->required();
  unpack->add_option("DIR", dir, "Folder for the source (empty or new)")->required();
  unpack->add_flag("--force", force, "Replace the world source already in DIR");

  CLI::App* pack = app.add_subcommand("pack",
                                      "Build WORLD from the source in DIR; the .CFG, .HLP and .INI\n"
                                      "in DIR go beside WORLD, named after the world's name");
  pack->add_option("DIR", dir, "Folder holding world.toml and boards/")->required();
  pack->add_option("WORLD", world, "World file or saved game to write")->required();

  CLI::App* check = app.add_subcommand("check",
                                       "Check the scripts and boards of a world source or world file;\n"
                                       "findings as FILE:LINE: error|warning: message, exit 1 on errors");
  // SOURCE is stored in dir even when it is a world file; Check finds out which of the two it is.
  check->add_option("SOURCE", dir, "Source folder or world file")->required();
  bool strict = false;
  check->add_flag("--strict", strict, "Exit 1 on warnings too");

  CLI::App* info = app.add_subcommand("info",
                                      "Summarise WORLD: its boards, stats, scripts, exits and passages,\n"
                                      "and what the engine would refuse or repair when loading it");
  info->add_option("WORLD", world, "World file or saved game")->required();

  // The macro returns from main by itself on a bad command line and after printing help.
  CLI11_PARSE(app, argc, argv);
  if (check->parsed()) return Check(dir, strict);
  if (info->parsed()) return Info(world);
  if (unpack->parsed()) return Unpack(world, dir, force);
  if (pack->parsed()) return Pack(dir, world);
  return 1;
}
