// The board fuzz target's entry over the hostile inputs.
#define LLVMFuzzerTestOneInput BoardFuzzEntry
#include "../../fuzz/board_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, Board) { yrk::fuzz_smoke::RunFuzzSmoke("board", BoardFuzzEntry); }
