/*
 * Holds the one world in memory and the steps that empty and restart it. ReleaseWorld has to run
 * before BuildEmptyWorld, which sets BoardCount to 0: that count tells ReleaseWorld which slots
 * may still hold a block.
 */
#include "world/model.h"

#include <algorithm>

#include "store/store.h"
#include "world/board_pack.h"

namespace yrk {

World TheWorld;

namespace {

constexpr std::uint8_t kYellow = 0x0E;
constexpr int kPlayerStartX = 30;
constexpr int kPlayerStartY = 12;

}  // namespace

Stat DefaultStatTemplate() {
  Stat stat{};
  stat.Cycle = 255;
  stat.Follower = -1;
  stat.Leader = -1;
  return stat;
}

void ReleaseWorld() {
  ReleaseBoardScripts();
  // BoardCount is the highest board number, not a count: 3 means the four slots 0..3. The clamp
  // keeps a value out of range from indexing past the slot array.
  const int last = std::clamp<int>(TheWorld.BoardCount, 0, kMaxBoards - 1);
  const std::span<const BoardSlot> slots(TheWorld.BoardSlots.data(), static_cast<std::size_t>(last) + 1);
  for (const int i : BlockFreeOrder(slots)) {
    BoardSlot& slot = TheWorld.BoardSlots[static_cast<std::size_t>(i)];
    // BlockFree needs the board's length, so BoardLen is zeroed only afterwards.
    if (slot.Kind != SlotKind::Empty) BlockFree(slot, TheWorld.BoardLen[static_cast<std::size_t>(i)]);
    TheWorld.BoardLen[static_cast<std::size_t>(i)] = 0;
  }
}

void FillBoardRing(Board& board) {
  for (int x = 0; x <= kBoardWidth + 1; ++x) {
    board.Tiles[x][0] = Tile{EDGE, 0};
    board.Tiles[x][kBoardHeight + 1] = Tile{EDGE, 0};
  }
  // The corners were set by the loop over x, so the sides need only y 1..25.
  for (int y = 1; y <= kBoardHeight; ++y) {
    board.Tiles[0][y] = Tile{EDGE, 0};
    board.Tiles[kBoardWidth + 1][y] = Tile{EDGE, 0};
  }
}

void ClearBoard(Board& board, std::uint8_t player_colour) {
  board.Name = "";
  BoardInfo& info = board.Info;
  info.Message = "";
  info.MaxShots = 255;
  info.IsDark = 0;
  info.ReenterWhenZapped = 0;
  info.Exits = {};
  info.TimeLimit = 0;
  info.BoardTick = 0;

  FillBoardRing(board);
  for (int x = 1; x <= kBoardWidth; ++x) {
    for (int y = 1; y <= kBoardHeight; ++y) {
      const bool wall = x == 1 || y == 1 || x == kBoardWidth || y == kBoardHeight;
      board.Tiles[x][y] = wall ? Tile{NORMAL, kYellow} : Tile{EMPTY, 0};
    }
  }
  // Must follow the fill above, which would otherwise overwrite the player's tile with EMPTY.
  board.Tiles[kPlayerStartX][kPlayerStartY] = Tile{PLAYER, player_colour};

  // StatCount is the highest stat index, so 0 still leaves stat 0, the player.
  board.StatCount = 0;
  Stat& player = board.Stats[0];
  player.X = kPlayerStartX;
  player.Y = kPlayerStartY;
  player.Cycle = 1;
  player.UnderTile = Tile{EMPTY, 0};
  player.Script = nullptr;
  player.ScriptLen = 0;
}

void BuildEmptyWorld(std::uint8_t player_colour) {
  WorldInfo& info = TheWorld.Info;
  TheWorld.BoardCount = 0;
  TheWorld.BoardLen[0] = 0;
  ClearBoard(TheWorld.Board, player_colour);

  info.IsSave = 0;
  info.CurrentBoard = 0;
  info.Ammo = 0;
  info.Gems = 0;
  info.Health = 100;
  info.EnergizerTicks = 0;
  info.Torches = 0;
  info.TorchTicks = 0;
  info.Score = 0;
  info.BoardTimeSec = 0;
  info.BoardTimeHsec = 0;
  for (int k = 1; k <= 7; ++k) info.Keys[k] = 0;
  // A cleared flag area holds spaces, not zero bytes.
  info.Flags.fill(' ');

  SwitchBoard(0);
  TheWorld.Board.Name = "Title screen";
  for (int i = 1; i <= 64; ++i) info.WorldParams[i] = 0;
}

}  // namespace yrk
