#include "world/vector_level.h"

#include <algorithm>

namespace yrk {
namespace {

VectorLevel limit = VectorLevel::Avx2;

VectorLevel AskProcessor() {
#ifdef YRK_VECTOR_DISPATCH
  __builtin_cpu_init();
  // The AVX2 code also counts bits and trailing zeros with BMI and POPCNT,
  // which every processor with AVX2 has; asked all the same.
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt")) {
    return VectorLevel::Avx2;
  }
  if (__builtin_cpu_supports("ssse3")) return VectorLevel::Ssse3;
  return VectorLevel::Sse2;
#else
  return VectorLevel::None;
#endif
}

}  // namespace

VectorLevel MachineVectorLevel() {
  static const VectorLevel level = AskProcessor();
  return level;
}

VectorLevel UsedVectorLevel() { return std::min(limit, MachineVectorLevel()); }

void LimitVectorLevel(VectorLevel level) { limit = level; }

}  // namespace yrk
