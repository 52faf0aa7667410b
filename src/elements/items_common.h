#pragma once
// Helpers shared by the item and terrain procedures.
#include <cstdint>

#include "world/model.h"

namespace yrk::items {

// Writes element into the cell (keeping its colour byte) and redraws it.
void ReplaceElement(int x, int y, std::uint8_t element);
// A collected item's replacement that is not walkable cannot be stepped on
// by the player's own move: the player is put onto the cell here.
void StepOntoIfBlocked(int x, int y, std::uint8_t replacement);

}  // namespace yrk::items
