#include "frame/title_start.h"

#include "editor/editor.h"

#include "world/play_state.h"
#include "world/session.h"
#include "board/sidebar.h"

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
