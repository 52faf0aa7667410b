// The startup_file fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput StartupFileFuzzEntry
#include "../../fuzz/startup_file_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, StartupFile) { yrk::fuzz_smoke::RunFuzzSmoke("startup_file", StartupFileFuzzEntry); }
