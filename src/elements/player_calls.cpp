// The player's calls into the save prompt, the help window and the debug
// prompt. Each is one function so that plugging in the real operation is a
// one-line change.
#include <string>

#include "elements/game_texts.h"
#include "elements/player_internal.h"
#include "world/session.h"
#include "textwin/text_window.h"
#include "world/debug_prompt.h"
#include "world/model.h"
#include "world/world_file.h"

namespace yrk::player_detail {

void OpenSavePrompt() {
  SaveWorldPrompt(std::string(GameText(GameTextId::KeysSaveLabel)) + ":", Session.SaveFileName, ".SAV");
}

void ShowWorldHelp() {
  const std::string name = TheWorld.Info.Name.Str();
  TextWindowShowFile(name + ".HLP", "Help for " + name);
}

void OpenDebugPrompt() { DebugPrompt(); }

}  // namespace yrk::player_detail
