/*
 * Reads the theme colours from WorldSettings at each call and keeps no copy, so a changed setting
 * takes effect at the next draw.
 */
#include "world/theme_colours.h"

#include "video/video.h"
#include "world/model.h"

namespace yrk {

int ThemeSidebarBg() { return WorldSettings[kThemeBgSidebar]; }
int ThemeText1() { return WorldSettings[kThemeFgText1]; }
int ThemeText2() { return WorldSettings[kThemeFgText2]; }
int ThemeAlt() { return WorldSettings[kThemeFgAlt]; }
int ThemeAlt1() { return WorldSettings[kThemeBgAlt1]; }
int ThemeAlt2() { return WorldSettings[kThemeBgAlt2]; }
int ThemeSpecial() { return WorldSettings[kThemeFgSpecial]; }

std::uint8_t KeyCapColour(int y) {
  // Compared with 0, not 1, as an odd negative y leaves -1.
  return SidebarColour(ThemeAlt(), (y % 2 != 0) ? ThemeAlt1() : ThemeAlt2());
}

}  // namespace yrk
