#pragma once
// The sidebar's two entries the script layer reaches through a table: the
// message line and the sidebar figures, owned by board/sidebar and installed
// at start-up. Neither breaks an include cycle (the sidebar is below); they stay so that the script
// tests can record every message a script flashes, and the world checker can
// run a script's reader without writing the live board's message line. Both
// do nothing until the sidebar installs them.
#include <string_view>

namespace yrk {

struct ScriptHookTable {
  // FlashMessage (duration, text). Default: nothing.
  void (*flash_message)(int duration, std::string_view text);
  // SidebarRefresh. Default: nothing.
  void (*sidebar_refresh)();
};

extern ScriptHookTable ScriptHooks;

// Puts every entry back to its default (tests use it between cases).
void ResetScriptHooks();

// Installs FlashMessage and SidebarRefresh in the table; called once by the
// start-up.
void InstallSidebarScriptHooks();

}  // namespace yrk
