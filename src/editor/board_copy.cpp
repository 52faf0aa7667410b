/*
 * Takes a snapshot of the live board that holds no pointer into it, and puts such a snapshot back.
 * Script sharing is recorded by stat index, so restoring can rebuild the same sharing with fresh
 * blocks, and one copy can be restored more than once.
 */
#include "editor/board_copy.h"

#include <algorithm>
#include <cstring>

#include "world/board_pack.h"

namespace yrk {

OwnedBoard CopyLiveBoard() {
  const Board& live = TheWorld.Board;
  OwnedBoard copy;
  copy.Value = std::make_unique<Board>(live);
  const int count = std::clamp<int>(live.StatCount, 0, kMaxStats - 1);
  copy.Scripts.assign(static_cast<std::size_t>(count) + 1, std::string());
  copy.SharesWith.assign(static_cast<std::size_t>(count) + 1, -1);
  for (int i = 0; i <= count; ++i) {
    const Stat& stat = live.Stats[static_cast<std::size_t>(i)];
    copy.Value->Stats[static_cast<std::size_t>(i)].Script = nullptr;
    if (stat.Script == nullptr || stat.ScriptLen <= 0) continue;
    // The lowest match is recorded: if stats 2, 5 and 7 use one block, 5 and 7 both get 2, and
    // only stat 2 keeps the text.
    for (int j = 0; j < i; ++j) {
      if (live.Stats[static_cast<std::size_t>(j)].Script == stat.Script) {
        copy.SharesWith[static_cast<std::size_t>(i)] = j;
        break;
      }
    }
    if (copy.SharesWith[static_cast<std::size_t>(i)] < 0) {
      copy.Scripts[static_cast<std::size_t>(i)].assign(stat.Script.get(), static_cast<std::size_t>(stat.ScriptLen));
    }
  }
  for (int i = count + 1; i < kMaxStats; ++i) copy.Value->Stats[static_cast<std::size_t>(i)].Script = nullptr;
  return copy;
}

void RestoreLiveBoard(const OwnedBoard& copy) {
  // Must come before the assignment below, which overwrites the live script pointers.
  ReleaseBoardScripts();
  Board& live = TheWorld.Board;
  live = *copy.Value;
  const int count = static_cast<int>(copy.Scripts.size()) - 1;
  for (int i = 0; i <= count; ++i) {
    Stat& stat = live.Stats[static_cast<std::size_t>(i)];
    const int shares = copy.SharesWith[static_cast<std::size_t>(i)];
    if (shares >= 0) {
      // The lower stat already has its new block, because stats are restored in rising order.
      stat.Script = live.Stats[static_cast<std::size_t>(shares)].Script;
      continue;
    }
    const std::string& text = copy.Scripts[static_cast<std::size_t>(i)];
    if (text.empty()) {
      stat.Script = nullptr;
      if (stat.ScriptLen > 0) stat.ScriptLen = 0;
      continue;
    }
    stat.Script = ScriptText::Copy(text);
  }
}

}  // namespace yrk
