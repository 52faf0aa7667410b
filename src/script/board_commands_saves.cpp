// #QUICKSAVE and #QUICKLOAD. Private stand-in until the world files land:
// both only end the turn.
#include "script/board_commands_internal.h"

namespace yrk::board_cmds {

void QuickSave(InterpreterState& st) { st.stop = true; }
void QuickLoad(InterpreterState& st) { st.stop = true; }

}  // namespace yrk::board_cmds
