// The settings fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput SettingsFuzzEntry
#include "../../fuzz/settings_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, Settings) { yrk::fuzz_smoke::RunFuzzSmoke("settings", SettingsFuzzEntry); }
