#pragma once
// Which vector instructions this processor has, asked once: the few hot
// loops that have a wider form pick it by this, and every form gives the
// same result. The build itself asks for no more than the target's baseline.
namespace yrk {

#if defined(__GNUC__) && defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define YRK_VECTOR_DISPATCH 1
#endif

// Sse2 stands for the baseline, whatever the processor.
enum class VectorLevel { Sse2, Ssse3, Avx2 };

// The level the hot loops use: the processor's, or lower when limited.
VectorLevel ProcessorVectorLevel();

// Keeps the hot loops at most at level (the tests run every form this
// processor has); Avx2 lifts the limit.
void LimitVectorLevel(VectorLevel level);

}  // namespace yrk
