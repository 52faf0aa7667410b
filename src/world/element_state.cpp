#include "world/element_state.h"

namespace yrk {

ElementState Elements;

}  // namespace yrk
