#pragma once
// What the script layer still reaches through a table rather than by a
// direct call: the message line and sidebar figures (the sidebar's entries,
// owned by world/sidebar, installed at start-up), the inspector, the full
// redraw, the key speed and route finding. None of them breaks an include
// cycle (script/ already includes world/); they remain as the seams the
// script tests watch, and each starts as the default below until its owner
// installs it.
#include <cstdint>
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

}  // namespace yrk
