// The terminal front-end as a module: its one factory.
#include <type_traits>

#include "platform/modules/module_abi.h"

// Checks that program and module are of the same build before anything is made, then gives the
// caller ownership of the platform, or null on failure.
extern "C" yrk::Platform* yrk_terminal_platform(const yrk::ModuleStamp& program, const yrk::FrontendOptions& options,
                                                std::string* error) {
  if (!yrk::SameBuild(program, error)) return nullptr;
  return yrk::MakeTerminalPlatform(options, error).release();
}
static_assert(std::is_same_v<decltype(&yrk_terminal_platform), yrk::PlatformFactory>);
