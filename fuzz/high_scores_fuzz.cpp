// Feeds arbitrary bytes to the high-score decoder. Whatever list it reads
// must encode to bytes that decode to the same list and encode the same
// again, and its list window must build for every entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/high_scores.h"
#include "textwin/text_window.h"

namespace {

bool SameList(const yrk::HighScoreList& a, const yrk::HighScoreList& b) {
  for (int i = 1; i <= yrk::kHighScoreCount; ++i) {
    if (a[i].Score != b[i].Score || a[i].Name.View() != b[i].Name.View()) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace yrk;
  HighScoreList first;
  ClearHighScores(first);
  DecodeHighScores(data, size, first);
  const auto bytes = EncodeHighScores(first);
  HighScoreList second;
  ClearHighScores(second);
  DecodeHighScores(bytes.data(), bytes.size(), second);
  if (!SameList(first, second) || EncodeHighScores(second) != bytes) std::abort();
  const std::int16_t score =
      size >= 2 ? static_cast<std::int16_t>(data[0] | (data[1] << 8)) : std::int16_t{0};
  const int position = HighScorePosition(first, score);
  if (position < 0 || position > kHighScoreCount) std::abort();
  TextWindow window;
  const int line = BuildHighScoreLines(window, first, position);
  if (line < 0 || line > window.LineCount) std::abort();
  TextWindowFree(window);
  return 0;
}
