// The changing figures of the play sidebar: time, counters, the torch bar,
// the keys row, the sound key's label and the debug memory figures.
#include <string>

#include "elements/element_table.h"
#include "elements/game_texts.h"
#include "frame/frame_state.h"
#include "frame/startup_options.h"
#include "store/store.h"
#include "video/video.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/sidebar.h"
#include "world/sidebar_internal.h"

namespace yrk {

namespace {

std::uint32_t ModelledConventionalFree() { return 655360; }

constexpr std::size_t kSoundLabelWidth = 15;  // columns 65..79 of row 15

void Write(int x, int y, std::uint8_t attribute, std::string_view text) {
  ScreenWrite(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), attribute, text);
}

std::uint8_t Text2() { return SidebarColour(ThemeText2(), ThemeSidebarBg()); }

bool Shown(GameTextId label) { return !GameText(label).empty(); }

// A faithful copy writes the figure and one or two wiping blanks, so a figure
// that loses two or more digits at once (health 120 to 0) leaves old digits
// behind ("0 0"). The figure is padded to the six columns any 16-bit value
// can take, then the wiping blanks follow as before.
void DrawNumber(int y, int value, std::string_view wipe) {
  std::string text = std::to_string(value);
  if (text.size() < 6) text.resize(6, ' ');
  Write(72, y, Text2(), text + std::string(wipe));
}

void DrawTime() {
  if (!Shown(GameTextId::CounterTime)) return;
  const Board& board = TheWorld.Board;
  if (board.Info.TimeLimit > 0) {
    Write(64, 6, Text2(), GameText(GameTextId::CounterTime));
    DrawNumber(6, board.Info.TimeLimit - TheWorld.Info.BoardTimeSec, " ");
  } else {
    SidebarBlankRow(6);
  }
}

// Columns 75..78: lit cells for the part of the torch still burning.
void DrawTorchBar() {
  const ElementDef& torch = ElementDefs[TORCH];
  const std::uint8_t colour = SidebarColour(torch.colour & 0x0F, ThemeSidebarBg());
  const int ticks = TheWorld.Info.TorchTicks;
  if (ticks <= 0) {
    Write(75, 9, colour, "    ");
    return;
  }
  // A torch duration of 0 (customised) would divide by zero; the bar is then
  // shown empty while the torch burns.
  const int duration = torch.param2;
  const int lit = duration > 0 ? ticks * 5 / duration : 0;
  std::string bar;
  for (int i = 2; i <= 5; ++i) bar += (i <= lit) ? '\xB1' : '\xB0';
  Write(75, 9, colour, bar);
}

std::uint8_t KeyGlyph(int colour) {
  if (StartupOptions.KeyShapes) return static_cast<std::uint8_t>(139 + colour);
  const ElementDef& key = ElementDefs[KEY];
  return static_cast<std::uint8_t>(key.glyph + colour * key.param2);
}

void DrawKeys() {
  if (!Shown(GameTextId::CounterKeys)) return;
  const int bg = ThemeSidebarBg();
  for (int i = 1; i <= 7; ++i) {
    const int count = TheWorld.Info.Keys[static_cast<std::size_t>(i)];
    char shown = ' ';
    std::uint8_t colour = SidebarColour(ThemeText1(), bg);
    if (count > 0) {
      colour = SidebarColour(8 + i, bg);
      if (count == 1) {
        shown = static_cast<char>(KeyGlyph(i));
      } else if (count <= 9) {
        shown = static_cast<char>('0' + count);
      } else {
        shown = '*';
      }
    }
    Write(71 + i, 12, colour, std::string(1, shown));
  }
}

void DrawDebugFigures() {
  if (!DebugFlagCache) return;
  const std::uint8_t colour = 0x1E;
  Write(62, 0, colour, "m" + std::to_string(SidebarFreeMemoryBytes()) + " ");
  if (ExpandedInUse()) Write(62, 1, colour, "e" + std::to_string(ExpandedFreePages()) + "p ");
  if (ExtendedInUse()) Write(62, 2, colour, "x" + std::to_string(ExtendedFreeBytes()) + " ");
}

}  // namespace

std::uint32_t (*SidebarFreeMemoryBytes)() = ModelledConventionalFree;

void SidebarRefresh() {
  if (PlayerElement != PLAYER) return;
  WorldInfo& info = TheWorld.Info;
  DrawTime();
  if (info.Health < 0) info.Health = 0;
  if (Shown(GameTextId::CounterHealth)) DrawNumber(7, info.Health, " ");
  if (Shown(GameTextId::CounterAmmo)) DrawNumber(8, info.Ammo, "  ");
  if (Shown(GameTextId::CounterGems)) DrawNumber(10, info.Gems, " ");
  if (Shown(GameTextId::CounterScore)) DrawNumber(11, info.Score, " ");
  if (Shown(GameTextId::CounterTorches)) {
    DrawNumber(9, info.Torches, " ");
    DrawTorchBar();
  }
  DrawKeys();
  if (Shown(GameTextId::KeysSoundBind)) {
    const GameTextId label = sidebar_links::SoundEnabled() ? GameTextId::KeysSoundLabelOn
                                                           : GameTextId::KeysSoundLabelOff;
    // A faithful copy wrote the label alone, so a shorter label (a world's
    // "Noisy!") left the tail of the longer one ("et" of "Be quiet"). The
    // rest of the row is blanked as a fresh sidebar has it; a label longer
    // than the row runs on as before.
    const std::string text = " " + std::string(GameText(label));
    const int bg = ThemeSidebarBg();
    if (text.size() < kSoundLabelWidth) {
      Write(65 + static_cast<int>(text.size()), 15, SidebarColour(bg, bg),
            std::string(kSoundLabelWidth - text.size(), ' '));
    }
    Write(65, 15, SidebarColour(ThemeText1(), bg), text);
  }
  DrawDebugFigures();
}

}  // namespace yrk
