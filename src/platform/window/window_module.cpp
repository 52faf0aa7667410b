// The window front-end as a module: its one factory.
#include <type_traits>

#include "platform/modules/module_abi.h"

extern "C" yrk::Platform* yrk_window_platform(const yrk::ModuleStamp& program, const yrk::FrontendOptions& options,
                                              std::string* error) {
  if (!yrk::SameBuild(program, error)) return nullptr;
  return yrk::MakeWindowPlatform(options, error).release();
}
static_assert(std::is_same_v<decltype(&yrk_window_platform), yrk::PlatformFactory>);
