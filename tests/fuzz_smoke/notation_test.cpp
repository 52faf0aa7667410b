// The notation fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput NotationFuzzEntry
#include "../../fuzz/notation_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, Notation) { yrk::fuzz_smoke::RunFuzzSmoke("notation", NotationFuzzEntry); }
