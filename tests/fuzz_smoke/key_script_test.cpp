// The key_script fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput KeyScriptFuzzEntry
#include "../../fuzz/key_script_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, KeyScript) { yrk::fuzz_smoke::RunFuzzSmoke("key_script", KeyScriptFuzzEntry); }
