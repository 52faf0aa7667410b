#include "elements/behaviour_installers.h"
#include "elements/element_table.h"

namespace yrk {

void InstallItemBehaviours() {}

}  // namespace yrk
