// The world fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput WorldFuzzEntry
#include "../../fuzz/world_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, World) { yrk::fuzz_smoke::RunFuzzSmoke("world", WorldFuzzEntry); }
