/*
 * Converts text colours and palette entries to the numbers a terminal takes; plain arithmetic
 * without state.
 */
#include "platform/terminal/terminal_colours.h"

#include <array>

namespace yrk {

int AnsiColourOf(int index) {
  // PC order has blue and red, cyan and yellow swapped against ANSI.
  static constexpr std::array<int, 8> kBase = {0, 4, 2, 6, 1, 5, 3, 7};
  // Bit 3, the bright half, is kept: index 9 gives kBase[1] + 8 = 12.
  return kBase[static_cast<std::size_t>(index & 7)] + ((index & 8) != 0 ? 8 : 0);
}

int NearestXterm256(RgbColour colour) {
  // Scales 0..63 to 0..255, cutting fractions: 32 gives 129.
  const int r = (colour.R & 63) * 255 / 63, g = (colour.G & 63) * 255 / 63,
            b = (colour.B & 63) * 255 / 63;
  static constexpr std::array<int, 6> kCube = {0, 95, 135, 175, 215, 255};
  auto distance = [&](int cr, int cg, int cb) {
    return (cr - r) * (cr - r) + (cg - g) * (cg - g) + (cb - b) * (cb - b);
  };
  int best = 16;
  int best_distance = 1 << 30;
  // i is read as three base-6 digits, red first: 215 is 5, 5, 5, colour 231.
  for (int i = 0; i < 216; ++i) {
    const int d = distance(kCube[static_cast<std::size_t>(i / 36)], kCube[static_cast<std::size_t>(i / 6 % 6)],
                           kCube[static_cast<std::size_t>(i % 6)]);
    // Strictly less, so on a tie the earlier colour stays and the cube wins over the greys.
    if (d < best_distance) {
      best_distance = d;
      best = 16 + i;
    }
  }
  for (int i = 0; i < 24; ++i) {
    const int level = 8 + 10 * i;
    const int d = distance(level, level, level);
    if (d < best_distance) {
      best_distance = d;
      best = 232 + i;
    }
  }
  return best;
}

// 63 gives 1000, 32 gives 507.
short CursesLevelOf(std::uint8_t dac) { return static_cast<short>((dac & 63) * 1000 / 63); }

}  // namespace yrk
