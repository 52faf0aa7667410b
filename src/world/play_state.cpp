#include "world/play_state.h"

namespace yrk {

PlayState Play;

}  // namespace yrk
