#pragma once
// The world's theme: the attributes the sidebar, its prompts and the text
// windows draw with, built from the current world settings at the moment of
// drawing.
#include <cstdint>

namespace yrk {

// MakeColour cut to a byte; inline, as a sidebar refresh takes a dozen.
inline std::uint8_t SidebarColour(int fg, int bg) {
  return static_cast<std::uint8_t>((fg & 0xFF) + (bg & 0xFF) * 16);
}
int ThemeSidebarBg();                        // THEME.BG.SIDEBAR
int ThemeText1();                            // THEME.FG.TEXT1
int ThemeText2();                            // THEME.FG.TEXT2
int ThemeAlt();                              // THEME.FG.ALT
int ThemeAlt1();                             // THEME.BG.ALT1
int ThemeAlt2();                             // THEME.BG.ALT2
int ThemeSpecial();                          // THEME.FG.SPECIAL
// The attribute of a key cap on screen row y: ALT on ALT1 on odd rows,
// ALT on ALT2 on even rows.
std::uint8_t KeyCapColour(int y);

}  // namespace yrk
