#pragma once
// The widest vector instructions the board codec's writer may use: what the
// processor has (AVX2 is looked for when the program runs; SSE2 is there in
// every x86-64 build), or less where a test asks for less, to run the paths
// another machine takes. Every level gives the same bytes.
namespace yrk {

enum class VectorLevel { None, Sse2, Avx2 };

// The level in use: the processor's, unless limited below it.
VectorLevel UsedVectorLevel();
// The processor's level, whatever the limit.
VectorLevel MachineVectorLevel();
// Uses no more than level from now on (the processor's level: no limit).
void LimitVectorLevel(VectorLevel level);

}  // namespace yrk
