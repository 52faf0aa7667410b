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
    // The AVX2 code also counts bits and trailing zeros with BMI and POPCNT,
    // which every processor with AVX2 has; asked all the same.
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
    return avx2 ? VectorLevel::Avx2 : VectorLevel::Sse2;
  }();
  return level;
#else
  return VectorLevel::None;
#endif
}

VectorLevel UsedVectorLevel() { return std::min(limit, MachineVectorLevel()); }

void LimitVectorLevel(VectorLevel level) { limit = level; }

}  // namespace yrk
