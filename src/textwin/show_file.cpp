/*
 * Shows a text file in a window of its own, which is opened only if lines were loaded.
 */
#include "textwin/text_window.h"

namespace yrk {

void TextWindowShowFile(std::string_view file_name, std::string_view title) {
  TextWindow window;
  window.Title = title;
  TextWindowLoadFile(file_name, window);
  if (window.LineCount > 0) {
    TextWindowOpen(window);
    TextWindowSelect(window, kTextWindowViewFile);
    TextWindowClose(window);
  }
  TextWindowFree(window);
}

}  // namespace yrk
