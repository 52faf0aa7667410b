// Every fuzz target has its smoke test here, so a new target cannot be left
// out of the suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz_smoke/fuzz_smoke.h"

TEST(FuzzSmoke, EveryTargetHasASmokeTestAndSeeds) {
  namespace fs = std::filesystem;
  const fs::path fuzz_dir = yrk::fuzz_smoke::FuzzDir();
  const fs::path smoke_dir = fs::path(YRK_TEST_DATA).parent_path() / "fuzz_smoke";
  int targets = 0;
  for (const auto& entry : fs::directory_iterator(fuzz_dir)) {
    const std::string file = entry.path().filename().string();
    const std::string suffix = "_fuzz.cpp";
    if (file.size() <= suffix.size() || !file.ends_with(suffix)) continue;
    const std::string target = file.substr(0, file.size() - suffix.size());
    ++targets;
    EXPECT_TRUE(fs::exists(smoke_dir / (target + "_test.cpp"))) << target;
    EXPECT_FALSE(yrk::fuzz_smoke::SeedFiles(target).empty()) << target;
  }
  EXPECT_GT(targets, 0);
}
