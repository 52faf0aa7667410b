#include "world/vector_level.h"

namespace yrk {

namespace {

VectorLevel AskProcessor() {
#ifdef YRK_VECTOR_DISPATCH
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return VectorLevel::Avx2;
  if (__builtin_cpu_supports("ssse3")) return VectorLevel::Ssse3;
#endif
  return VectorLevel::Sse2;
}

const VectorLevel kProcessorLevel = AskProcessor();
VectorLevel level_limit = VectorLevel::Avx2;

}  // namespace

VectorLevel ProcessorVectorLevel() { return kProcessorLevel < level_limit ? kProcessorLevel : level_limit; }

void LimitVectorLevel(VectorLevel level) { level_limit = level; }

}  // namespace yrk
