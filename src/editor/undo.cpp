#include "editor/undo.h"

#include <deque>
#include <map>

#include "editor/board_copy.h"
#include "world/model.h"

namespace yrk {
namespace {

struct BoardHistory {
  std::deque<OwnedBoard> Undo;  // oldest first
  std::deque<OwnedBoard> Redo;  // next redo last
};

std::map<int, BoardHistory> Histories;

BoardHistory& Current() { return Histories[TheWorld.Info.CurrentBoard]; }

}  // namespace

void UndoRecord() {
  BoardHistory& history = Current();
  history.Undo.push_back(CopyLiveBoard());
  if (history.Undo.size() > static_cast<std::size_t>(kUndoSteps)) history.Undo.pop_front();
  history.Redo.clear();
}

bool UndoStep() {
  BoardHistory& history = Current();
  if (history.Undo.empty()) return false;
  history.Redo.push_back(CopyLiveBoard());
  RestoreLiveBoard(history.Undo.back());
  history.Undo.pop_back();
  return true;
}

bool RedoStep() {
  BoardHistory& history = Current();
  if (history.Redo.empty()) return false;
  history.Undo.push_back(CopyLiveBoard());
  RestoreLiveBoard(history.Redo.back());
  history.Redo.pop_back();
  return true;
}

void UndoForgetAll() { Histories.clear(); }

int UndoDepth() { return static_cast<int>(Current().Undo.size()); }

}  // namespace yrk

namespace yrk {
void UndoDiscardLast() {
  BoardHistory& history = Current();
  if (!history.Undo.empty()) history.Undo.pop_back();
}
}  // namespace yrk

namespace yrk {
void RedoForget() { Current().Redo.clear(); }
}  // namespace yrk
