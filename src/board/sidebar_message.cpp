// The flashing message line: the board's Message centred on the bottom board
// row, its remaining ticks in P3 of stat 0.
#include <string>

#include "board/draw.h"
#include "board/sidebar.h"
#include "board/sidebar_internal.h"
#include "video/video.h"
#include "world/model.h"
#include "world/play_state.h"

namespace yrk {

namespace {

void WriteMessage(int colour) {
  const std::string_view message = TheWorld.Board.Info.Message.View();
  const int x = (60 - static_cast<int>(message.size())) / 2;
  ScreenWrite(static_cast<std::uint8_t>(x), kMessageScreenRow, static_cast<std::uint8_t>(colour),
              " " + std::string(message) + " ");
}

}  // namespace

std::uint8_t& FlashTicks() { return TheWorld.Board.Stats[0].P3; }

void FlashMessage(int duration, std::string_view text) {
  if (text.empty()) return;
  PString<58>& message = TheWorld.Board.Info.Message;
  if (text == "$") {
    // Emptied as well, so that the redraw really reaches the message cells
    // (drawing leaves them alone while a message is set).
    FlashTicks() = 0;
    message = "";
    DrawBoardRow(kMessageBoardRow);
    return;
  }
  if (message.Size() > text.size()) {
    message = text;
    DrawBoardRow(kMessageBoardRow);
  } else {
    message = text;
  }
  FlashTicks() = static_cast<std::uint8_t>(duration / (Play.TickDuration + 1));
  WriteMessage(FlashTicks() % 7 + 9);
}

void MessageLineTick(bool turn_taken) {
  std::uint8_t& ticks = FlashTicks();
  if (ticks > 0) {
    const int step = Play.TickSpeed < 3 ? (ticks - 1) / 2 : ticks - 1;
    WriteMessage(step % 7 + 9);
    if (turn_taken) --ticks;
  }
  PString<58>& message = TheWorld.Board.Info.Message;
  if (ticks == 0 && !message.Empty()) {
    message = "";
    DrawBoardRow(kMessageBoardRow);
  }
}

}  // namespace yrk
