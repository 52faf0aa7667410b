/*
 * Plays the board being edited and then puts the world back as it was. TestPlayFromCursor copies
 * the world's info, board names and packed boards, moves the player, runs the play loop and
 * restores the copy. The snapshot must come before the player is moved, or that move would outlast
 * the test.
 */
#include "editor/test_play.h"

#include <vector>

#include "board/primitives.h"
#include "game/play_loop.h"
#include "store/store.h"
#include "world/board_pack.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/title_edit.h"

namespace yrk {
namespace {

// Boards is indexed by board number; a board of length 0 still takes an entry, so the numbers stay
// right.
struct WorldSnapshot {
  WorldInfo Info;
  std::int16_t BoardCount = 0;
  std::vector<std::vector<std::uint8_t>> Boards;
  std::array<PString<50>, kMaxBoards> Names{};
};

// The live board is packed first, so every board is read from its slot.
WorldSnapshot TakeSnapshot() {
  PackBoard();
  WorldSnapshot snapshot;
  snapshot.Info = TheWorld.Info;
  snapshot.BoardCount = TheWorld.BoardCount;
  snapshot.Names = TheWorld.BoardNames;
  for (int i = 0; i <= TheWorld.BoardCount; ++i) {
    const std::uint16_t len = TheWorld.BoardLen[static_cast<std::size_t>(i)];
    std::vector<std::uint8_t> bytes(len);
    if (len > 0) BlockRead(TheWorld.BoardSlots[static_cast<std::size_t>(i)], bytes.data(), len);
    snapshot.Boards.push_back(std::move(bytes));
  }
  // Brings the current board back from its slot to be played.
  UnpackBoard(TheWorld.Info.CurrentBoard);
  return snapshot;
}

// Play may have added boards' content, switched boards and changed every
// figure: all of it goes back to the snapshot.
void RestoreSnapshot(const WorldSnapshot& snapshot) {
  ReleaseBoardScripts();
  // Runs over the count play left behind, so it must come before BoardCount is restored. Each
  // length is read for the free and only then set to 0.
  for (int i = 0; i <= TheWorld.BoardCount; ++i) {
    BlockFree(TheWorld.BoardSlots[static_cast<std::size_t>(i)],
              TheWorld.BoardLen[static_cast<std::size_t>(i)]);
    TheWorld.BoardLen[static_cast<std::size_t>(i)] = 0;
  }
  TheWorld.Info = snapshot.Info;
  TheWorld.BoardCount = snapshot.BoardCount;
  TheWorld.BoardNames = snapshot.Names;
  for (std::size_t i = 0; i < snapshot.Boards.size(); ++i) {
    const auto len = static_cast<std::uint16_t>(snapshot.Boards[i].size());
    // The length is set only after the block was allocated and written, so a board that gets no
    // block stays at length 0.
    if (len > 0 && BlockAlloc(TheWorld.BoardSlots[i], len)) {
      BlockWrite(TheWorld.BoardSlots[i], snapshot.Boards[i].data(), len);
      TheWorld.BoardLen[i] = len;
    }
  }
  // Last, as it reads the slot just refilled.
  UnpackBoard(snapshot.Info.CurrentBoard);
}

// The player starts on the cursor's cell when nothing else stands there.
void PutPlayerAt(int x, int y) {
  Board& board = TheWorld.Board;
  // Bounds are tested before the tile is indexed. A stat on the cell, the player included, leaves
  // the player where it is.
  if (!OnPlayfield(x, y) || StatAt(x, y) >= 0) return;
  if (!DefOf(board.Tiles[x][y].Element).walkable && board.Tiles[x][y].Element != EMPTY) return;
  MoveStat(0, x, y);
}

}  // namespace

std::string TestPlayFromCursor(int x, int y) {
  const WorldSnapshot snapshot = TakeSnapshot();
  PutPlayerAt(x, y);
  EditorTestPlay = true;
  Play.PlayerElement = PLAYER;
  // Play begins paused.
  Play.GamePaused = true;
  BoardEnter();
  PlayLoop(true);
  // Cleared as soon as the loop returns, before the edited world is restored.
  EditorTestPlay = false;
  RestoreSnapshot(snapshot);
  return Session.QuitRequested ? "" : "Test play over";
}

}  // namespace yrk
