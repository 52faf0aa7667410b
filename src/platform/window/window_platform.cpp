#include "platform/frontends.h"

namespace yrk {

// Stand-in until the SDL2 front-end lands.
std::unique_ptr<Platform> MakeWindowPlatform(const FrontendOptions&, std::string* error) {
  if (error != nullptr) *error = "the window front-end is not available in this build";
  return nullptr;
}

}  // namespace yrk
