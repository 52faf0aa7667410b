/*
 * Hands a golden file to the screen checks, as arguments for a spawned run or directly in this
 * process, with one environment switch deciding for both whether it is rewritten.
 */
#include "support/golden_screen.h"

#include <cstdlib>

#include "platform/screen_checks.h"

namespace yrk::test {

bool UpdatingGolden() {
  const char* value = std::getenv("YRK_UPDATE_GOLDEN");
  // Only the exact value "1" counts; "true" or "01" still compare.
  return value != nullptr && std::string(value) == "1";
}

std::vector<std::string> GoldenScreenArguments(const std::string& path) {
  std::vector<std::string> args{"--expect-screen", path};
  if (UpdatingGolden()) args.emplace_back("--update-expected");
  return args;
}

std::string CheckGoldenScreen(const ScreenFrame& screen, const std::string& path) {
  ScreenChecks checks({}, path, UpdatingGolden());
  std::string error;
  if (!checks.Load(&error)) return error + "\n";
  checks.AtStop(screen);
  return checks.Finish();
}

}  // namespace yrk::test
