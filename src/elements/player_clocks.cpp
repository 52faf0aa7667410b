// Steps 6 to 12 of stat 0's turn: the torch and energizer clocks, the board
// time limit, the message line, the sound caption line, the board tick and
// the player's cell.
#include <string>

#include "board/draw.h"
#include "board/primitives.h"
#include "board/sidebar.h"
#include "elements/player.h"
#include "elements/player_internal.h"
#include "sound/sound.h"
#include "video/video.h"
#include "world/element_defs.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"

namespace yrk::player_detail {

namespace {

constexpr int kLowTimerDuration = 200;
constexpr int kEnergizerEndWarning = 10;
constexpr std::int16_t kEchoStart = 16;  // the value the notation reader sets

void TorchClock() {
  WorldInfo& info = TheWorld.Info;
  if (info.TorchTicks <= 0) return;
  if (Elements.TurnTaken) {
    --info.TorchTicks;
    if (info.TorchTicks == 0) {
      DrawAllTiles();
      QueueSound(3, GameTextId::TorchSndEnd);
    }
  }
  const int burn = ElementDefs[TORCH].param2;
  if (burn > 10 && info.TorchTicks % (burn / 5) == 0) SidebarRefresh();
}

void EnergizerClock() {
  WorldInfo& info = TheWorld.Info;
  if (info.EnergizerTicks <= 0 || !Elements.TurnTaken) return;
  // The warning sounds on the turn that reaches 10, not on every turn that
  // stands at 10: in the wait-for-input mode the count can stand still.
  --info.EnergizerTicks;
  if (info.EnergizerTicks == kEnergizerEndWarning) QueueSound(9, GameTextId::EnergizerSndEnd);
}

void BoardTimeClock() {
  WorldInfo& info = TheWorld.Info;
  const std::int16_t limit = TheWorld.Board.Info.TimeLimit;
  if (limit > 0 && info.Health > 0 && Elements.TurnTaken && TheWorld.Board.Info.BoardTick % 10 == 0) {
    ++info.BoardTimeSec;
    if (info.BoardTimeSec == limit - 10) {
      FlashMessage(kLowTimerDuration, GameText(GameTextId::LowTimerMsg));
      QueueSound(3, GameTextId::LowTimerSnd);
    } else if (info.BoardTimeSec > limit) {
      HurtStat(0);
    }
  }
  SidebarRefresh();
}

void SoundCaptionLine() {
  if (!Session.StartupOptions.VisualSound) return;
  std::int16_t& timer = SoundQueue.SoundEchoTimer;
  std::string& text = SoundQueue.SoundEchoText;
  if (timer > 0) {
    if (timer == kEchoStart) DrawBoardRow(1);
    const int length = static_cast<int>(text.size());
    const int column = length < kBoardWidth ? (kBoardWidth - length) / 2 : 0;
    ScreenWrite(static_cast<std::uint8_t>(column), 0, static_cast<std::uint8_t>(timer % 7 + 9),
                text + " ");
    if (Elements.TurnTaken) --timer;
  }
  if (timer <= 0 && !text.empty()) {
    DrawBoardRow(1);
    text.clear();
  }
}

void FinishTurn() {
  Board& board = TheWorld.Board;
  if (Elements.TurnTaken) {
    if (!Play.GamePaused) AdvanceBoardTick();
  } else {
    Play.CurrentStatTicked = static_cast<std::int16_t>(board.StatCount + 1);
  }
  DrawTile(board.Stats[0].X, board.Stats[0].Y);
}

}  // namespace

void RunTurnClocks() {
  TorchClock();
  EnergizerClock();
  BoardTimeClock();
  MessageLineTick(Elements.TurnTaken);
  SoundCaptionLine();
  FinishTurn();
}

}  // namespace yrk::player_detail
