/*
 * Registers the player's tick and draw and the monitor's tick by name, again on every call, since
 * no flag guards it.
 */
#include "elements/behaviour_installers.h"
#include "elements/element_table.h"
#include "elements/player.h"

namespace yrk {

void InstallPlayerBehaviours() {
  RegisterTickOperation("TickPlayer", TickPlayer);
  RegisterDrawOperation("DrawPlayer", DrawPlayer);
  RegisterTickOperation("TickMonitor", TickMonitor);
}

}  // namespace yrk
