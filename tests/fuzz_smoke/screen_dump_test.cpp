// The screen_dump fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput ScreenDumpFuzzEntry
#include "../../fuzz/screen_dump_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, ScreenDump) { yrk::fuzz_smoke::RunFuzzSmoke("screen_dump", ScreenDumpFuzzEntry); }
