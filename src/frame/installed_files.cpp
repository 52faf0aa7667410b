/*
 * Locates an installed world relative to the running program's own path, read through Linux's
 * /proc.
 */
#include "frame/installed_files.h"

#include <filesystem>

namespace yrk {

std::string InstalledDemoWorld(const std::string& file_name) {
  if (file_name.empty()) return "";
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return "";
  // Two parents up, so /usr/bin/yrk leads to /usr/share/yrk/worlds.
  const std::filesystem::path world =
      program.parent_path().parent_path() / "share" / "yrk" / "worlds" / file_name;
  return std::filesystem::is_regular_file(world, ec) ? world.string() : "";
}

}  // namespace yrk
