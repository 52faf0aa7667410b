// The whole-sidebar drawing: banner, title sidebar, play sidebar and the
// world's custom bindings.
#include "board/sidebar.h"

#include <charconv>
#include <string>

#include "board/sidebar_internal.h"
#include "video/video.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/title_edit.h"
#include "world/world_params.h"

namespace yrk {

namespace {

using sidebar_detail::Write;

// A one-letter key fills three columns, so a cap at 62 ends at 64 and the label can start at 65.
std::string Cap(std::string_view key) { return " " + std::string(key) + " "; }

std::uint8_t Text1() { return SidebarColour(ThemeText1(), ThemeSidebarBg()); }
std::uint8_t Text2() { return SidebarColour(ThemeText2(), ThemeSidebarBg()); }

// A key cap and its label on one row.
void KeyRow(int y, std::string_view cap, std::string_view label, std::uint8_t label_colour) {
  Write(62, y, KeyCapColour(y), cap);
  Write(65, y, label_colour, label);
}

// Rows 14, 16, 21 and 22: a bound key with its label, off when the binding is empty.
void BoundKeyRow(int y, GameTextId bind, GameTextId label) {
  if (GameText(bind).empty()) return;
  KeyRow(y, Cap(GameText(bind)), " " + std::string(GameText(label)), Text1());
}

void DrawBanner() {
  SidebarBlankAll();
  // SidebarBlankAll starts at row 3, so the banner's own rows are blanked separately.
  for (int y = 0; y <= 2; ++y) SidebarBlankRow(y);
  const std::uint8_t banner = Text1();
  Write(61, 0, banner, "    - - - - -      ");
  Write(62, 1, SidebarColour(ThemeAlt(), ThemeAlt1()), "      YRK      ");
  // Overwrites the six leading blanks of the line above, columns 62 to 67, so it has to come
  // second.
  Write(62, 1, SidebarColour(ThemeAlt2(), ThemeAlt1()), " Kelpo");
  Write(61, 2, banner, "    - - - - -      ");
}

// Rows 7..12: counter labels with the element glyph in front; an empty
// label switches the whole row off.
void DrawCounterLabels() {
  // A row's place in the table fixes its screen row: entry 0 goes to row 7, entry 5 to row 12.
  // Reordering the table moves the labels.
  struct CounterRow {
    GameTextId label;
    int element;  // -1: no glyph
  };
  static constexpr CounterRow kRows[] = {
      {GameTextId::CounterHealth, PLAYER}, {GameTextId::CounterAmmo, AMMO},
      {GameTextId::CounterTorches, TORCH}, {GameTextId::CounterGems, GEM},
      {GameTextId::CounterScore, -1},      {GameTextId::CounterKeys, KEY},
  };
  const int bg = ThemeSidebarBg();
  for (int i = 0; i < 6; ++i) {
    const int y = 7 + i;
    const CounterRow& row = kRows[i];
    if (GameText(row.label).empty()) continue;
    Write(64, y, Text2(), GameText(row.label));
    if (row.element < 0) continue;
    const ElementDef& def = ElementDefs[static_cast<std::size_t>(row.element)];
    std::uint8_t colour = 0;
    // The player keeps his full colour, background included. The default case takes the element's
    // foreground alone and sets it on the sidebar's background: 0x1E gives foreground 14.
    switch (row.element) {
      case PLAYER: colour = def.colour; break;
      case GEM: colour = SidebarColour(ThemeSpecial(), bg); break;
      case KEY: colour = Text1(); break;
      default: colour = SidebarColour(def.colour & 0x0F, bg); break;
    }
    Write(62, y, colour, std::string(1, static_cast<char>(def.glyph)));
  }
}

// Draws the fixed labels and caps; the changing figures are left to SidebarRefresh.
void DrawPlaySidebar() {
  DrawCounterLabels();
  BoundKeyRow(14, GameTextId::KeysTorchBind, GameTextId::KeysTorchLabel);
  // Just the cap is drawn here, because the label of this row depends on whether sound is on.
  if (!GameText(GameTextId::KeysSoundBind).empty()) {
    Write(62, 15, KeyCapColour(15), Cap(GameText(GameTextId::KeysSoundBind)));
  }
  BoundKeyRow(16, GameTextId::KeysHelpBind, GameTextId::KeysHelpLabel);
  const std::string_view move = GameText(GameTextId::SidebarMoveMsg);
  if (!move.empty()) {
    // These six cells run from column 67 to 72, and the text written next at 72 takes over the
    // last blank.
    Write(67, 18, SidebarColour(ThemeAlt(), ThemeAlt2()), "\x20\x18\x19\x1A\x1B\x20");
    Write(72, 18, Text1(), move);
  }
  const std::string_view shoot = GameText(GameTextId::SidebarShootMsg);
  if (!shoot.empty()) {
    // The shift text and five more cells share the space before column 72: a text of six
    // characters ends exactly at 71.
    Write(61, 19, SidebarColour(ThemeAlt(), ThemeAlt1()),
          std::string(GameText(GameTextId::SidebarShiftMsg)) + "\x18\x19\x1A\x1B\x20");
    Write(72, 19, Text1(), shoot);
  }
  BoundKeyRow(21, GameTextId::KeysSaveBind, GameTextId::KeysSaveLabel);
  // With this option row 22 shows a fixed P key instead of the world's pause binding.
  if (Session.StartupOptions.NeuromotorAssist) {
    KeyRow(22, " P ", " Proceed", Text1());
  } else {
    BoundKeyRow(22, GameTextId::KeysPauseBind, GameTextId::KeysPauseLabel);
  }
  KeyRow(23, " Q ", " Quit", Text1());
  // Comes last so that a custom binding on a row used above covers the built-in text.
  SidebarDrawBindings();
}

void DrawTitleSidebar() {
  Write(62, 7, SidebarColour(ThemeAlt(), ThemeAlt2()), " W ");
  Write(65, 7, Text2(), " World:");
  const std::string_view name = TheWorld.Info.Name.View();
  Write(69, 8, Text1(), (name.empty() || name == "Template") ? "Untitled" : name);
  KeyRow(11, " P ", " Play", Text1());
  KeyRow(12, " R ", " Restore game", Text2());
  KeyRow(13, " Q ", " Quit", Text2());
  // A null pointer means there is no editor to call, and row 14 stays blank.
  if (EditWorldFromTitle != nullptr) KeyRow(14, " E ", " Edit world", Text1());
  KeyRow(16, " A ", " License Info", Text1());
  KeyRow(17, " H ", " High Scores", Text2());
  // The ";FS" ending replaces the scale's end digits with F and S. TickSpeed is passed by
  // reference, so a value above 8 is lowered to 8 by this drawing.
  SidebarSlider(false, 66, 21, "Game speed:;FS", Play.TickSpeed);
  // SidebarSlider blanks all of row 21 before writing its label, so the cap must follow it.
  Write(62, 21, KeyCapColour(21), " S ");
}

// The integer value of a decimal text; 0 when it is not a number.
int RowNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // std::from_chars accepts neither leading spaces nor a plus sign, so both are stripped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing characters and overflow count as no number too: "7x" gives 0, which
  // SidebarDrawBindings then skips as a row.
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

}  // namespace

void SidebarBlankRow(int y) {
  const int bg = ThemeSidebarBg();
  // Foreground and background are the same theme colour, so the row clears to one plain colour
  // across columns 60 to 79.
  Write(kSidebarColumn, y, SidebarColour(bg, bg), "\xB3                   ");
}

void SidebarBlankAll() {
  for (int y = 3; y <= 24; ++y) SidebarBlankRow(y);
}

// Everything is blanked first, so figures drawn earlier are wiped as well.
void SidebarDrawAll() {
  DrawBanner();
  if (Play.PlayerElement == PLAYER) {
    DrawPlaySidebar();
  } else if (Play.PlayerElement == MONITOR) {
    DrawTitleSidebar();
  }
}

void SidebarDrawBindings() {
  // Bindings are numbered from 1, so slot 0 is passed over. The cap keeps a larger count from
  // running past the supported slots.
  const int count = std::min(IniNames.InputBindingCount, kMaxInputBindings);
  for (int i = 1; i <= count; ++i) {
    const InputBinding& binding = IniNames.InputBindings[static_cast<std::size_t>(i)];
    const int y = RowNumber(binding.SidebarRow.View());
    // Keeps bindings off the banner in rows 0 to 2 and off rows below the screen; an empty or
    // unreadable row number arrives as 0 and drops out here.
    if (y < 3 || y > 24) continue;
    const std::string_view key = binding.KeyBind.View();
    // Just the first character is shown, which keeps the cap three columns wide; an empty key
    // gives a blank cap.
    Write(62, y, KeyCapColour(y), Cap(key.empty() ? std::string_view(" ") : key.substr(0, 1)));
    Write(65, y, Text1(), " " + binding.Label.Str());
  }
}

}  // namespace yrk
