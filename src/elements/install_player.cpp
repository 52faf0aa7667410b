#include "elements/behaviour_installers.h"
#include "elements/element_table.h"

namespace yrk {

void InstallPlayerBehaviours() {}

}  // namespace yrk
