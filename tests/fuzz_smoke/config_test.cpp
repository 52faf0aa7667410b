// The config fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput ConfigFuzzEntry
#include "../../fuzz/config_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, Config) { yrk::fuzz_smoke::RunFuzzSmoke("config", ConfigFuzzEntry); }
