// Feeds arbitrary text to the customisation file and parameter file readers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "elements/world_config.h"
#include "world/game_texts.h"
#include "world/world_params.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  yrk::ResetWorldSettings();
  yrk::ApplyWorldConfigFromText(text);
  yrk::LoadGameTextsFromText(text);
  yrk::LoadWorldParametersFromText(text);
  return 0;
}
