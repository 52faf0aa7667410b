#include "platform/modules/module_loader.h"

#include <dlfcn.h>

namespace yrk {

namespace fs = std::filesystem;

namespace {

std::string LoaderError() {
  const char* message = dlerror();
  return message != nullptr ? message : "unknown error";
}

}  // namespace

std::vector<fs::path> ModuleFolders() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return {};
  const fs::path folder = program.parent_path();
  return {folder, (folder / YRK_MODULE_DIR).lexically_normal()};
}

void* ModuleSymbol(const std::string& file_name, const char* symbol, std::string* error) {
  const std::vector<fs::path> folders = ModuleFolders();
  if (folders.empty()) {
    *error = "cannot find the program's own file to look for " + file_name + " beside it";
    return nullptr;
  }
  // When no folder has it, the loader's message names the installed place.
  fs::path path = folders.back() / file_name;
  for (const fs::path& folder : folders) {
    std::error_code ec;
    if (fs::is_regular_file(folder / file_name, ec)) {
      path = folder / file_name;
      break;
    }
  }
  // Bound now, so that a module that does not fit this program fails here,
  // with the loader's message, rather than at its first call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    *error = LoaderError();
    return nullptr;
  }
  void* address = dlsym(handle, symbol);
  if (address == nullptr) *error = LoaderError();
  return address;
}

}  // namespace yrk
