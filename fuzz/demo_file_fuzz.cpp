// Feeds arbitrary text to the demo reader. A demo it accepts must have its
// keys in time order within a day and not after the end, a world name
// without a directory and a 64-digit hash, and must read back the same
// after being written; a demo it refuses must say why on one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/demo/demo_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace yrk;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DemoFile demo;
  std::string error;
  if (!ParseDemo(text, &demo, &error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  std::uint64_t last_us = 0;
  for (const ScriptedKey& key : demo.Keys) {
    if (key.AtUs < last_us || key.AtUs > kMaxScriptUs || key.Key.Code > 255) std::abort();
    last_us = key.AtUs;
  }
  if (demo.EndUs < last_us || demo.WorldName.empty() || demo.WorldName.find('/') != std::string::npos ||
      demo.WorldSha256.size() != 64)
    std::abort();
  DemoFile again;
  if (!ParseDemo(FormatDemo(demo), &again, &error) || FormatDemo(again) != FormatDemo(demo)) std::abort();
  return 0;
}
