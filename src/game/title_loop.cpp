// TitleLoop: the title screen's passes of PlayLoop and the actions of its
// menu keys; a game is one more PlayLoop with the player in stat 0.
#include "board/primitives.h"
#include "board/sidebar.h"
#include "game/high_scores.h"
#include "game/play_loop.h"
#include "game/world_chooser.h"
#include "game/world_load.h"
#include "input/input.h"
#include "platform/platform.h"
#include "script/counters.h"
#include "script/debug_prompt.h"
#include "textwin/text_window.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/title_edit.h"
#include "world/world_file.h"

namespace yrk {
namespace {

std::uint8_t UpperKey(std::uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
}

// "P": a world that has been played is read again from its file first, so
// the game starts from the file's state; in debug mode it goes on as it is.
bool StartPlay() {
  WorldInfo& info = TheWorld.Info;
  bool play = true;
  if (info.IsSave != 0 && !Session.DebugFlagCache) {
    play = LoadWorld(info.Name.View(), ".YRK").Loaded();
    Play.ReturnBoard = info.CurrentBoard;
  }
  if (play) {
    SwitchBoard(Play.ReturnBoard);
    BoardEnter();
  }
  ApplyKeySpeed();
  return play;
}

// A chosen file that did not load leaves the empty world behind the red
// blocks of the chooser's transition. A faithful copy went on with the next
// title pass without drawing the board, so the red blocks stayed until a
// game started; the empty world's title board is brought in as at start.
void AfterFailedLoad(bool load_failed, bool& board_changed) {
  if (!load_failed) return;
  Play.ReturnBoard = TheWorld.Info.CurrentBoard;
  board_changed = true;
}

bool RestoreGame(bool& board_changed) {
  bool play = false;
  bool load_failed = false;
  if (WorldChooser(".SAV", &load_failed)) {
    Play.ReturnBoard = TheWorld.Info.CurrentBoard;
    SwitchBoard(Play.ReturnBoard);
    play = true;
  }
  AfterFailedLoad(load_failed, board_changed);
  ApplyKeySpeed();
  return play;
}

// Acts on the key that ended the title pass; true when a game starts.
bool ActOnTitleKey(bool& board_changed) {
  switch (UpperKey(Controls.Input.KeyCode)) {
    case 'W': {
      bool load_failed = false;
      if (WorldChooser(".YRK", &load_failed)) {
        Play.ReturnBoard = TheWorld.Info.CurrentBoard;
        board_changed = true;
      }
      AfterFailedLoad(load_failed, board_changed);
      return false;
    }
    case 'P':
      return StartPlay();
    case 'A':
      ShowLicence();
      return false;
    case 'S':
      SidebarSlider(true, 66, 21, "Game speed:;FS", Play.TickSpeed);
      Controls.Input.KeyCode = 0;
      return false;
    case 'R':
      return RestoreGame(board_changed);
    case 'H':
      LoadHighScores();
      ShowHighScores();
      return false;
    case '|':
      DebugPrompt();
      return false;
    case 'E':
      if (EditWorldFromTitle != nullptr) {
        EditWorldFromTitle();
        board_changed = true;
      }
      return false;
    case kKeyEscape:
    case 'Q':
      Session.QuitRequested = SidebarAskYesNo("Quit YRK? ");
      return false;
    default:  // "N" and the rest: the title pass simply starts again
      return false;
  }
}

}  // namespace

void TitleLoop() {
  Session.QuitRequested = false;
  Play.FirstTitleEntry = true;
  Play.ReturnBoard = 0;
  bool board_changed = true;
  if (EditAtStart && EditWorldFromTitle != nullptr) {
    FirstTitleEntryWork();
    EditWorldFromTitle();
    EditAtStart = false;
  }
  while (!Session.QuitRequested) {
    SwitchBoard(0);
    do {
      Play.PlayerElement = MONITOR;
      Play.GamePaused = false;
      PlayLoop(board_changed);
      board_changed = false;
      // A close request ends the pass like a confirmed quit: no key acts.
      if (Session.QuitRequested) break;
      if (ActOnTitleKey(board_changed)) {
        Play.PlayerElement = PLAYER;
        Play.GamePaused = true;
        PlayLoop(true);
        board_changed = true;
      }
    } while (!board_changed && !Session.QuitRequested);
  }
}

}  // namespace yrk
