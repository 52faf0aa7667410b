// Feeds arbitrary text to the screen-dump reader. Cells it accepts must
// write out as a dump that reads back to the same cells, and their diff
// against themselves is empty and against a blank screen names every row
// that is not blank.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/screen_diff.h"
#include "platform/screen_dump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace yrk;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto cells = ParseScreenDump(text, &error);
  if (!cells) {
    if (error.empty()) std::abort();
    return 0;
  }
  ScreenFrame frame;
  frame.Cells = *cells;
  const std::string written = FormatScreenDump(frame);
  const auto again = ParseScreenDump(written, &error);
  if (!again || *again != *cells) std::abort();
  if (!FormatScreenDiff(*cells, *cells).empty()) std::abort();
  const DumpCells blank{};
  const std::string diff = FormatScreenDiff(blank, *cells);
  int rows = 0;
  for (std::size_t at = 0; (at = diff.find("\nrow ", at)) != std::string::npos; ++at) ++rows;
  if (!diff.empty()) ++rows;  // the first row block starts the text
  if (rows != CountDifferingRows(blank, *cells)) std::abort();
  return 0;
}
