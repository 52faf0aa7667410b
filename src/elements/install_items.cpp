/*
 * Enters the touch, tick and draw procedures of items and plain terrain in the registry by name,
 * on the first call only.
 */
#include "elements/behaviour_installers.h"
#include "elements/element_table.h"
#include "elements/items.h"

namespace yrk {

void InstallItemBehaviours() {
  // InitElementDefs calls this at every rebuild; the registry is
  // process-wide, so registering once is enough.
  static bool installed = false;
  if (installed) return;
  installed = true;

  RegisterTouchOperation("TouchAmmo", TouchAmmo);
  RegisterTouchOperation("TouchTorch", TouchTorch);
  RegisterTouchOperation("TouchGem", TouchGem);
  RegisterTouchOperation("TouchKey", TouchKey);
  RegisterTouchOperation("TouchDoor", TouchDoor);
  RegisterTouchOperation("TouchEnergizer", TouchEnergizer);
  RegisterTouchOperation("TouchScroll", TouchScroll);
  RegisterTouchOperation("TouchPassage", TouchPassage);
  // From here to TouchInvisible the procedures belong to terrain, which mostly shows a message or
  // changes its cell and adds nothing to the player's counters.
  RegisterTouchOperation("TouchEdge", TouchEdge);
  RegisterTouchOperation("TouchWater", TouchWater);
  RegisterTouchOperation("TouchForest", TouchForest);
  RegisterTouchOperation("TouchFake", TouchFake);
  RegisterTouchOperation("TouchInvisible", TouchInvisible);
  RegisterTouchOperation("TouchBomb", TouchBomb);
  // Bombs and scrolls are the two elements here that act on their own ticks; the others respond to
  // a touch or only draw themselves.
  RegisterTickOperation("TickBomb", TickBomb);
  RegisterTickOperation("TickScroll", TickScroll);
  RegisterDrawOperation("DrawKey", DrawKey);
  RegisterDrawOperation("DrawDoor", DrawDoor);
  // Lines have a draw procedure but no touch: their built-in row keeps TouchNone.
  RegisterDrawOperation("DrawLine", DrawLine);
  RegisterDrawOperation("DrawBomb", DrawBomb);
}

}  // namespace yrk
