// The world source fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput WorldSourceFuzzEntry
#include "../../fuzz/world_source_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, WorldSource) { yrk::fuzz_smoke::RunFuzzSmoke("world_source", WorldSourceFuzzEntry); }
