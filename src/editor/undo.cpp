/*
 * Each board number owns two lists of board copies, one to undo and one to redo. Undo and redo
 * swap the live board with the last copy of one list and push the displaced board onto the other
 * under the same serial. That serial comes from a counter shared with the world steps, so the two
 * kinds can be ordered against each other. When the board list changes, the histories move to
 * their new numbers and the links inside the copies follow.
 */
#include "editor/undo.h"

#include <map>

#include "editor/world_undo.h"
#include "world/element_defs.h"
#include "world/model.h"

namespace yrk {
namespace {

std::map<int, BoardHistory> Histories;
// Counts up from 0, so the first serial is 1 and -1 is free to mean "no step". UndoForgetAll
// leaves it running.
long LastSerial = 0;

// A step's board keeps the numbers its exits and passages had: they follow
// the renumbering. A link to the board removed becomes 0, as on the live
// board, and is noted in cut so that the board's return gives it back.
void RenumberLinks(BoardStep& step, int board_after, const std::function<int(int)>& remap,
                   std::vector<StepLink>* cut) {
  Board& board = *step.Board.Value;
  const auto relink = [&](std::uint8_t& link, int exit, int x, int y) {
    // A negative result means the board is gone. If removing board 3 moves the higher ones down by
    // one, a link to 5 becomes 4, while a link to 3 becomes 0 and goes into cut.
    const int to = remap(link);
    if (to < 0 && cut != nullptr) cut->push_back({step.Serial, {board_after, exit, x, y}});
    link = static_cast<std::uint8_t>(to < 0 ? 0 : to);
  };
  for (int e = 0; e < 4; ++e) {
    std::uint8_t& exit = board.Info.Exits[static_cast<std::size_t>(e)];
    // An exit of 0 means no exit and must not be remapped. Passages below get no such exemption,
    // since their 0 is a board number like the others.
    if (exit != 0) relink(exit, e, 0, 0);
  }
  // Bounded by the vector as well as by StatCount, so that a count larger than the list cannot
  // read past its end.
  for (int s = 1; s <= board.StatCount && s < static_cast<int>(board.Stats.size()); ++s) {
    Stat& stat = board.Stats[static_cast<std::size_t>(s)];
    if (board.Tiles[stat.X][stat.Y].Element == PASSAGE) relink(stat.P3, -1, stat.X, stat.Y);
  }
}

// The step of that serial, on either side of its board's history.
BoardStep* FindStep(BoardHistory& history, long serial) {
  for (auto* steps : {&history.Undo, &history.Redo}) {
    for (BoardStep& step : *steps) {
      if (step.Serial == serial) return &step;
    }
  }
  return nullptr;
}

// Looks up by the current board number, creating an empty history on first use. Fetch it again
// after a board switch.
BoardHistory& Current() { return Histories[TheWorld.Info.CurrentBoard]; }

}  // namespace

long NextUndoSerial() { return ++LastSerial; }

void UndoRecord() {
  BoardHistory& history = Current();
  history.Undo.push_back({NextUndoSerial(), CopyLiveBoard()});
  if (history.Undo.size() > static_cast<std::size_t>(kUndoSteps)) history.Undo.pop_front();
  // The redo copies follow from a state this change replaces; restoring one would throw the change
  // away.
  history.Redo.clear();
  // A world step redone over a newer change would undo it unasked.
  WorldRedoForget();
}

bool UndoStep() {
  BoardHistory& history = Current();
  if (history.Undo.empty()) return false;
  const long serial = history.Undo.back().Serial;
  // The live board has to be copied before the restore overwrites it. It keeps the serial of the
  // step undone, so a later redo returns it to the same place among the world steps.
  history.Redo.push_back({serial, CopyLiveBoard()});
  RestoreLiveBoard(history.Undo.back().Board);
  history.Undo.pop_back();
  return true;
}

bool RedoStep() {
  BoardHistory& history = Current();
  if (history.Redo.empty()) return false;
  const long serial = history.Redo.back().Serial;
  history.Undo.push_back({serial, CopyLiveBoard()});
  RestoreLiveBoard(history.Redo.back().Board);
  history.Redo.pop_back();
  return true;
}

void UndoForgetAll() {
  Histories.clear();
  WorldUndoForgetAll();
}

int UndoDepth() { return static_cast<int>(Current().Undo.size()); }

long UndoTopSerial() {
  const BoardHistory& history = Current();
  // -1 is below every serial, so an empty history loses the comparison in EditorUndo.
  return history.Undo.empty() ? -1 : history.Undo.back().Serial;
}

long RedoTopSerial() {
  const BoardHistory& history = Current();
  return history.Redo.empty() ? -1 : history.Redo.back().Serial;
}

void UndoDiscardLast() {
  BoardHistory& history = Current();
  if (!history.Undo.empty()) history.Undo.pop_back();
}

void RedoForget() { Current().Redo.clear(); }

void UndoRenumber(const std::function<int(int)>& remap, std::vector<StepLink>* cut) {
  // A fresh map is filled because moving in place could overwrite a history still waiting its
  // turn, for instance when two boards trade numbers.
  std::map<int, BoardHistory> renumbered;
  for (auto& [board, history] : Histories) {
    const int after = remap(board);
    for (auto* steps : {&history.Undo, &history.Redo}) {
      for (BoardStep& step : *steps) RenumberLinks(step, after, remap, cut);
    }
    renumbered[after] = std::move(history);
  }
  Histories = std::move(renumbered);
}

void UndoRelink(const StepLink& link, int to) {
  const auto found = Histories.find(link.Link.Board);
  if (found == Histories.end()) return;
  BoardStep* step = FindStep(found->second, link.Serial);
  // The step may have gone since the link was cut, for instance as the oldest of a full history.
  if (step == nullptr) return;
  Board& board = *step->Board.Value;
  // Exit is 0 to 3 for a board exit and -1 for a passage, which is found by its cell instead.
  // Either way only a link that is still 0 is filled in.
  if (link.Link.Exit >= 0) {
    std::uint8_t& exit = board.Info.Exits[static_cast<std::size_t>(link.Link.Exit)];
    if (exit == 0) exit = static_cast<std::uint8_t>(to);
    return;
  }
  for (int s = 1; s <= board.StatCount && s < static_cast<int>(board.Stats.size()); ++s) {
    Stat& stat = board.Stats[static_cast<std::size_t>(s)];
    if (stat.X == link.Link.X && stat.Y == link.Link.Y && board.Tiles[stat.X][stat.Y].Element == PASSAGE &&
        stat.P3 == 0) {
      stat.P3 = static_cast<std::uint8_t>(to);
    }
  }
}

// The caller owns the result, which is an empty history rather than null when the board had none.
std::unique_ptr<BoardHistory> UndoTakeHistory(int board) {
  auto taken = std::make_unique<BoardHistory>();
  const auto found = Histories.find(board);
  if (found != Histories.end()) {
    *taken = std::move(found->second);
    Histories.erase(found);
  }
  return taken;
}

void UndoPutHistory(int board, std::unique_ptr<BoardHistory> history) {
  if (history) Histories[board] = std::move(*history);
}

}  // namespace yrk
