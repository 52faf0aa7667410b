#pragma once
// Where a world's files are. Companion files (.OBJ, .CFG, .INI, .HLP, .HI)
// are looked up in the directory of the loaded world; files the engine
// writes (saved games, high scores, OUTPUT.TXT) go there too, or, when that
// directory cannot be written, to the user's data directory, where the
// readers then also look.
#include <string>
#include <string_view>

namespace yrk {

// Directory of the loaded world ("." before any world is loaded, or after a
// world given without a directory).
std::string WorldDirectory();
// Sets the directory given back by WorldDirectory (an empty dir means ".").
void SetWorldDirectory(const std::string& dir);

// The directory part of path: "." for a bare file name, "/" for a file in
// the root.
std::string DirectoryOfPath(std::string_view path);
// The file name part of path (after the last '/').
std::string FileNameOfPath(std::string_view path);

// $XDG_DATA_HOME/yrk, or $HOME/.local/share/yrk when XDG_DATA_HOME is unset
// or not absolute; "" when neither gives an absolute directory.
std::string UserDataDirectory();

// Whether a file can be created in dir.
bool DirectoryWritable(const std::string& dir);

// The directory written files go to: WorldDirectory() when it can be
// written, else UserDataDirectory() (created when missing); "" when neither
// can be used.
std::string WritableDirectory();
// The path a file named file_name is written to, in WritableDirectory();
// "" when there is nowhere to write.
std::string WritableFilePath(std::string_view file_name);

// base + ext looked up (letter case ignored) in WorldDirectory(), then in
// UserDataDirectory(); "" when neither holds it.
std::string FindWorldCompanion(std::string_view base, std::string_view ext);

}  // namespace yrk
