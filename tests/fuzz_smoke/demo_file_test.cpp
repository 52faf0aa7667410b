// The demo_file fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput DemoFileFuzzEntry
#include "../../fuzz/demo_file_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, DemoFile) { yrk::fuzz_smoke::RunFuzzSmoke("demo_file", DemoFileFuzzEntry); }
