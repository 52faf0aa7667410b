#pragma once
// The board and world commands of the script language (#PUT, #CHANGE,
// #SHOVE, #DUPLICATE, #STEP, #PSET, #COLOR, #SHOOT, #THROWSTAR, #EDGE, #BOARD,
// #PALETTE, #PLAYER, #QUICKSAVE, #QUICKLOAD, #LOAD, #OUT, #XOUT), called by
// the interpreter's command chain after it has read the command word.
#include <string_view>

#include "script/state.h"

namespace yrk {

// Runs the board command `word` (upper case) for stat_index, reading its
// arguments at *st.cursor. Sets st.stop, st.line_done (false to keep the rest
// of the line), st.continue_chain (run the next word as a command) or
// st.world_replaced (after a world load) as the command requires.
// False when the word is not a board command (nothing is read then).
bool RunBoardCommand(std::string_view word, int stat_index, InterpreterState& st);

}  // namespace yrk
