// Puts the sidebar's operations into the script layer's hook table.
#include "script/script_hooks.h"

#include "board/sidebar.h"

namespace yrk {

void InstallSidebarScriptHooks() {
  ScriptHooks.flash_message = FlashMessage;
  ScriptHooks.sidebar_refresh = SidebarRefresh;
}

}  // namespace yrk
