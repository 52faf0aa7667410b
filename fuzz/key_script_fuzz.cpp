// Feeds arbitrary text to the key-script reader. A script it accepts must
// deliver its keys in order, one gap apart or more, within the time limit;
// checkpoints in order within the script, each with a file name; a script
// it refuses must say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace yrk;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  KeyScript script;
  std::string error;
  if (!ParseKeyScript(text, &script, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::uint64_t next_us = 0;
  for (const ScriptedKey& key : script.Keys) {
    if (key.AtUs < next_us || key.AtUs > kMaxScriptUs) std::abort();
    next_us = key.AtUs + kKeyGapUs;
  }
  if (script.EndUs < next_us) std::abort();
  std::uint64_t check_us = 0;
  for (const ScreenCheckpoint& point : script.Checkpoints) {
    if (point.AtUs < check_us || point.AtUs > script.EndUs || point.Path.empty() ||
        point.Path.size() > kMaxCheckpointPath)
      std::abort();
    check_us = point.AtUs;
  }
  return 0;
}
