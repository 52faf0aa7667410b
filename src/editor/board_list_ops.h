#pragma once
// Operations on the world's list of boards: add a new board after the
// current one, copy it, delete it, move it. Board numbers are references
// (exits, passages, the start board), so every operation renumbers them in
// every board; a delete reports the links that pointed at the board gone.
#include <string>

namespace yrk {

// Each works on the live board's number and leaves the board it names live
// (the new one, the copy, the one after the deleted, the moved one). The
// result is the refusal or the report to show.
std::string AddBoardAfterCurrent();
std::string CopyCurrentBoard();
std::string DeleteCurrentBoard();
std::string MoveCurrentBoard(int to);

}  // namespace yrk
