#pragma once
// Opens the program's modules (the front-ends whose libraries are heavy) only
// when they are used, so that a start that needs none maps none of their
// libraries.
#include <filesystem>
#include <string>
#include <vector>

namespace yrk {

// The folders a module is looked for in, in order, both found from the
// program's own file, never from the environment or the current folder
// (which would let outside input choose the code that runs): the program's
// folder (a build tree), then the installed module folder beside it.
std::vector<std::filesystem::path> ModuleFolders();

// The address of `symbol` in the module `file_name` (e.g. "yrk-window.so"),
// from the first folder that has the file. The module stays loaded for the
// run. Null with *error set (the loader's own message, naming the file) when
// it is nowhere, cannot be loaded or lacks the symbol.
void* ModuleSymbol(const std::string& file_name, const char* symbol, std::string* error);

}  // namespace yrk
