#include "elements/behaviour_installers.h"
#include "elements/element_table.h"

namespace yrk {

void InstallObjectBehaviours() {}

}  // namespace yrk
