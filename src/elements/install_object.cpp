#include "elements/behaviour_installers.h"
#include "elements/element_table.h"
#include "elements/object.h"
#include "script/interpreter_functions.h"

namespace yrk {

void InstallObjectBehaviours() {
  RegisterTickOperation("TickObject", TickObject);
  RegisterDrawOperation("DrawObject", DrawObject);
  RegisterTouchOperation("TouchObject", TouchObject);
  // Functions reach values and conditions through the script hook table.
  InstallInterpreterScriptHooks();
}

}  // namespace yrk
