#pragma once
// Undo and redo over owned copies of the live board: each step keeps the
// whole Board value with its scripts copied out, per board number, so a
// step never points at a script block the live board may release.
#include <cstdint>

namespace yrk {

constexpr int kUndoSteps = 256;  // kept per board; the oldest go first

// Records the live board as it is now, before a change; clears the redo steps.
void UndoRecord();
// Puts back the board before the last change (redo: after it); false when
// there is none.
bool UndoStep();
bool RedoStep();
// Forgets every step of every board (a new world, leaving the editor).
void UndoForgetAll();
int UndoDepth();

}  // namespace yrk

namespace yrk {
// Drops the last recorded step (a change that was refused after all).
void UndoDiscardLast();
// Forgets the redo steps.
void RedoForget();
}  // namespace yrk
