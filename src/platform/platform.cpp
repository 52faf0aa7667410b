#include "platform/platform.h"

#include <cstdlib>

namespace yrk {
namespace {
Platform* current = nullptr;
}

Platform& CurrentPlatform() {
  if (current == nullptr) std::abort();  // the program entry always sets one
  return *current;
}

void SetCurrentPlatform(Platform* platform) { current = platform; }

}  // namespace yrk
