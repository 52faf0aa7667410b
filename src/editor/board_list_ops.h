#pragma once
// Operations on the world's list of boards: add a new board after the
// current one, copy it, delete it, move it, set the start board. Board
// numbers are references (exits, passages, the start board), so every
// operation renumbers them in every board, and the boards' undo histories
// with them; a delete reports the links that pointed at the board gone.
// Each operation is one world undo step (world_undo.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace yrk {

// Each works on the live board's number and leaves the board it names live
// (the new one, the copy, the one after the deleted, the moved one). The
// result is the refusal or the report to show.
std::string AddBoardAfterCurrent();
std::string CopyCurrentBoard();
std::string DeleteCurrentBoard();
std::string MoveCurrentBoard(int to);
// Makes the live board the start board; false when it already is.
bool SetStartBoardToCurrent();

// A link cut when its board left the list: board (numbered after the
// removal) and the exit 0..3, or -1 for the passage standing at X,Y.
struct BoardLink {
  int Board = 0;
  int Exit = -1;
  int X = 0;
  int Y = 0;
};

struct BoardHistory;

// A link cut in a board's undo step (the step's serial) rather than on the
// live board.
struct StepLink {
  long Serial = 0;
  BoardLink Link;
};

struct RemovedBoard {
  std::vector<std::uint8_t> Bytes;        // the board as stored
  std::vector<BoardLink> Links;           // the links to it that were cut
  std::vector<StepLink> StepLinks;        // and those cut in undo steps
  std::shared_ptr<BoardHistory> History;  // its undo steps, kept for its return
};

// The primitives the operations and their undo share. RemoveBoard makes
// live_after (numbered after the removal) live; InsertBoard puts a board
// at `at`, gives the cut links back where they are still unset, and makes
// live_after (numbered after the insertion) live.
RemovedBoard RemoveBoard(int at, int live_after);
void InsertBoard(int at, RemovedBoard board, int live_after);
void MoveBoard(int from, int to);

}  // namespace yrk
