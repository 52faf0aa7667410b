#pragma once
// The widest vector instructions the board codec's hot loops may use: what
// the processor has (asked once when the program runs; SSE2 is there in
// every x86-64 build), or less where a test asks for less, to run the paths
// another machine takes. Every level gives the same result.
namespace yrk {

#if defined(__GNUC__) && defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define YRK_VECTOR_DISPATCH 1
#endif

// None: plain loops only (a build for a target without SSE2).
enum class VectorLevel { None, Sse2, Ssse3, Avx2 };

// The level in use: the processor's, unless limited below it.
VectorLevel UsedVectorLevel();
// The processor's level, whatever the limit.
VectorLevel MachineVectorLevel();
// Uses no more than level from now on (Avx2 or the processor's level: no limit).
void LimitVectorLevel(VectorLevel level);

}  // namespace yrk
