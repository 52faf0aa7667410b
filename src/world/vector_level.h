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

VectorLevel ProcessorVectorLevel();

}  // namespace yrk
