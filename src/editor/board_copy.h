#pragma once
// A copy of a board that owns its scripts: the Board value with its script
// pointers cleared and the text of each stat's script kept beside it, with
// which stats share one block.
#include <memory>
#include <string>
#include <vector>

#include "world/model.h"

namespace yrk {

struct OwnedBoard {
  std::unique_ptr<Board> Value;      // Script pointers null
  std::vector<std::string> Scripts;  // [stat] text of the stat's script
  std::vector<int> SharesWith;       // [stat] lower stat whose block it shares, or -1
};

OwnedBoard CopyLiveBoard();
// Replaces the live board with the copy: the live board's scripts are
// released first, the copy's are given fresh blocks (shared as they were).
void RestoreLiveBoard(const OwnedBoard& copy);

}  // namespace yrk
