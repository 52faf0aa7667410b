// #PALETTE and #PLAYER: the world's colours and the player's looks, both
// saved with the game.
#include "script/board_commands_internal.h"
#include "script/reader.h"
#include "video/video.h"

namespace yrk::board_cmds {
namespace {

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

void Palette(InterpreterState& st) {
  const int colour = ReadValue(st);
  int red = ReadValue(st);
  int green = ReadValue(st);
  int blue = ReadValue(st);
  if (!InRange(colour, 0, 15) || !InRange(red, 0, 63) || !InRange(green, 0, 63) ||
      !InRange(blue, 0, 63)) {
    ScriptFault(st.stat_index, Cursor(st), "Bad PALETTE Command");
    return;
  }
  if (red + green + blue == 0) {
    // Black puts the colour back to the world's default.
    red = WorldSettings[static_cast<std::size_t>(kPaletteBase + 3 * colour)];
    green = WorldSettings[static_cast<std::size_t>(kPaletteBase + 3 * colour + 1)];
    blue = WorldSettings[static_cast<std::size_t>(kPaletteBase + 3 * colour + 2)];
  }
  PaletteEntry& entry = TheWorld.Info.Palette[static_cast<std::size_t>(colour)];
  entry.R = static_cast<std::uint8_t>(red);
  entry.G = static_cast<std::uint8_t>(green);
  entry.B = static_cast<std::uint8_t>(blue);
  ScreenSetPaletteColour(colour, entry.R, entry.G, entry.B);
}

void PlayerLook(InterpreterState& st) {
  const int fg = ReadValue(st);
  const int bg = ReadValue(st);
  const int glyph = ReadValue(st);
  if (!InRange(fg, 0, 15) || !InRange(bg, 0, 15) || !InRange(glyph, 0, 255)) {
    ScriptFault(st.stat_index, Cursor(st), "Bad PLAYER Command");
    return;
  }
  // Both 0: the element table's look. Shown at the player's next redraw.
  TheWorld.Info.PlayerColour = MakeColour(fg, bg);
  TheWorld.Info.PlayerGlyph = static_cast<std::uint8_t>(glyph);
}

}  // namespace yrk::board_cmds
