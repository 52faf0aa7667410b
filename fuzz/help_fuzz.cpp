// Feeds arbitrary bytes to the help-text reader, then draws the window at
// every line position and follows every link target as the selection would.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "textwin/help_file.h"
#include "textwin/line_kinds.h"
#include "textwin/text_window.h"
#include "video/video.h"
#include "world/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The lambda's result initialises a static, so the screen writer, settings and window set-up run
  // once per process, before the first text is loaded.
  static bool started = [] {
    yrk::ScreenSelectWriter(yrk::ScreenWriterKind::kColourDirect);
    yrk::ResetWorldSettings();
    yrk::TextWindowStartup();
    return true;
  }();
  (void)started;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  yrk::TextWindow window;
  yrk::TextWindowLoadText(text, window);
  for (int i = 1; i <= window.LineCount; ++i) {
    const std::string& line = yrk::TextWindowLine(window, i);
    // Drawing follows the position just set, so each line gets a turn as the current one; odd
    // lines pass true to the draw call and even lines false.
    window.LinePos = static_cast<std::int16_t>(i);
    yrk::TextWindowDraw(window, (i & 1) != 0);
    if (yrk::TextWindowLineKind(line) != yrk::TextLineKind::kLink) continue;
    const std::string target = yrk::TextWindowLinkTarget(line);
    // A target such as "-abc" looks up the help file "abc"; any other non-empty or empty target is
    // matched as a label against every line, the link's own included.
    if (!target.empty() && target[0] == '-') {
      (void)yrk::FindHelpFile(target.substr(1));
      continue;
    }
    for (int j = 1; j <= window.LineCount; ++j) {
      (void)yrk::TextWindowLabelMatches(yrk::TextWindowLine(window, j), target);
    }
  }
  yrk::TextWindowFree(window);
  return 0;
}
