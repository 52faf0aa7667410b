// Passages and the bookkeeping of arriving on a board.
#include <algorithm>

#include "board/draw.h"
#include "board/hints.h"
#include "board/primitives.h"
#include "board/sidebar.h"
#include "sound/sound.h"
#include "world/board_pack.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"

namespace yrk {

namespace {

constexpr int kDarkBoardMessageDuration = 200;

// The last passage of the colour in x-major order (x 1..60, then y 1..25
// within each x); false when the board has none.
bool FindPassage(std::uint8_t colour, int& found_x, int& found_y) {
  const Board& board = TheWorld.Board;
  bool found = false;
  for (int x = 1; x <= kBoardWidth; ++x) {
    for (int y = 1; y <= kBoardHeight; ++y) {
      const Tile tile = board.Tiles[x][y];
      if (tile.Element == PASSAGE && tile.Colour == colour) {
        found_x = x;
        found_y = y;
        found = true;
      }
    }
  }
  return found;
}

}  // namespace

void BoardEnter() {
  Board& board = TheWorld.Board;
  std::fill(WorkBuffers.PlayerPathMap.begin(), WorkBuffers.PlayerPathMap.end(), std::uint8_t{0});
  board.Info.StartX = board.Stats[0].X;
  board.Info.StartY = board.Stats[0].Y;
  if (board.Info.IsDark != 0) {
    FlashHint(Hint::kDarkRoom, kDarkBoardMessageDuration, GameText(GameTextId::DarkBoardMsg));
  }
  TheWorld.Info.BoardTimeSec = 0;
  SidebarRefresh();
}

void PassageTravel(int x, int y) {
  if (!OnPlayfield(x, y)) return;
  const int passage = StatAt(x, y);
  // A passage without a stat (a damaged board) names no destination; a
  // faithful copy reads it from stat -1.
  if (passage < 0) return;
  const std::uint8_t colour = TheWorld.Board.Tiles[x][y].Colour;
  SwitchBoard(TheWorld.Board.Stats[passage].P3);

  Board& board = TheWorld.Board;
  int to_x = 0;
  int to_y = 0;
  const bool found = FindPassage(colour, to_x, to_y);
  Stat& player = board.Stats[0];
  Tile& player_cell = board.Tiles[player.X][player.Y];
  if (player_cell.Element == PLAYER) player_cell = player.UnderTile;
  if (found) {
    // The player stands on the passage unseen until he moves.
    player.X = static_cast<std::uint8_t>(to_x);
    player.Y = static_cast<std::uint8_t>(to_y);
  }

  Play.GamePaused = true;
  SoundPlayPattern(4, NotationToPattern(GameText(GameTextId::PassageSnd)));
  EnterBoardTransition();
  BoardEnter();
}

}  // namespace yrk
