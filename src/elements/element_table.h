#pragma once
// The built-in element rows and the procedures they bind: InitElementDefs
// fills the table of world/element_defs.h from them.
#include "world/element_defs.h"

namespace yrk {

// Rebuilds every row from the built-in defaults, behaviours included.
void InitElementDefs();

// The procedures a built-in row is bound to; the no-op defaults past the table.
struct ElementProcs {
  ElementDrawProc draw = DrawNone;
  ElementTickProc tick = TickNone;
  ElementTouchProc touch = TouchNone;
};
const ElementProcs& DefaultElementProcs(ElementId element);

}  // namespace yrk
