#pragma once
// The player: the PLAYER tick (the whole turn of stat 0, the reduced turn of
// a clone), its draw operation, the MONITOR tick of the title screen and the
// end-of-game question. The player's turn also runs the per-turn clocks.
#include <cstdint>

#include "input/input.h"
#include "world/element_state.h"

namespace yrk {

// PlayerDirX, PlayerDirY and TurnTaken live in Elements (world/element_state.h).

// The tick of PLAYER: hands the input the play loop's poll took this tick
// (Controls.Input) to the full turn for stat 0 or the clone's turn for any
// other stat, after copying its pointer cell for scripts.
void TickPlayer(int stat_id);
// The turn of stat 0, in its twelve steps, on this turn's input (its step
// may be stopped or redirected by a touch, its key consumed).
void PlayerTurn(TurnInput& input);
// A clone's turn: same input, no labels, hints, locks, death, keys or clocks.
void TickPlayerClone(int stat_id, TurnInput& input);
void DrawPlayer(int x, int y, std::uint8_t& glyph);
void TickMonitor(int stat_id);
// Run by Esc and Q: the question, or at once when the dead player's grace is over.
void PromptEndGame();

// The keys on which the title screen's pass ends (upper-cased).
bool IsTitleMenuKey(std::uint8_t key);

}  // namespace yrk
