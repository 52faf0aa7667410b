// The script_reader fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput ScriptReaderFuzzEntry
#include "../../fuzz/script_reader_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, ScriptReader) { yrk::fuzz_smoke::RunFuzzSmoke("script_reader", ScriptReaderFuzzEntry); }
