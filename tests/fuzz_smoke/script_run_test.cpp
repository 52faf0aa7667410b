// The script_run fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput ScriptRunFuzzEntry
#include "../../fuzz/script_run_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, ScriptRun) { yrk::fuzz_smoke::RunFuzzSmoke("script_run", ScriptRunFuzzEntry); }
