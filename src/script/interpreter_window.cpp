#include "script/interpreter_window.h"

#include <memory>

#include "textwin/text_window.h"

namespace yrk {

// Clear, fill, open, select with hyperlinks returned, close, free.
std::string ShowScriptWindow(std::string_view title, const std::vector<std::string>& lines) {
  // The window record is large (its screen copy and line table): kept off
  // the stack, since functions may nest script calls.
  auto window = std::make_unique<TextWindow>();
  TextWindowClear(*window);
  window->Title = title;
  for (const std::string& line : lines) TextWindowAppend(*window, line);
  TextWindowOpen(*window);
  TextWindowSelect(*window, kTextWindowSelectMode);
  TextWindowClose(*window);
  std::string label = window->Hyperlink.Str();
  TextWindowFree(*window);
  return label;
}

}  // namespace yrk
