#include <memory>

#include "textwin/text_window.h"

namespace yrk {

bool TextWindowRejected = false;

void TextWindowClear(TextWindow& window) {
  window.LineCount = 0;
  window.LinePos = 1;
}

void TextWindowAppend(TextWindow& window, std::string_view text) {
  // The line array has a fixed size: further lines are ignored.
  if (window.LineCount < 0) window.LineCount = 0;
  if (window.LineCount >= kTextWindowMaxLines) return;
  auto& slot = window.Lines[static_cast<std::size_t>(window.LineCount)];
  // A slot kept from before a TextWindowClear is reused instead of leaked.
  if (!slot) slot = std::make_unique<std::string>();
  slot->assign(text.substr(0, kTextWindowLineLen));
  ++window.LineCount;
}

void TextWindowFree(TextWindow& window) {
  for (int i = kTextWindowMaxLines - 1; i >= 0; --i) window.Lines[static_cast<std::size_t>(i)].reset();
  window.LineCount = 0;
}

std::string& TextWindowLine(TextWindow& window, int i) {
  // A line number outside the array reaches a scratch string, never memory
  // out of bounds.
  static std::string scratch;
  if (i < 1 || i > kTextWindowMaxLines) {
    scratch.clear();
    return scratch;
  }
  auto& slot = window.Lines[static_cast<std::size_t>(i - 1)];
  if (!slot) slot = std::make_unique<std::string>();
  return *slot;
}

const std::string& TextWindowLine(const TextWindow& window, int i) {
  static const std::string kNone;
  if (i < 1 || i > kTextWindowMaxLines) return kNone;
  const auto& slot = window.Lines[static_cast<std::size_t>(i - 1)];
  return slot ? *slot : kNone;
}

}  // namespace yrk
