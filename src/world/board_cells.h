#pragma once
// The playfield's cells as a stored board holds them: runs of (count,
// element, colour) over the 1500 cells, x fastest, a count of 0 standing for
// 256 cells and an element past the table read as a TIGER.
#include "world/byte_cursor.h"
#include "world/model.h"

namespace yrk {

// Reads the runs at in.Pos into board's playfield cells (a run may go on into
// the next row; one that goes past the last cell ends there) and leaves in.Pos
// after the last run read. Never reads past in.Len: when the runs end early,
// the cells left are EMPTY and the result is false. The ring is untouched.
bool DecodeCells(ByteCursor& in, Board& board);

}  // namespace yrk
