// Binds the behaviour procedures to the operations the element rows name.
// Each group of behaviours registers its procedures in its own installer,
// e.g. RegisterTickOperation("TickLion", TickLion); and the next
// InitElementDefs puts them into every row naming them.
#include "elements/behaviour_installers.h"
#include "elements/element_table.h"

namespace yrk {

void InstallElementBehaviours() {
  InstallPlayerBehaviours();
  InstallItemBehaviours();
  InstallCreatureBehaviours();
  InstallObjectBehaviours();
}

}  // namespace yrk
