// Stand-in until the board commands exist: no word is a board command.
#include "script/board_commands.h"

namespace yrk {

bool RunBoardCommand(std::string_view, int, InterpreterState&) { return false; }

}  // namespace yrk
