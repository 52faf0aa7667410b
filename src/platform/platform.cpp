#include "platform/platform.h"

#include <cstdlib>

namespace yrk {
namespace platform_detail {
Platform* current = nullptr;
void NoPlatform() { std::abort(); }  // the program entry always sets one
}  // namespace platform_detail

void SetCurrentPlatform(Platform* platform) { platform_detail::current = platform; }

}  // namespace yrk
