#include "world/play_state.h"

#include "elements/element_table.h"

namespace yrk {

PlayState Play;
static_assert(PlayState{}.PlayerElement == MONITOR);

}  // namespace yrk
