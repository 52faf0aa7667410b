// Feeds arbitrary text to the start-up file reader and applies the option
// words of its lines as the start-up does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frame/startup_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace yrk;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const StartupFileLines lines = StartupLinesFromText(text);
  StartupOptionSet options;
  int speed = kStartupSpeedDefault;
  for (int i = 0; i < kStartupFileLines; ++i) {
    if (lines[i].size() > kStartupLineLen) std::abort();
    if (i >= 2) ApplyStartupWord(lines[i], options, speed);
  }
  if (speed != kStartupSpeedDefault && (speed < 5 || speed > 13)) std::abort();
  return 0;
}
