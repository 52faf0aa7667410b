// Feeds arbitrary text to the settings file reader. Whatever it keeps must
// be in range, and the file --write-settings makes of it must read back the
// same, without a problem.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frame/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  yrk::FrontendSettings settings;
  yrk::ApplySettingsText(text, "fuzz.conf", &settings);
  if (settings.Volume < 0 || settings.Volume > 100 || settings.Scale < 0 || settings.Scale > 16) std::abort();
  yrk::FrontendSettings back;
  if (!yrk::ApplySettingsText(yrk::FormatSettings(settings), "written.conf", &back).empty()) std::abort();
  if (!(back == settings)) std::abort();
  return 0;
}
