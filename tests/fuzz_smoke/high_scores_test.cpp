// The high_scores fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput HighScoresFuzzEntry
#include "../../fuzz/high_scores_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, HighScores) { yrk::fuzz_smoke::RunFuzzSmoke("high_scores", HighScoresFuzzEntry); }
