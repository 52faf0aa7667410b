// #QUICKSAVE and #QUICKLOAD: saved games made and restored by scripts. Both
// end the object's turn; after a load the interpreter ends the whole call,
// since the running stat belongs to a world that is gone.
#include <string>
#include <string_view>

#include "board/draw.h"
#include "board/world_save.h"
#include "game/world_chooser.h"
#include "game/world_load.h"
#include "script/board_commands_internal.h"
#include "script/reader.h"
#include "script/script_hooks.h"
#include "world/board_pack.h"
#include "world/game_texts.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/world_file.h"

namespace yrk::board_cmds {
namespace {

constexpr std::string_view kSaveExtension = ".SAV";

// A world name (read from the world file) may hold anything; as a file name
// it must not lead out of the directory saves go to.
bool SafeFileName(std::string_view name) {
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

// The loaded game's recorded board becomes the one play returns to.
void EnterLoadedGame() {
  Play.ReturnBoard = TheWorld.Info.CurrentBoard;
  SwitchBoard(Play.ReturnBoard);
  DrawAllTiles();
}

}  // namespace

void QuickSave(InterpreterState& st) {
  st.stop = true;
  ScriptReadWord(st.stat_index, Cursor(st));
  const std::string word = ScriptRun.CurrentWord.Str();
  if (word.empty()) {
    // A faithful copy takes the world's name as it stands, so a name holding
    // a path writes the game outside the directory of saves.
    const std::string_view world_name = TheWorld.Info.Name.View().substr(0, kSaveNameLen);
    if (Session.QuickSaveName.Empty() && SafeFileName(world_name)) Session.QuickSaveName = world_name;
    if (!Session.QuickSaveName.Empty()) SaveWorld(Session.QuickSaveName.View(), kSaveExtension);
  } else if (word == "STANDARD") {
    SaveWorldPrompt(std::string(GameText(GameTextId::KeysSaveLabel)) + ":", Session.SaveFileName,
                    kSaveExtension);
  } else if (word.size() <= kSaveNameLen) {
    SaveWorld(word, kSaveExtension);
  }
}

void QuickLoad(InterpreterState& st) {
  st.stop = true;
  st.world_replaced = true;
  ScriptReadWord(st.stat_index, Cursor(st));
  const std::string word = ScriptRun.CurrentWord.Str();
  if (!word.empty()) {
    if (LoadWorld(word, kSaveExtension)) EnterLoadedGame();
  } else if (!Session.QuickSaveName.Empty()) {
    if (LoadWorld(Session.QuickSaveName.View(), kSaveExtension)) DrawAllTiles();
  } else {
    // A file that does not load leaves the empty world behind the chooser's
    // red transition blocks; a faithful copy plays on under them. Its board
    // is brought in and drawn as after a load.
    bool load_failed = false;
    if (WorldChooser(kSaveExtension, &load_failed) || load_failed) EnterLoadedGame();
  }
}

}  // namespace yrk::board_cmds
