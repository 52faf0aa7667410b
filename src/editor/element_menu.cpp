/*
 * Lets the user pick an element from one of four fixed lists shown in a text window. A list's
 * order is the order of its menu lines, and the chosen line number leads straight back to the
 * element at that place, so the names are only for display. The lists are static, so the spans
 * over them stay valid for the whole run.
 */
#include "editor/element_menu.h"

#include <algorithm>
#include <string>

#include "textwin/text_window.h"
#include "world/element_defs.h"

namespace yrk {
namespace {

constexpr ElementId kItems[] = {AMMO,    TORCH,      GEM,  KEY,       DOOR,      SCROLL,
                                PASSAGE, DUPLICATOR, BOMB, ENERGIZER, CLOCKWISE, COUNTER};
constexpr ElementId kCreatures[] = {BEAR, RUFFIAN, OBJECT, SLIME,   SHARK,  SPINNINGGUN, PUSHER,
                                    LION, TIGER,   HEAD,   SEGMENT, BULLET, STAR};
constexpr ElementId kTerrain[] = {EMPTY,     PLAYER,      WATER,    FOREST,   SOLID,   NORMAL,
                                  BREAKABLE, BOULDER,     SLIDERNS, SLIDEREW, FAKE,    INVISIBLE,
                                  BLINKWALL, TRANSPORTER, LINE,     RICOCHET, BLINKEW, BLINKNS};
constexpr ElementId kTexts[] = {CUSTOMTEXT, BLUETEXT,   GREENTEXT,  CYANTEXT,
                                REDTEXT,    PURPLETEXT, YELLOWTEXT, WHITETEXT};

// Entries stand in the order of the family numbers, so moving one changes which menu a number
// opens.
const ElementFamily kFamilies[kElementFamilyCount] = {
    {"Items", kItems},
    {"Creatures", kCreatures},
    {"Terrain and mechanisms", kTerrain},
    {"Text", kTexts},
};

}  // namespace

const ElementFamily& ElementFamilyAt(int family) {
  return kFamilies[std::clamp(family, 0, kElementFamilyCount - 1)];
}

std::optional<ElementId> ChooseElement(int family) {
  const ElementFamily& chosen = ElementFamilyAt(family);
  TextWindow window;
  TextWindowClear(window);
  window.Title = chosen.Title;
  for (const ElementId element : chosen.Members) {
    TextWindowAppend(window, "  " + ElementDefs[element].name.Str());
  }
  TextWindowOpen(window);
  TextWindowSelect(window, kTextWindowNoLinks);
  TextWindowClose(window);
  const int line = window.LinePos;
  TextWindowFree(window);
  if (TextWindowRejected || line < 1 || line > static_cast<int>(chosen.Members.size())) {
    return std::nullopt;
  }
  return chosen.Members[static_cast<std::size_t>(line - 1)];
}

}  // namespace yrk
