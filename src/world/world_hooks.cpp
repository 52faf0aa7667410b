#include "world/world_hooks.h"

#include "world/model.h"

namespace yrk {

std::uint8_t PlayerTableColour() { return 0x1F; }  // white on blue

}  // namespace yrk
