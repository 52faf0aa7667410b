#include "world/world_hooks.h"

#include "elements/element_table.h"
#include "world/model.h"

namespace yrk {

// The table as the world's customisation left it (NewWorld applies it
// before ClearBoard places the player).
std::uint8_t PlayerTableColour() { return ElementDefs[PLAYER].colour; }

}  // namespace yrk
