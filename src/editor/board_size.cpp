/*
 * Computes a worst-case stored size for the live board and compares it with the length limit. Runs
 * longer than one cell only make the stored board smaller than this, so a board can be refused
 * here that would have fitted.
 */
#include "editor/board_size.h"

#include <algorithm>

#include "world/model.h"

namespace yrk {
namespace {

constexpr std::size_t kNameBytes = 51;
constexpr std::size_t kRunBytes = 3;
constexpr std::size_t kInfoBytes = 86;
constexpr std::size_t kCountBytes = 2;
constexpr std::size_t kStatBytes = 33;

}  // namespace

std::size_t BoardStoredSizeBound() {
  const Board& board = TheWorld.Board;
  const int last = std::clamp<int>(board.StatCount, 0, kMaxStats - 1);
  // With 60 by 25 cells and the player as the only stat, this is 51 + 4500 + 86 + 2 + 33 = 4672
  // bytes before scripts.
  std::size_t size = kNameBytes + kRunBytes * kBoardWidth * kBoardHeight + kInfoBytes + kCountBytes +
                     kStatBytes * static_cast<std::size_t>(last + 1);
  for (int i = 0; i <= last; ++i) {
    const Stat& stat = board.Stats[static_cast<std::size_t>(i)];
    if (stat.Script == nullptr || stat.ScriptLen <= 0) continue;
    bool shared = false;
    for (int j = 0; j < i && !shared; ++j)
      shared = board.Stats[static_cast<std::size_t>(j)].Script == stat.Script;
    if (!shared) size += static_cast<std::size_t>(stat.ScriptLen);
  }
  return size;
}

bool BoardFitsStoredLimit() { return BoardStoredSizeBound() <= static_cast<std::size_t>(kMaxBoardLen); }

}  // namespace yrk
