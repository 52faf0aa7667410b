// Binds the behaviour procedures to the operations the element rows name.
// Each behaviour adds one line here, e.g.
//   RegisterTickOperation("TickLion", TickLion);
// and the next InitElementDefs puts it into every row naming it.
#include "elements/element_table.h"

namespace yrk {

void InstallElementBehaviours() {}

}  // namespace yrk
