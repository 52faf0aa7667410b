/*
 * Edits the world's list of boards by taking it apart and putting it back: TakeBoards turns every
 * slot into bytes, the vector is changed, and PutBoards stores it again and sends the links
 * through a remap function. RemoveBoard, InsertBoard and MoveBoard do this and carry the undo
 * histories along; the functions for the current board add the limits, the undo step and the
 * report. Between TakeBoards and PutBoards the world has no stored boards, so code in between must
 * not switch boards.
 */
#include "editor/board_list_ops.h"

#include <functional>
#include <vector>

#include "board/primitives.h"
#include "editor/editor_state.h"
#include "editor/undo.h"
#include "editor/world_undo.h"
#include "game/world_load.h"
#include "store/store.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/model.h"

namespace yrk {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kGone = -1;  // what a remap gives for the board removed

// Every board's stored bytes, in order; the slots are released.
std::vector<Bytes> TakeBoards() {
  // Brings the slot of the live board up to date; edits made since it was unpacked are only in
  // TheWorld.Board.
  PackBoard();
  std::vector<Bytes> boards;
  for (int i = 0; i <= TheWorld.BoardCount; ++i) {
    const std::uint16_t len = TheWorld.BoardLen[static_cast<std::size_t>(i)];
    Bytes bytes(len);
    if (len > 0) BlockRead(TheWorld.BoardSlots[static_cast<std::size_t>(i)], bytes.data(), len);
    BlockFree(TheWorld.BoardSlots[static_cast<std::size_t>(i)], len);
    TheWorld.BoardLen[static_cast<std::size_t>(i)] = 0;
    boards.push_back(std::move(bytes));
  }
  return boards;
}

// Stores the boards as the world's list; current is made live. Every board's
// exits and passages go through remap (an old number to its new one, kGone
// for the board removed: the link is cut to 0 and noted in cut). The start
// board and the undo histories are renumbered the same way.
void PutBoards(const std::vector<Bytes>& boards, int current, const std::function<int(int)>& remap,
               std::vector<BoardLink>* cut = nullptr) {
  const auto relink = [&](std::uint8_t& link, int board, int exit, int x, int y) {
    const int to = remap(link);
    if (to == kGone && cut != nullptr) cut->push_back({board, exit, x, y});
    link = static_cast<std::uint8_t>(to == kGone ? 0 : to);
  };
  // BoardCount is the highest board number, not the number of boards: four boards give 3.
  TheWorld.BoardCount = static_cast<std::int16_t>(boards.size() - 1);
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const auto len = static_cast<std::uint16_t>(boards[i].size());
    TheWorld.BoardLen[i] = len;
    if (len > 0 && BlockAlloc(TheWorld.BoardSlots[i], len)) {
      BlockWrite(TheWorld.BoardSlots[i], boards[i].data(), len);
    } else {
      TheWorld.BoardLen[i] = 0;
    }
  }
  // Board 0 is made live directly, so the first SwitchBoard below does not start from a live board
  // left over from the old list.
  TheWorld.Info.CurrentBoard = 0;
  UnpackBoard(0);
  for (int i = 0; i <= TheWorld.BoardCount; ++i) {
    SwitchBoard(static_cast<std::int16_t>(i));
    Board& board = TheWorld.Board;
    for (int e = 0; e < 4; ++e) {
      std::uint8_t& exit = board.Info.Exits[static_cast<std::size_t>(e)];
      // An exit of 0 means no neighbour, so it is not renumbered.
      if (exit != 0) relink(exit, i, e, 0, 0);
    }
    for (int s = 1; s <= board.StatCount; ++s) {
      Stat& stat = board.Stats[static_cast<std::size_t>(s)];
      // Exit -1 marks a passage link; it is noted by its cell, which Relink looks up again with
      // StatAt.
      if (board.Tiles[stat.X][stat.Y].Element == PASSAGE) relink(stat.P3, i, -1, stat.X, stat.Y);
    }
    TheWorld.BoardNames[static_cast<std::size_t>(i)] = board.Name.View();
  }
  SwitchBoard(static_cast<std::int16_t>(current));
  const int start = remap(Editor.StartBoard);
  Editor.StartBoard = static_cast<std::int16_t>(start == kGone ? 0 : start);
}

// The live board as stored; it stays live.
Bytes StoredLiveBoard() {
  const int current = TheWorld.Info.CurrentBoard;
  PackBoard();
  const std::uint16_t len = TheWorld.BoardLen[static_cast<std::size_t>(current)];
  Bytes bytes(len);
  if (len > 0) BlockRead(TheWorld.BoardSlots[static_cast<std::size_t>(current)], bytes.data(), len);
  UnpackBoard(static_cast<std::int16_t>(current));
  return bytes;
}

// Gives a cut link back where nothing was set since.
void Relink(const BoardLink& link, int to) {
  SwitchBoard(static_cast<std::int16_t>(link.Board));
  Board& board = TheWorld.Board;
  if (link.Exit >= 0) {
    std::uint8_t& exit = board.Info.Exits[static_cast<std::size_t>(link.Exit)];
    if (exit == 0) exit = static_cast<std::uint8_t>(to);
    return;
  }
  const int stat = StatAt(link.X, link.Y);
  if (stat > 0 && board.Tiles[link.X][link.Y].Element == PASSAGE && board.Stats[stat].P3 == 0) {
    board.Stats[stat].P3 = static_cast<std::uint8_t>(to);
  }
}

std::string InsertAfterCurrent(bool copy) {
  if (TheWorld.BoardCount >= kMaxBoards - 1) return "At most " + std::to_string(kMaxBoards) + " boards";
  const int current = TheWorld.Info.CurrentBoard;
  const WorldUndoMark mark = WorldUndoBegin();
  RemovedBoard added;
  if (copy) {
    added.Bytes = StoredLiveBoard();
  } else {
    // A cleared board, stored through the live board, which then comes back.
    const OwnedBoard live = CopyLiveBoard();
    ReleaseBoardScripts();
    ClearBoard();
    TheWorld.Board.Name = "New board";
    // This overwrites the current board's own slot. RestoreLiveBoard makes the real board live
    // again, and the PackBoard in TakeBoards then writes it back over the slot.
    added.Bytes = StoredLiveBoard();
    RestoreLiveBoard(live);
  }
  InsertBoard(current + 1, added, current + 1);
  WorldUndoInserted(mark, current + 1);
  return copy ? "Board copied" : "Board added";
}

}  // namespace

RemovedBoard RemoveBoard(int at, int live_after) {
  std::vector<Bytes> boards = TakeBoards();
  RemovedBoard removed;
  removed.Bytes = std::move(boards[static_cast<std::size_t>(at)]);
  boards.erase(boards.begin() + at);
  // With at = 3, number 2 stays, 3 gives kGone and 4 becomes 3.
  const auto remap = [at](int n) { return n == at ? kGone : (n > at ? n - 1 : n); };
  // Taken before the renumbering, in which this number has no successor.
  removed.History = UndoTakeHistory(at);
  UndoRenumber(remap, &removed.StepLinks);
  PutBoards(boards, live_after, remap, &removed.Links);
  return removed;
}

void InsertBoard(int at, RemovedBoard board, int live_after) {
  std::vector<Bytes> boards = TakeBoards();
  boards.insert(boards.begin() + at, board.Bytes);
  const auto remap = [at](int n) { return n >= at ? n + 1 : n; };
  UndoRenumber(remap);
  // Put in after the renumbering, which has moved the history formerly at this number up by one.
  if (board.History) UndoPutHistory(at, std::make_unique<BoardHistory>(std::move(*board.History)));
  PutBoards(boards, at, remap);
  for (BoardLink link : board.Links) {
    // Links were noted in the numbering after the removal: deleting board 3 turns old board 5 into
    // 4, and putting 3 back makes it 5 again.
    if (link.Board >= at) ++link.Board;
    Relink(link, at);
  }
  for (StepLink link : board.StepLinks) {
    if (link.Link.Board >= at) ++link.Link.Board;
    UndoRelink(link, at);
  }
  // Relink leaves the last board it touched live, so the wanted one is chosen at the end.
  SwitchBoard(static_cast<std::int16_t>(live_after));
}

void MoveBoard(int from, int to) {
  std::vector<Bytes> boards = TakeBoards();
  Bytes moving = std::move(boards[static_cast<std::size_t>(from)]);
  boards.erase(boards.begin() + from);
  boards.insert(boards.begin() + to, std::move(moving));
  // Moving board 2 to 4 turns 3 into 2 and 4 into 3; moving 4 to 2 turns 2 into 3 and 3 into 4.
  // Boards outside that span keep their numbers.
  const auto remap = [from, to](int n) {
    if (n == from) return to;
    if (from < to && n > from && n <= to) return n - 1;
    if (to < from && n >= to && n < from) return n + 1;
    return n;
  };
  UndoRenumber(remap);
  PutBoards(boards, to, remap);
}

std::string AddBoardAfterCurrent() { return InsertAfterCurrent(false); }
std::string CopyCurrentBoard() { return InsertAfterCurrent(true); }

std::string DeleteCurrentBoard() {
  const int gone = TheWorld.Info.CurrentBoard;
  if (gone == 0) return "Title board stays";
  // Read before RemoveBoard, which sets a start board that is gone to 0.
  const bool start_gone = Editor.StartBoard == gone;
  const WorldUndoMark mark = WorldUndoBegin();
  // The board after the deleted one takes its number; the last has none after it. With boards 0 to
  // 5, deleting 3 shows the new 3 and deleting 5 shows 4.
  RemovedBoard removed = RemoveBoard(gone, std::min<int>(gone, TheWorld.BoardCount - 1));
  std::string report = "Deleted; links cut: " + std::to_string(removed.Links.size());
  if (start_gone) report += ", start is 0";
  WorldUndoRemoved(mark, gone, std::move(removed));
  return report;
}

// Board 0 keeps its place: it is refused both as the board to move and as the target. Moving to
// the same number returns an empty report and leaves no undo step.
std::string MoveCurrentBoard(int to) {
  const int from = TheWorld.Info.CurrentBoard;
  if (from == 0 || to < 1 || to > TheWorld.BoardCount) {
    return "Moves 1.." + std::to_string(TheWorld.BoardCount);
  }
  if (to == from) return "";
  const WorldUndoMark mark = WorldUndoBegin();
  MoveBoard(from, to);
  WorldUndoMoved(mark, from, to);
  return "Board moved to " + std::to_string(to);
}

bool SetStartBoardToCurrent() {
  const std::int16_t now = TheWorld.Info.CurrentBoard;
  if (Editor.StartBoard == now) return false;
  const WorldUndoMark mark = WorldUndoBegin();
  Editor.StartBoard = now;
  WorldUndoSettled(mark);
  return true;
}

}  // namespace yrk
