#pragma once
// Undo and redo of the world's own changes: the board list (add, copy,
// delete, move, the start board) and the world info. A step keeps what it
// needs to go back without touching the other boards: a board removed is
// kept with its undo history and the links to it that were cut, and the
// world info and start board before and after. Board and world steps share
// one serial counter, so Undo takes back whichever came last.
#include <cstdint>

#include "editor/board_list_ops.h"
#include "world/model.h"

namespace yrk {

// The world as it was before a change: taken first, then handed to the
// step that records the change.
struct WorldUndoMark {
  WorldInfo Info;
  std::int16_t StartBoard = 0;
  std::int16_t CurrentBoard = 0;
};
WorldUndoMark WorldUndoBegin();

// The changes: a board put at `at` (added or copied), the board removed
// from `at`, a board moved, and one of the world info or start board only.
void WorldUndoInserted(const WorldUndoMark& before, int at);
void WorldUndoRemoved(const WorldUndoMark& before, int at, RemovedBoard removed);
void WorldUndoMoved(const WorldUndoMark& before, int from, int to);
void WorldUndoSettled(const WorldUndoMark& before);

void WorldRedoForget();
void WorldUndoForgetAll();

// Undoes (redoes) the last change, of the live board or of the world;
// false when there is none. The live board may be another afterwards.
bool EditorUndo();
bool EditorRedo();

}  // namespace yrk
