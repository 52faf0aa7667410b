// The pc_font fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput PcFontFuzzEntry
#include "../../fuzz/pc_font_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, PcFont) { yrk::fuzz_smoke::RunFuzzSmoke("pc_font", PcFontFuzzEntry); }
