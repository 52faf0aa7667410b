// What runs whenever a world comes into memory: its settings and texts, its
// palette and its key repeat.
#include <string>

#include "elements/world_config.h"
#include "game/world_load.h"
#include "input/input.h"
#include "video/video.h"
#include "world/companion_files.h"
#include "world/file_places.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"

namespace yrk {

// The order matters: the reset drops what the previous world's .CFG set, and the blink mode and
// start board are worked out only after the new .CFG is applied.
void LoadWorldSettings() {
  WorldInfo& info = TheWorld.Info;
  const std::string cfg_path = FindCompanionFile(WorldDirectory(), info.Name.View(), ".CFG");
  ResetWorldSettings();
  ApplyWorldConfig(cfg_path);
  LoadGameTexts(cfg_path);
  ScreenSetBlink(WorldSettings[kThemeBlinking] == 0);
  info.CurrentBoard = static_cast<std::int16_t>(
      StartBoardFromConfig(info.CurrentBoard, TheWorld.BoardCount, info.IsSave != 0));
}

namespace {

// True only when all 48 components are zero; a single nonzero one makes the palette count as the
// world's own.
bool PaletteEmpty(const std::array<PaletteEntry, 16>& palette) {
  for (const PaletteEntry& entry : palette) {
    if (entry.R != 0 || entry.G != 0 || entry.B != 0) return false;
  }
  return true;
}

// Keeps the low eight bits without clamping: 300 becomes 44.
std::uint8_t SettingLowByte(int index) {
  return static_cast<std::uint8_t>(WorldSettings[index] & 0xFF);
}

}  // namespace

void ApplyPalette(bool reset) {
  std::array<PaletteEntry, 16>& palette = TheWorld.Info.Palette;
  // The defaults are written into the world's own Palette, so they stay with it. Each colour takes
  // three settings in a row: colour 5 reads kPaletteBase + 15, + 16 and + 17.
  const bool from_settings = reset || PaletteEmpty(palette);
  for (int c = 0; c < 16; ++c) {
    PaletteEntry& entry = palette[c];
    if (from_settings) {
      entry.R = SettingLowByte(kPaletteBase + 3 * c);
      entry.G = SettingLowByte(kPaletteBase + 3 * c + 1);
      entry.B = SettingLowByte(kPaletteBase + 3 * c + 2);
    }
    ScreenSetPaletteColour(c, entry.R, entry.G, entry.B);
  }
}

void ShowDefaultPalette() {
  for (int c = 0; c < 16; ++c) {
    ScreenSetPaletteColour(c, SettingLowByte(kPaletteBase + 3 * c), SettingLowByte(kPaletteBase + 3 * c + 1),
                           SettingLowByte(kPaletteBase + 3 * c + 2));
  }
}

}  // namespace yrk
