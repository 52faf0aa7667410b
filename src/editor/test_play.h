#pragma once
// Test play from the editor: the current board played from the cursor (or
// where the player stands), and afterwards the whole world put back exactly
// as it was before: every board, the world's figures and flags.
#include <string>

namespace yrk {

// Plays until the game ends (Esc and "End this game?", or the player's
// death); returns what to tell.
std::string TestPlayFromCursor(int x, int y);

}  // namespace yrk
