#include "frame/startup_options.h"

namespace yrk {

StartupOptionSet StartupOptions;

}  // namespace yrk
