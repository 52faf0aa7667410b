#include "world/model.h"

namespace yrk {
World TheWorld;
}
