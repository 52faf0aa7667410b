#include "platform/frontends.h"

namespace yrk {

// Stand-in until the ncursesw front-end lands.
std::unique_ptr<Platform> MakeTerminalPlatform(const FrontendOptions&, std::string* error) {
  if (error != nullptr) *error = "the terminal front-end is not available in this build";
  return nullptr;
}

}  // namespace yrk
