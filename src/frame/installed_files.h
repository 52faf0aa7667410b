#pragma once
// Files of an installed yrk, found from the program's own place: a program
// in PREFIX/bin has its data in PREFIX/share/yrk.
#include <string>

namespace yrk {

// PREFIX/share/yrk/worlds/<file_name> when the running program is installed
// and that world is there; "" otherwise (as in the build tree).
std::string InstalledDemoWorld(const std::string& file_name);

}  // namespace yrk
