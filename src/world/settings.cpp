#include <algorithm>

#include "world/model.h"

namespace yrk {

std::array<std::int16_t, kSettingCount + 1> WorldSettings{};

namespace {

constexpr std::array<std::int16_t, kPaletteBase> kFixedDefaults{
    0,                        // [0] unused
    1,  10, 1, 2, 50, 1, 2,   // ALTCHAR .. BOMBRATIOY
    50, 150, 33, 0, 1,        // BOMBSIZE .. FRIENDLYFIRE
    1,  15, 14, 0, 7, 3, 12,  // THEME.BG.SIDEBAR .. THEME.FG.SPECIAL
    0,  -1, 20,               // THEME.BLINKING, STARTBOARD, FLAGLENGTH
};

// The standard text palette in 6-bit DAC units; colour 6 is brown.
std::int16_t PaletteDefault(int colour, int component) {
  if (colour == 6) return component == 0 ? 42 : component == 1 ? 21 : 0;
  static constexpr int kBit[3] = {4, 2, 1};
  const int base = (colour & kBit[component]) != 0 ? 42 : 0;
  return static_cast<std::int16_t>(base + (colour >= 8 ? 21 : 0));
}

}  // namespace

void ResetWorldSettings() {
  std::copy(kFixedDefaults.begin(), kFixedDefaults.end(), WorldSettings.begin());
  for (int colour = 0; colour < 16; ++colour) {
    for (int k = 0; k < 3; ++k) WorldSettings[kPaletteBase + 3 * colour + k] = PaletteDefault(colour, k);
  }
}

}  // namespace yrk
