/*
 * Turns a ScreenFrame into a PixelImage: RenderFrame sizes the image, floods it with the border
 * colour, then has DrawCell paint the text cells over the middle. A cell's attribute is resolved
 * to two palette indices, those to RGB, and each pixel then takes one of the two colours. The
 * blink phase is passed in rather than read from a clock, so the same frame, font and phase give
 * the same pixels; BlinkVisibleAt derives that phase from a time.
 */
#include "platform/render/frame_pixels.h"

namespace yrk {
namespace {

constexpr std::uint64_t kBlinkHalfPeriodUs = 266667;  // 16 of 60 frames

// A replaced glyph is 8 x 14: it is centred vertically in taller cells and
// its columns past the eighth stay blank in wider ones.
bool ReplacedInk(const std::array<std::uint8_t, kGlyphRows>& rows, const PcFont& font, int x,
                 int y) {
  // In a 16-row cell the offset is (16 - 14) / 2 = 1, so rows 0 and 15 come out blank; in a 14-row
  // cell it is 0.
  const int row = y - (font.CellHeight - kGlyphRows) / 2;
  if (row < 0 || row >= kGlyphRows || x >= 8) return false;
  return ((rows[static_cast<std::size_t>(row)] >> (7 - x)) & 1) != 0;
}

void DrawCell(const ScreenFrame& frame, const PcFont& font, bool blink_visible, int column,
              int row, PixelImage* image) {
  const Cell& cell = frame.Cells[static_cast<std::size_t>(row * kScreenColumns + column)];
  const CellColours colours = ColoursOf(cell.Attr, frame.BlinkEnabled, blink_visible);
  const std::uint32_t fg = DacToRgb(frame.Palette[static_cast<std::size_t>(colours.Foreground)]);
  const std::uint32_t bg = DacToRgb(frame.Palette[static_cast<std::size_t>(colours.Background)]);
  const auto& replaced = frame.Glyphs[cell.Char];
  // The cursor follows the same phase as blinking text, and does so even when attribute blinking
  // is disabled.
  const bool cursor_here = frame.CursorVisible && blink_visible && frame.CursorX == column &&
                           frame.CursorY == row;
  const int left = kBorderPx + column * font.CellWidth;
  const int top = kBorderPx + row * font.CellHeight;
  for (int y = 0; y < font.CellHeight; ++y) {
    std::uint32_t* line = &image->Pixels[static_cast<std::size_t>((top + y) * image->Width + left)];
    // The cursor is the underline of the two rows above the cell's last.
    const bool cursor_row = cursor_here && y >= font.CellHeight - 3 && y < font.CellHeight - 1;
    for (int x = 0; x < font.CellWidth; ++x) {
      const bool ink = replaced.has_value() ? ReplacedInk(*replaced, font, x, y)
                                            : font.Ink(cell.Char, x, y);
      line[x] = (ink || cursor_row) ? fg : bg;
    }
  }
}

}  // namespace

std::uint32_t DacToRgb(RgbColour colour) {
  auto scale = [](std::uint8_t v) -> std::uint32_t {
    const std::uint32_t six = v & 0x3Fu;
    // Repeating the top two bits at the bottom fills the range: 32 gives 128 | 2 = 130, and a
    // plain shift would stop at 252.
    return (six << 2) | (six >> 4);  // 0..63 onto 0..255, 63 -> 255
  };
  return (scale(colour.R) << 16) | (scale(colour.G) << 8) | scale(colour.B);
}

CellColours ColoursOf(std::uint8_t attr, bool blink_enabled, bool blink_visible) {
  CellColours colours;
  colours.Foreground = attr & 0x0F;
  if (blink_enabled) {
    colours.Background = (attr >> 4) & 0x07;
    // Ink takes the background's colour, so the glyph vanishes without a separate drawing path:
    // 0x9E is colour 14 on 1, and 1 on 1 in the off phase.
    if ((attr & 0x80) != 0 && !blink_visible) colours.Foreground = colours.Background;
  } else {
    colours.Background = (attr >> 4) & 0x0F;
  }
  return colours;
}

void RenderFrame(const ScreenFrame& frame, const PcFont& font, bool blink_visible,
                 PixelImage* image) {
  image->Width = kScreenColumns * font.CellWidth + 2 * kBorderPx;
  image->Height = kScreenRows * font.CellHeight + 2 * kBorderPx;
  // Refills the whole buffer, so a reused image keeps nothing of its last picture; the mask keeps
  // the border index within the 16 palette entries.
  image->Pixels.assign(static_cast<std::size_t>(image->Width * image->Height),
                       DacToRgb(frame.Palette[frame.Border & 0x0F]));
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      DrawCell(frame, font, blink_visible, column, row, image);
    }
  }
}

bool SameScreen(const ScreenFrame& a, const ScreenFrame& b) {
  return a.Cells == b.Cells && a.Palette == b.Palette && a.BlinkEnabled == b.BlinkEnabled &&
         a.Border == b.Border && a.CursorVisible == b.CursorVisible && a.CursorX == b.CursorX &&
         a.CursorY == b.CursorY && a.Glyphs == b.Glyphs;
}

// The phase flips at each whole half period: 300000 us divides to 1 (hidden), 600000 us to 2
// (visible).
bool BlinkVisibleAt(std::uint64_t now_us) { return (now_us / kBlinkHalfPeriodUs) % 2 == 0; }

}  // namespace yrk
