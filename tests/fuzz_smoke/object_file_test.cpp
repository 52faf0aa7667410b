// The object_file fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput ObjectFileFuzzEntry
#include "../../fuzz/object_file_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, ObjectFile) { yrk::fuzz_smoke::RunFuzzSmoke("object_file", ObjectFileFuzzEntry); }
