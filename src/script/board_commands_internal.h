#pragma once
// Shared between the board command files: one procedure per command (run
// after its command word, reading its arguments at the cursor) and the board
// reference reader. A direction that cannot be read has faulted (which stops
// the script) and counts as the step (0, 0); the command goes on with it, as
// every reader call after a fault finds the script's end.
#include <cstdint>

#include "script/state.h"
#include "world/board_vocabulary.h"
#include "world/model.h"

namespace yrk {

// Reads a board label (the first board named ":" + word, see the .cpp for the
// exact match) or else a value. The result may be NoValue or out of range;
// callers check it against 0..BoardCount.
int BoardByLabel(int stat_index, std::int16_t& cursor);

namespace board_cmds {

using BoardCommandProc = void (*)(InterpreterState& st);

// Tiles: #PUT, #CHANGE, #COLOR.
void Put(InterpreterState& st);
void Change(InterpreterState& st);
void Color(InterpreterState& st);
// Other cells' contents and stats: #SHOVE, #DUPLICATE, #STEP, #PSET.
void Shove(InterpreterState& st);
void Duplicate(InterpreterState& st);
void Step(InterpreterState& st);
void Pset(InterpreterState& st);
// Projectiles: #SHOOT, #THROWSTAR.
void Shoot(InterpreterState& st);
void ThrowStar(InterpreterState& st);
// Boards: #EDGE, #BOARD.
void Edge(InterpreterState& st);
void BoardCmd(InterpreterState& st);
// Looks: #PALETTE, #PLAYER.
void Palette(InterpreterState& st);
void PlayerLook(InterpreterState& st);
// Saved games: #QUICKSAVE, #QUICKLOAD.
void QuickSave(InterpreterState& st);
void QuickLoad(InterpreterState& st);
// Scripts and the tile export: #LOAD, #OUT, #XOUT.
void Load(InterpreterState& st);
void Out(InterpreterState& st);
void XOut(InterpreterState& st);

// Small shared helpers.
// The running stat (a scratch record for an index outside the table).
Stat& Self(const InterpreterState& st);
inline std::int16_t& Cursor(InterpreterState& st) { return *st.cursor; }
// Reads one value and gives CurrentValue.
int ReadValue(InterpreterState& st);

}  // namespace board_cmds
}  // namespace yrk
