#pragma once
// The 80x25 text screen: the one drawing call (ScreenWrite), the colour and
// monochrome writers, mode set-up and restore, cell block copies, the cursor,
// the border, blink, the key and door glyphs and the 16 palette colours.
// The presented state is a ScreenFrame owned here; ScreenPresent() hands it
// to the platform at the engine's wait points.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/platform.h"

namespace yrk {

// A faithful copy also has snow-safe writers that wait for the CGA retrace
// before each cell; an emulated screen has no retrace, so they would write
// exactly as these two do and are left out.
enum class ScreenWriterKind : std::uint8_t { kColourDirect, kMonoDirect };

using ScreenWriter = void (*)(std::uint8_t x, std::uint8_t y, std::uint8_t attribute,
                              std::string_view text);

// Always 80 columns: the frame has no other stride, so the 40-column modes a
// faithful copy could set are not offered. Video memory's segment, the retrace
// flags and the adapter kind have no reader here.
struct ScreenState {
  bool Monochrome = false;
  std::int16_t BorderColour = 0;
  bool CursorVisible = true;
  bool EgaPresent = false;
  ScreenWriter Writer = nullptr;
};

extern ScreenState Screen;

// The cells, palette, glyphs and cursor as they would be shown.
ScreenFrame& ScreenCells();

constexpr int kScreenCellCount = kScreenColumns * kScreenRows;

// fg + bg * 16; a background of 8 or more sets bit 7.
constexpr std::uint8_t MakeColour(int fg, int bg) {
  return static_cast<std::uint8_t>(fg + bg * 16);
}
std::uint8_t MonoAttribute(std::uint8_t attribute);

// Writes text (cut to 80 characters) from (x, y) in reading order, running
// on to the next row; cells past the last one of the screen are not written.
void ScreenWrite(std::uint8_t x, std::uint8_t y, std::uint8_t attribute, std::string_view text);
void ScreenSelectWriter(ScreenWriterKind kind);

// Copies cell_count cells (character and attribute bytes interleaved) between
// the screen from cell (x, y) in reading order and buffer; bounded by the
// screen and by the buffer's size.
void ScreenCopyBlock(std::int16_t x, std::int16_t y, std::int16_t cell_count,
                     std::span<std::uint8_t> buffer, bool to_screen);

void ScreenShowCursor();
void ScreenHideCursor();
void ScreenSetBorder(std::uint8_t colour);
void ScreenSetBlink(bool enabled);

constexpr int kKeyShapeFirstCode = 133;
constexpr int kKeyShapeCount = 14;
extern const std::array<std::array<std::uint8_t, kGlyphRows>, kKeyShapeCount> KeyShapeGlyphs;
void ScreenLoadKeyShapes();

// Text colour i is held in DAC register PaletteRegisterMap[i].
extern const std::array<std::uint8_t, 16> PaletteRegisterMap;
void ScreenSetPaletteColour(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

void ScreenInit();
bool ScreenAskMode(bool skip_question);
void ScreenSetMode(std::int16_t border_colour);
void ScreenRestore();

// The modelled adapter: the BIOS video mode (3 colour by default, 7 for a
// monochrome adapter) and whether an EGA/VGA answers (true by default).
void SetModelledBiosMode(std::uint8_t mode);
std::uint8_t ModelledBiosMode();
void SetModelledEgaPresent(bool present);

// Hands the current frame to CurrentPlatform().Present().
void ScreenPresent();

// A drawing put off until the screen is next written, read, changed or
// presented: a writer called many times between two presents (the sidebar's
// figures, on every counter change) then draws its cells once. Every call of
// this module that touches the frame runs the deferred drawing first, so the
// cells are always as if it had drawn at once. A new deferral replaces an
// older one still waiting; the caller runs the older one first
// (ScreenRunDeferred) when the newer one would not cover the same cells.
using DeferredDrawing = void (*)();
void ScreenDefer(DeferredDrawing draw);
void ScreenRunDeferred();

// A count that grows with every change that may have touched a cell of
// columns 60..79 (a write reaching them, a block copied in, a mode set, a
// writer chosen, a caller given the cells by ScreenCells): while it stands
// still, those cells hold what was last written there.
std::uint64_t ScreenSidebarChanges();

// The module's own state, here only for ScreenWriteCell below.
namespace video_detail {
extern ScreenFrame frame;
extern DeferredDrawing deferred;
extern std::uint64_t sidebar_changes;
constexpr int kSidebarFirstColumn = 60;
void ColourDirect(std::uint8_t x, std::uint8_t y, std::uint8_t attribute, std::string_view text);
// Everything but a colour cell with nothing deferred.
[[gnu::noinline]] void WriteCellSlowly(std::uint8_t x, std::uint8_t y, std::uint8_t attribute,
                                       std::uint8_t glyph);

inline void PutCell(std::uint8_t x, std::uint8_t y, std::uint8_t attribute, std::uint8_t glyph) {
  if (x + 1 > kSidebarFirstColumn) ++sidebar_changes;
  const int cell = y * kScreenColumns + x;
  if (cell < kScreenCellCount) frame.Cells[static_cast<std::size_t>(cell)] = Cell{glyph, attribute};
}
}  // namespace video_detail

// ScreenWrite of a text of one character, as the board's cells are drawn:
// inline, as every cell a tick changes is drawn through it.
inline void ScreenWriteCell(std::uint8_t x, std::uint8_t y, std::uint8_t attribute, std::uint8_t glyph) {
  if (video_detail::deferred != nullptr || Screen.Writer != &video_detail::ColourDirect) {
    video_detail::WriteCellSlowly(x, y, attribute, glyph);
    return;
  }
  video_detail::PutCell(x, y, attribute, glyph);
}

// True while ScreenWriteCell puts a cell straight into the frame: nothing
// deferred and the colour writer chosen. A caller drawing several cells asks
// once and then writes them with ScreenPutBoardCell.
inline bool ScreenWritesDirect() {
  return video_detail::deferred == nullptr && Screen.Writer == &video_detail::ColourDirect;
}

// ScreenWriteCell of a cell left of the sidebar (column < 60, row < 25)
// while ScreenWritesDirect(): the frame's cell and nothing else changes.
[[gnu::always_inline]] inline void ScreenPutBoardCell(std::uint8_t column, std::uint8_t row, std::uint8_t attribute, std::uint8_t glyph) {
  video_detail::frame.Cells[static_cast<std::size_t>(row * kScreenColumns + column)] = Cell{glyph, attribute};
}

}  // namespace yrk
