#include "video/video.h"

#include <algorithm>

#include "video/console.h"

namespace yrk {

namespace video_detail {
ScreenFrame frame;
DeferredDrawing deferred = nullptr;
// Counts the changes that may have touched the sidebar's columns (60..79):
// a writer that finds it unchanged since its last drawing knows its cells
// still hold what it drew.
std::uint64_t sidebar_changes = 0;
}  // namespace video_detail

namespace {

using video_detail::deferred;
using video_detail::frame;
using video_detail::kSidebarFirstColumn;
using video_detail::sidebar_changes;
std::uint8_t bios_mode = 3;
bool ega_answers = true;
// The 64 DAC registers the palette map points into.
std::array<RgbColour, 64> dac{};

// The EGA 64-colour layout: bits 2,1,0 = R,G,B at 2/3, bits 5,4,3 = r,g,b at 1/3.
RgbColour DefaultDac(int reg) {
  auto level = [reg](int high_bit, int low_bit) {
    return static_cast<std::uint8_t>(((reg >> high_bit) & 1) * 42 + ((reg >> low_bit) & 1) * 21);
  };
  return RgbColour{level(2, 5), level(1, 4), level(0, 3)};
}

void ResetPalette() {
  for (int reg = 0; reg < 64; ++reg) dac[reg] = DefaultDac(reg);
  for (int i = 0; i < 16; ++i) frame.Palette[i] = dac[PaletteRegisterMap[i]];
}

// Writes up to 80 characters from cell (x, y); stops at the last cell.
// A faithful copy runs on past the end of the screen into video memory beyond
// the page; here such cells are dropped so nothing lands outside the buffer.
void WriteCells(std::uint8_t x, std::uint8_t y, std::uint8_t attribute, std::string_view text,
                bool mono) {
  if (text.size() > 80) text = text.substr(0, 80);
  // A run ending left of the sidebar stays in row y, left of it.
  if (x + text.size() > kSidebarFirstColumn) ++sidebar_changes;
  const std::uint8_t attr = mono ? MonoAttribute(attribute) : attribute;
  int cell = y * kScreenColumns + x;
  for (char c : text) {
    if (cell >= kScreenCellCount) break;
    frame.Cells[cell] = Cell{static_cast<std::uint8_t>(c), attr};
    ++cell;
  }
}

}  // namespace

void video_detail::ColourDirect(std::uint8_t x, std::uint8_t y, std::uint8_t a, std::string_view t) {
  WriteCells(x, y, a, t, false);
}

namespace {

using video_detail::ColourDirect;

void MonoDirect(std::uint8_t x, std::uint8_t y, std::uint8_t a, std::string_view t) {
  WriteCells(x, y, a, t, true);
}

// Setting a text mode clears the cells, shows the cursor and resets the
// console to the normal attribute and the full screen.
void SetTextMode(std::uint8_t mode) {
  bios_mode = mode;
  ++sidebar_changes;
  frame.Cells.fill(Cell{' ', 0x07});
  frame.CursorVisible = true;
  ConsoleWindow(1, 1, 80, 25);
  ConsoleNormVideo();
}

}  // namespace

// Writes before ScreenInit go through the monochrome mapping, as after it.
ScreenState Screen = [] {
  ScreenState state;
  state.Writer = MonoDirect;
  return state;
}();

const std::array<std::array<std::uint8_t, kGlyphRows>, kKeyShapeCount> KeyShapeGlyphs = {{
    {0xFF, 0xFF, 0xFF, 0xFF, 0xC3, 0x91, 0xB5, 0xAD, 0x89, 0xC3, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xC3, 0x89, 0x8D, 0x8D, 0x89, 0xC3, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xC3, 0x91, 0xB1, 0xB1, 0x91, 0xC3, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xC3, 0x81, 0x81, 0xBD, 0x99, 0xC3, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xC3, 0x99, 0xBD, 0x81, 0x81, 0xC3, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xC3, 0x91, 0xB9, 0x9D, 0x89, 0xC3, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xC3, 0x89, 0x9D, 0xB9, 0x91, 0xC3, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x00, 0x00, 0x3C, 0x6E, 0x4A, 0x52, 0x76, 0x3C, 0x18, 0x7E, 0x18, 0x18, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x76, 0x72, 0x72, 0x76, 0x3C, 0x18, 0x7E, 0x18, 0x18, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x6E, 0x4E, 0x4E, 0x6E, 0x3C, 0x18, 0x7E, 0x18, 0x18, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x7E, 0x7E, 0x42, 0x66, 0x3C, 0x18, 0x7E, 0x18, 0x18, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x66, 0x42, 0x7E, 0x7E, 0x3C, 0x18, 0x7E, 0x18, 0x18, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x6E, 0x46, 0x62, 0x76, 0x3C, 0x18, 0x7E, 0x18, 0x18, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x76, 0x62, 0x46, 0x6E, 0x3C, 0x18, 0x7E, 0x18, 0x18, 0x00, 0x00},
}};

const std::array<std::uint8_t, 16> PaletteRegisterMap = {0,  1,  2,  3,  4,  5,  20, 7,
                                                         56, 57, 58, 59, 60, 61, 62, 63};

void ScreenDefer(DeferredDrawing draw) { deferred = draw; }

std::uint64_t ScreenSidebarChanges() { return sidebar_changes; }

void ScreenRunDeferred() {
  if (deferred == nullptr) return;
  const DeferredDrawing draw = deferred;
  deferred = nullptr;  // its own writes come back through here
  draw();
}

ScreenFrame& ScreenCells() {
  ScreenRunDeferred();
  ++sidebar_changes;  // the caller may write any cell
  return frame;
}

std::uint8_t MonoAttribute(std::uint8_t a) {
  if (a & 0x08) return (a & 0xF0) ? 0x7F : 0x0F;
  if (a & 0x07) return 0x07;
  return 0x70;
}

void ScreenWrite(std::uint8_t x, std::uint8_t y, std::uint8_t attribute, std::string_view text) {
  ScreenRunDeferred();
  Screen.Writer(x, y, attribute, text);
}

void video_detail::WriteCellSlowly(std::uint8_t x, std::uint8_t y, std::uint8_t attribute,
                                   std::uint8_t glyph) {
  ScreenRunDeferred();
  if (Screen.Writer == ColourDirect) {
    PutCell(x, y, attribute, glyph);
  } else if (Screen.Writer == MonoDirect) {
    PutCell(x, y, MonoAttribute(attribute), glyph);
  } else {
    const char ch = static_cast<char>(glyph);
    Screen.Writer(x, y, attribute, std::string_view(&ch, 1));
  }
}

void ScreenSelectWriter(ScreenWriterKind kind) {
  ScreenRunDeferred();
  ++sidebar_changes;  // the same text now comes out in other attributes
  Screen.Writer = kind == ScreenWriterKind::kMonoDirect ? MonoDirect : ColourDirect;
}

void ScreenCopyBlock(std::int16_t x, std::int16_t y, std::int16_t cell_count,
                     std::span<std::uint8_t> buffer, bool to_screen) {
  ScreenRunDeferred();
  // A faithful copy copies cell_count cells blindly; here the copy stops at the
  // screen's last cell and at the end of the caller's buffer.
  const int start = y * kScreenColumns + x;
  if (cell_count <= 0 || start < 0 || start >= kScreenCellCount) return;
  const int count = std::min<int>({cell_count, kScreenCellCount - start,
                                   static_cast<int>(buffer.size() / 2)});
  if (to_screen) ++sidebar_changes;
  for (int i = 0; i < count; ++i) {
    Cell& cell = frame.Cells[start + i];
    if (to_screen) {
      cell = Cell{buffer[i * 2], buffer[i * 2 + 1]};
    } else {
      buffer[i * 2] = cell.Char;
      buffer[i * 2 + 1] = cell.Attr;
    }
  }
}

void ScreenShowCursor() {
  ScreenRunDeferred();
  Screen.CursorVisible = true;
  frame.CursorVisible = true;
}

void ScreenHideCursor() {
  ScreenRunDeferred();
  Screen.CursorVisible = false;
  frame.CursorVisible = false;
}

void ScreenSetBorder(std::uint8_t colour) {
  ScreenRunDeferred();
  frame.Border = colour;
  Screen.BorderColour = colour;
}

void ScreenSetBlink(bool enabled) {
  ScreenRunDeferred();
  frame.BlinkEnabled = enabled;
}

void ScreenLoadKeyShapes() {
  ScreenRunDeferred();
  if (!Screen.EgaPresent) return;
  for (int i = 0; i < kKeyShapeCount; ++i) frame.Glyphs[kKeyShapeFirstCode + i] = KeyShapeGlyphs[i];
}

void ScreenSetPaletteColour(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  ScreenRunDeferred();
  // A faithful copy indexes its register map with any index; outside 0..15
  // there is no text colour, so nothing happens.
  if (index < 0 || index > 15) return;
  // The DAC keeps 6 bits per component.
  const RgbColour colour{static_cast<std::uint8_t>(red & 63), static_cast<std::uint8_t>(green & 63),
                         static_cast<std::uint8_t>(blue & 63)};
  dac[PaletteRegisterMap[index]] = colour;
  frame.Palette[index] = colour;
}

void ScreenInit() {
  ScreenRunDeferred();
  Screen = ScreenState{};
  Screen.BorderColour = 0;
  ScreenSelectWriter(ScreenWriterKind::kMonoDirect);
  Screen.Monochrome = bios_mode == 7;
  Screen.CursorVisible = true;
  frame = ScreenFrame{};
  ++sidebar_changes;
  ResetPalette();
  Console = ConsoleState{};
  frame.Cells.fill(Cell{' ', Console.NormAttr});
}

bool ScreenAskMode(bool skip_question) {
  if (skip_question || bios_mode == 7) {
    if (bios_mode == 7) {
      ScreenSelectWriter(ScreenWriterKind::kMonoDirect);
      Screen.Monochrome = true;
    } else {
      Screen.Monochrome = false;
    }
    return true;
  }
  ConsoleWriteLine("");
  ConsoleWrite("  Video mode:  C)olor,  M)onochrome?  ");
  for (;;) {
    const std::optional<KeyPress> key = ConsoleReadKey();
    // A run that ends at the question counts as Esc.
    const std::uint16_t code = key ? key->Code : std::uint16_t{kKeyEscape};
    const int upper = (code >= 'a' && code <= 'z') ? code - 32 : code;
    if (upper == 'C') {
      Screen.Monochrome = false;
      return true;
    }
    if (upper == 'M') {
      Screen.Monochrome = true;
      return true;
    }
    if (code == kKeyEscape) {
      Screen.Monochrome = bios_mode == 7;
      return false;
    }
  }
}

void ScreenSetMode(std::int16_t border_colour) {
  ScreenRunDeferred();
  Screen.EgaPresent = ega_answers;
  // The 350-scan-line selection has no counterpart here.
  const auto border = static_cast<std::uint8_t>(border_colour);
  if (!Screen.Monochrome) ConsoleTextBackground(border);
  if (Screen.Monochrome) {
    ScreenSelectWriter(ScreenWriterKind::kMonoDirect);
    SetTextMode(bios_mode <= 3 ? 2 : 7);
  } else {
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
    SetTextMode(3);
    ConsoleTextBackground(border);
  }
  ConsoleClearScreen();
  if (!Screen.CursorVisible) ScreenHideCursor();
  ScreenSetBorder(border);
}

void ScreenRestore() {
  ScreenRunDeferred();
  ConsoleTextBackground(0);
  SetTextMode(Screen.Monochrome ? 2 : 3);
  ScreenSetBorder(0);
  ConsoleClearScreen();
}

void SetModelledBiosMode(std::uint8_t mode) { bios_mode = mode; }
std::uint8_t ModelledBiosMode() { return bios_mode; }
void SetModelledEgaPresent(bool present) { ega_answers = present; }

void ScreenPresent() {
  ScreenRunDeferred();
  frame.CursorX = Console.CursorX;
  frame.CursorY = Console.CursorY;
  CurrentPlatform().Present(frame);
}

}  // namespace yrk
