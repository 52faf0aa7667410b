// The help fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput HelpFuzzEntry
#include "../../fuzz/help_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, Help) { yrk::fuzz_smoke::RunFuzzSmoke("help", HelpFuzzEntry); }
