#pragma once
// Undo and redo over owned copies of the live board: each step keeps the
// whole Board value with its scripts copied out, per board number, so a
// step never points at a script block the live board may release. Every
// step carries a serial from one counter shared with the world's steps
// (world_undo.h), so the editor can tell which change came last.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "editor/board_copy.h"
#include "editor/board_list_ops.h"

namespace yrk {

constexpr int kUndoSteps = 256;  // kept per board; the oldest go first

struct BoardStep {
  long Serial = 0;
  OwnedBoard Board;
};

struct BoardHistory {
  std::deque<BoardStep> Undo;  // oldest first
  std::deque<BoardStep> Redo;  // next redo last
};

// The next serial of a step, board or world.
long NextUndoSerial();

// Records the live board as it is now, before a change; clears the redo steps.
void UndoRecord();
// Puts back the board before the last change (redo: after it); false when
// there is none.
bool UndoStep();
bool RedoStep();
// Forgets every step of every board (a new world, leaving the editor).
void UndoForgetAll();
int UndoDepth();
// The serial of the live board's next undo step (-1 when none) and of its
// next redo step (-1 when none).
long UndoTopSerial();
long RedoTopSerial();

// Drops the last recorded step (a change that was refused after all).
void UndoDiscardLast();
// Forgets the redo steps.
void RedoForget();

// The board list renumbers boards: their histories follow, and the exits and
// passages in every step. remap gives a board's new number (-1 for a board
// removed, whose history must have been taken first).
// A link cut in a step when its board was removed. Gives them back where
// still unset, the link's board numbered as it is now.
void UndoRenumber(const std::function<int(int)>& remap, std::vector<StepLink>* cut = nullptr);
void UndoRelink(const StepLink& link, int to);
// Takes a board's history out (its board leaves the list) and puts one back.
std::unique_ptr<BoardHistory> UndoTakeHistory(int board);
void UndoPutHistory(int board, std::unique_ptr<BoardHistory> history);

}  // namespace yrk
