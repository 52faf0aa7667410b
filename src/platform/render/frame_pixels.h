#pragma once
// Draws a text screen into pixels: the font's glyphs (or the replaced key and
// door glyphs), the 16-colour palette, blink or bright backgrounds and the
// border. The window and every screenshot draw through here.
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/render/pc_font.h"

namespace yrk {

constexpr int kBorderPx = 8;  // border width around the text area, each side

// Pixels as 0x00RRGGBB, rows from the top.
struct PixelImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
  std::uint32_t At(int x, int y) const {
    return Pixels[static_cast<std::size_t>(y * Width + x)];
  }
};

// A palette colour (6-bit DAC units) as 0x00RRGGBB; 63 gives 255.
std::uint32_t DacToRgb(RgbColour colour);

// The foreground and background colour indices of a cell in the given blink
// phase: with blink on, bit 7 hides the foreground while the phase is off;
// with blink off, bit 7 brightens the background.
struct CellColours {
  int Foreground = 0;
  int Background = 0;
};
CellColours ColoursOf(std::uint8_t attr, bool blink_enabled, bool blink_visible);

// The whole screen with its border: (80 x cell width + 2 x border) by
// (25 x cell height + 2 x border) pixels.
void RenderFrame(const ScreenFrame& frame, const PcFont& font, bool blink_visible,
                 PixelImage* image);

// Two frames show the same picture (front-ends skip redrawing it).
bool SameScreen(const ScreenFrame& a, const ScreenFrame& b);

// The blink phase at a moment of a monotonic clock (about 1.9 blinks a second).
bool BlinkVisibleAt(std::uint64_t now_us);

}  // namespace yrk
