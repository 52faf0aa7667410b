/*
 * World changes are kept as steps on two deques, and undo or redo picks between the newest of them
 * and the live board's own step by comparing serials. A caller takes a mark with WorldUndoBegin,
 * makes its change, then records it with the mark. Going back or forth first reverses or repeats
 * the board list operation, then settles the world info, start board and current board from the
 * matching mark.
 */
#include "editor/world_undo.h"

#include <deque>
#include <utility>

#include "editor/editor_state.h"
#include "editor/undo.h"
#include "world/board_pack.h"

namespace yrk {
namespace {

enum class WorldChange : std::uint8_t { kInserted, kRemoved, kMoved, kSettled };

struct WorldStep {
  long Serial = 0;
  WorldChange Change = WorldChange::kSettled;
  int From = 0;        // the board inserted, removed or moved
  int To = 0;          // where a board moved
  // Filled for a removed board while the step is in Undone, and for an inserted one while it is in
  // Redone.
  RemovedBoard Board;  // the board out of the list while the step is on that side
  WorldUndoMark Before;
  WorldUndoMark After;
};

std::deque<WorldStep> Undone;  // oldest first
std::deque<WorldStep> Redone;  // next redo last

void Record(WorldStep step) {
  step.Serial = NextUndoSerial();
  // The state afterwards is captured here, so the change must be complete before it is recorded.
  step.After = WorldUndoBegin();
  Undone.push_back(std::move(step));
  if (Undone.size() > static_cast<std::size_t>(kUndoSteps)) Undone.pop_front();
  Redone.clear();
}

// The world info comes back whole but for the board being played.
void Settle(const WorldUndoMark& mark) {
  // The live board is not switched yet, so its number must survive the copy of the mark's info
  // until SwitchBoard runs.
  const std::int16_t live = TheWorld.Info.CurrentBoard;
  TheWorld.Info = mark.Info;
  TheWorld.Info.CurrentBoard = live;
  Editor.StartBoard = mark.StartBoard;
  SwitchBoard(mark.CurrentBoard);
}

// Runs the opposite operation: a board moved from 2 to 5 goes back with MoveBoard(5, 2). A board
// taken out is kept in the step for PutAgain to insert.
void TakeBack(WorldStep& step) {
  const int live = step.Before.CurrentBoard;
  switch (step.Change) {
    case WorldChange::kInserted:
      step.Board = RemoveBoard(step.From, live);
      break;
    case WorldChange::kRemoved:
      InsertBoard(step.From, std::move(step.Board), live);
      step.Board = {};
      break;
    case WorldChange::kMoved:
      MoveBoard(step.To, step.From);
      break;
    case WorldChange::kSettled:
      break;
  }
  Settle(step.Before);
}

void PutAgain(WorldStep& step) {
  const int live = step.After.CurrentBoard;
  switch (step.Change) {
    case WorldChange::kInserted:
      InsertBoard(step.From, std::move(step.Board), live);
      step.Board = {};
      break;
    case WorldChange::kRemoved:
      step.Board = RemoveBoard(step.From, live);
      break;
    case WorldChange::kMoved:
      MoveBoard(step.From, step.To);
      break;
    case WorldChange::kSettled:
      break;
  }
  Settle(step.After);
}

}  // namespace

WorldUndoMark WorldUndoBegin() { return {TheWorld.Info, Editor.StartBoard, TheWorld.Info.CurrentBoard}; }

void WorldUndoInserted(const WorldUndoMark& before, int at) {
  // The zero serial and the empty last mark are filled in by Record.
  Record({0, WorldChange::kInserted, at, 0, {}, before, {}});
}

void WorldUndoRemoved(const WorldUndoMark& before, int at, RemovedBoard removed) {
  Record({0, WorldChange::kRemoved, at, 0, std::move(removed), before, {}});
}

void WorldUndoMoved(const WorldUndoMark& before, int from, int to) {
  Record({0, WorldChange::kMoved, from, to, {}, before, {}});
}

void WorldUndoSettled(const WorldUndoMark& before) {
  Record({0, WorldChange::kSettled, 0, 0, {}, before, {}});
}

void WorldRedoForget() { Redone.clear(); }

void WorldUndoForgetAll() {
  Undone.clear();
  Redone.clear();
}

bool EditorUndo() {
  const long board = UndoTopSerial();
  const long world = Undone.empty() ? -1 : Undone.back().Serial;
  if (board < 0 && world < 0) return false;
  // With board serial 12 and world serial 9 the board step goes first; with 7 and 9 the world step
  // does.
  if (board > world) return UndoStep();
  WorldStep step = std::move(Undone.back());
  Undone.pop_back();
  TakeBack(step);
  Redone.push_back(std::move(step));
  return true;
}

// Redo goes the other way: the step undone last has the lowest serial.
bool EditorRedo() {
  const long board = RedoTopSerial();
  const long world = Redone.empty() ? -1 : Redone.back().Serial;
  if (board < 0 && world < 0) return false;
  // Here -1 would win as the lowest, so a missing step on either side is ruled out explicitly.
  // After undoing 9 and then 7, redo takes 7 first.
  if (world < 0 || (board >= 0 && board < world)) return RedoStep();
  WorldStep step = std::move(Redone.back());
  Redone.pop_back();
  PutAgain(step);
  Undone.push_back(std::move(step));
  return true;
}

}  // namespace yrk
