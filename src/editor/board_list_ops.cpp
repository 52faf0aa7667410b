#include "editor/board_list_ops.h"

#include <functional>
#include <vector>

#include "editor/editor_state.h"
#include "elements/element_table.h"
#include "store/store.h"
#include "world/board_pack.h"
#include "world/model.h"
#include "world/world_load.h"

namespace yrk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Every board's stored bytes, in order; the slots are released.
std::vector<Bytes> TakeBoards() {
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
// exits and passages go through remap (an old number to its new one, 0 for
// a board gone), which also counts the links it cut.
void PutBoards(const std::vector<Bytes>& boards, int current, const std::function<int(int)>& remap) {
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
  TheWorld.Info.CurrentBoard = 0;
  UnpackBoard(0);
  for (int i = 0; i <= TheWorld.BoardCount; ++i) {
    SwitchBoard(static_cast<std::int16_t>(i));
    Board& board = TheWorld.Board;
    for (std::uint8_t& exit : board.Info.Exits) {
      if (exit != 0) exit = static_cast<std::uint8_t>(remap(exit));
    }
    for (int s = 1; s <= board.StatCount; ++s) {
      Stat& stat = board.Stats[static_cast<std::size_t>(s)];
      if (board.Tiles[stat.X][stat.Y].Element == PASSAGE) stat.P3 = static_cast<std::uint8_t>(remap(stat.P3));
    }
    TheWorld.BoardNames[static_cast<std::size_t>(i)] = board.Name.View();
  }
  SwitchBoard(static_cast<std::int16_t>(current));
  Editor.StartBoard = static_cast<std::int16_t>(remap(Editor.StartBoard));
}

std::string InsertAfterCurrent(bool copy) {
  if (TheWorld.BoardCount >= kMaxBoards - 1) return "At most " + std::to_string(kMaxBoards) + " boards";
  const int current = TheWorld.Info.CurrentBoard;
  std::vector<Bytes> boards = TakeBoards();
  const Bytes placeholder = boards[static_cast<std::size_t>(current)];
  boards.insert(boards.begin() + current + 1, placeholder);
  PutBoards(boards, current + 1, [current](int n) { return n > current ? n + 1 : n; });
  if (!copy) {
    // The placeholder's scripts go before the board is cleared over them.
    ReleaseBoardScripts();
    ClearBoard();
    TheWorld.Board.Name = "New board";
    TheWorld.BoardNames[static_cast<std::size_t>(current + 1)] = "New board";
  }
  return copy ? "Board copied" : "Board added";
}

}  // namespace

std::string AddBoardAfterCurrent() { return InsertAfterCurrent(false); }
std::string CopyCurrentBoard() { return InsertAfterCurrent(true); }

std::string DeleteCurrentBoard() {
  const int gone = TheWorld.Info.CurrentBoard;
  if (gone == 0) return "Title board stays";
  std::vector<Bytes> boards = TakeBoards();
  boards.erase(boards.begin() + gone);
  int cut = 0;
  const bool start_gone = Editor.StartBoard == gone;
  PutBoards(boards, std::min<int>(gone, static_cast<int>(boards.size()) - 1), [gone, &cut](int n) {
    if (n == gone) {
      ++cut;
      return 0;
    }
    return n > gone ? n - 1 : n;
  });
  // The start board remapped itself as one link.
  if (start_gone) --cut;
  std::string report = "Deleted; links cut: " + std::to_string(cut);
  if (start_gone) report += ", start is 0";
  return report;
}

std::string MoveCurrentBoard(int to) {
  const int from = TheWorld.Info.CurrentBoard;
  if (from == 0 || to < 1 || to > TheWorld.BoardCount) {
    return "Moves 1.." + std::to_string(TheWorld.BoardCount);
  }
  if (to == from) return "";
  std::vector<Bytes> boards = TakeBoards();
  Bytes moving = std::move(boards[static_cast<std::size_t>(from)]);
  boards.erase(boards.begin() + from);
  boards.insert(boards.begin() + to, std::move(moving));
  PutBoards(boards, to, [from, to](int n) {
    if (n == from) return to;
    if (from < to && n > from && n <= to) return n - 1;
    if (to < from && n >= to && n < from) return n + 1;
    return n;
  });
  return "Board moved to " + std::to_string(to);
}

}  // namespace yrk
