#pragma once
// Builds the live board from ASCII art: row i of the art is board row i + 1,
// column j is board column j + 1. Each character is looked up in the legend
// (a space is EMPTY unless the legend maps it). Cells outside the art are
// EMPTY and the ring holds EDGE.
//
// Stats: the first PLAYER (or MONITOR) cell becomes stat 0; without one,
// stat 0 stays off the playfield at (0, 0). Every other cell whose element
// carries a stat (cycle >= 0) gets one in reading order, with the element's
// cycle and parameters and an EMPTY under-tile.
//
// The element table is rebuilt from its defaults first.
//
//   LoadBoardArt({"#####",
//                 "#@ O#"}, {{'#', {SOLID, 0x0E}}, {'@', {PLAYER, 0x1F}},
//                            {'O', {BOULDER, 0x07}}});
#include <initializer_list>
#include <map>
#include <string_view>
#include <vector>

#include "world/model.h"

namespace yrk::testing {

using ArtLegend = std::map<char, Tile>;

// Returns the number of stats on the board (StatCount + 1).
int LoadBoardArt(const std::vector<std::string_view>& rows, const ArtLegend& legend);

// The board reset used by LoadBoardArt: EMPTY playfield, EDGE ring, default
// board info, only stat 0 (at (0, 0)).
void ResetBoardForArt();

}  // namespace yrk::testing
