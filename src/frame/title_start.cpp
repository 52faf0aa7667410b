#include "frame/title_start.h"

#include "editor/editor.h"

#include "game/play_loop.h"
#include "script/script_hooks.h"
#include "world/play_state.h"
#include "world/session.h"

namespace yrk {

// The script layer's hooks into the sidebar, then the title
// loop, which returns once Session.QuitRequested is set (also when the platform asks
// the program to end).
void RunTitleLoop() {
  InstallSidebarScriptHooks();
  InstallEditor();
  TitleLoop();
}

}  // namespace yrk
