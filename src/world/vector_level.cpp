#include "world/vector_level.h"

#include <algorithm>

namespace yrk {
namespace {

VectorLevel limit = VectorLevel::Avx2;

}  // namespace

VectorLevel MachineVectorLevel() {
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
  static const VectorLevel level = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0 ? VectorLevel::Avx2 : VectorLevel::Sse2;
  }();
  return level;
#else
  return VectorLevel::None;
#endif
}

VectorLevel UsedVectorLevel() { return std::min(limit, MachineVectorLevel()); }

void LimitVectorLevel(VectorLevel level) { limit = level; }

}  // namespace yrk
