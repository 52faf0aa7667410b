// The PLAYER tick entry, its draw operation, the MONITOR tick, the end-game
// question and the helpers the player's turn shares.
#include "elements/player.h"

#include <string>

#include "board/draw.h"
#include "board/sidebar.h"
#include "elements/player_internal.h"
#include "input/input.h"
#include "platform/platform.h"
#include "script/counters.h"
#include "script/interpreter.h"
#include "script/reader.h"
#include "sound/sound.h"
#include "video/video.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/title_edit.h"
#include "world/world_params.h"

namespace yrk {

namespace player_detail {

void QueueSound(int priority, GameTextId id) {
  SoundPlayPattern(static_cast<std::int16_t>(priority), NotationToPattern(GameText(id)));
}

// "_nil" is the stored name that marks the terminal as unset; any other value makes
// SendTerminalLabel prefix it to the label.
bool TerminalSet() { return IniNames.InputTerminal.View() != "_nil"; }

void SendTerminalLabel(std::string_view label) {
  if (!TerminalSet()) return;
  SendLabel(0, IniNames.InputTerminal.Str() + std::string(label), false);
}

void ClearStepInput(TurnInput& input) {
  input.MoveDX = 0;
  input.MoveDY = 0;
}

void ClearStepAndShift(TurnInput& input) {
  ClearStepInput(input);
  input.ShiftFire = false;
}

// Codes 'a' to 'z' drop by 32, so 97 becomes 65.
std::uint8_t UpperKey(std::uint8_t code) {
  return (code >= 'a' && code <= 'z') ? static_cast<std::uint8_t>(code - 32) : code;
}

int CountPlayerBullets() {
  const Board& board = TheWorld.Board;
  int count = 0;
  // StatCount is itself a valid index, hence the <=; the second test keeps the index inside the
  // array.
  for (int i = 0; i <= board.StatCount && i < kMaxStats; ++i) {
    const Stat& stat = board.Stats[static_cast<std::size_t>(i)];
    // Stat coordinates index Tiles directly, so a stat off the grid must be skipped before the
    // lookup.
    if (!OnGrid(stat.X, stat.Y)) continue;
    if (board.Tiles[stat.X][stat.Y].Element == BULLET && stat.P1 == 0) ++count;
  }
  return count;
}

void AdvanceBoardTick() {
  std::int16_t& tick = TheWorld.Board.Info.BoardTick;
  ++tick;
  // The wrap goes to 1, not 0, so after the first increment the tick stays within
  // 1..kBoardTickWrap.
  if (tick > kBoardTickWrap) tick = 1;
}

}  // namespace player_detail

void TickPlayer(int stat_id) {
  TurnInput& input = Controls.Input;
  ScriptRun.ScriptMouseX = input.PointerColumn;
  ScriptRun.ScriptMouseY = input.PointerRow;
  if (stat_id == 0) {
    PlayerTurn(input);
  } else {
    TickPlayerClone(stat_id, input);
  }
}

void DrawPlayer(int x, int y, std::uint8_t& glyph) {
  WorldInfo& info = TheWorld.Info;
  // Glyph and colour both 0 mean the look was never set, so the element table's values are filled
  // in and kept in the world info. One of them alone being 0 is left as it is.
  if (info.PlayerGlyph == 0 && info.PlayerColour == 0) {
    info.PlayerGlyph = ElementDefs[PLAYER].glyph;
    info.PlayerColour = ElementDefs[PLAYER].colour;
  }
  glyph = info.PlayerGlyph;
  Board& board = TheWorld.Board;
  if (x != board.Stats[0].X || y != board.Stats[0].Y) return;  // a clone keeps its colour
  std::uint8_t& colour = board.Tiles[x][y].Colour;
  // Drawing writes the colour into the tile itself, so the first draw after the energizer ends
  // restores the plain colour.
  colour = info.PlayerColour;
  if (info.EnergizerTicks > 0) {
    // The low half of the colour stays while the other part cycles through 1..7: tick 9 gives 9 %
    // 7 + 1 = 3. Odd ticks also swap the glyph.
    colour = MakeColour(info.PlayerColour % 16, Play.CurrentTick % 7 + 1);
    if (Play.CurrentTick % 2 != 0) glyph = static_cast<std::uint8_t>(WorldSettings[kAltChar] & 0xFF);
  }
}

bool IsTitleMenuKey(std::uint8_t key) {
  switch (player_detail::UpperKey(key)) {
    case kKeyEscape:
    case 'A':
    case 'E':
    case 'H':
    case 'N':
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
    case 'W':
    case '|':
      return true;
    default:
      return false;
  }
}

void TickMonitor(int /*stat_id*/) {
  player_detail::AdvanceBoardTick();
  // The key is not cleared here, so it can still be read from Controls.Input after the exit is
  // requested.
  if (IsTitleMenuKey(Controls.Input.KeyCode)) Play.PlayExitRequested = true;
}

void PromptEndGame() {
  // The editor's test play ends on Esc at once: the editor puts the world
  // back as it was, so there is no game to lose by ending it.
  if (EditorTestPlay) {
    Play.PlayExitRequested = true;
    Controls.Input.KeyCode = 0;
    return;
  }
  const WorldInfo& info = TheWorld.Info;
  // A dead player is still asked while the grace runs: with a grace period of 10, a count of 9
  // asks and 10 exits at once.
  if (info.Health > 0 || info.GraceTicks < WorldSettings[kGracePeriod]) {
    const bool yes = SidebarAskYesNo("End this game? ");
    // An Esc found in KeyCode after the question overrides a yes. The assignment also sets the
    // request back to false on a refusal.
    Play.PlayExitRequested = yes && Controls.Input.KeyCode != kKeyEscape;
  } else {
    Play.PlayExitRequested = true;
    DrawBoardFrame();
  }
  // PlayerTurn works on this same input, so clearing the key here consumes it for the rest of the
  // tick.
  Controls.Input.KeyCode = 0;
}

}  // namespace yrk
