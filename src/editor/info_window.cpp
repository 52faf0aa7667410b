/*
 * Runs a menu of labelled values in a loop, rebuilding the window after an edit so that the values
 * are asked for afresh. The chosen line is carried from round to round, and the caller's notice is
 * handed to whichever edit runs.
 */
#include "editor/info_window.h"

#include <algorithm>

#include "textwin/text_window.h"

namespace yrk {

bool RunInfoWindow(const std::string& title, const std::vector<InfoEntry>& entries, std::string& notice) {
  bool changed = false;
  TextWindow window;
  int line = 1;
  for (;;) {
    TextWindowClear(window);
    window.Title = title;
    for (const InfoEntry& entry : entries) {
      const std::string value = entry.Value ? entry.Value() : "";
      TextWindowAppend(window, "  " + entry.Label + (value.empty() ? "" : ": " + value));
    }
    // With no lines the upper bound is still 1, since clamp needs a range that is not reversed.
    window.LinePos = static_cast<std::int16_t>(std::clamp<int>(line, 1, std::max<int>(1, window.LineCount)));
    TextWindowOpen(window);
    TextWindowSelect(window, kTextWindowNoLinks);
    TextWindowClose(window);
    line = window.LinePos;
    if (TextWindowRejected || line < 1 || line > static_cast<int>(entries.size())) break;
    const InfoEntry& entry = entries[static_cast<std::size_t>(line - 1)];
    if (entry.Edit && entry.Edit(notice)) changed = true;
    if (entry.Closes) break;
  }
  TextWindowFree(window);
  return changed;
}

}  // namespace yrk
