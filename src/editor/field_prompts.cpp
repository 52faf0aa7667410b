/*
 * Asks for single values with labels in the sidebar's rows 3 to 5: a number, a slider position, a
 * direction or a line of text. Each prompt blanks those rows when it is done and does not restore
 * what stood there before. The typed entries learn of Esc from the shared Controls.Input.KeyCode,
 * so it must be read after LineEdit and before another key is taken.
 */
#include "editor/field_prompts.h"

#include <charconv>

#include "board/sidebar.h"
#include "editor/editor_keys.h"
#include "input/input.h"
#include "platform/platform.h"
#include "video/video.h"

namespace yrk {
namespace {

std::uint8_t Text1() { return SidebarColour(ThemeText1(), ThemeSidebarBg()); }
std::uint8_t Text2() { return SidebarColour(ThemeText2(), ThemeSidebarBg()); }

void Title(std::string_view label, std::string_view hint) {
  for (int y = 3; y <= 5; ++y) SidebarBlankRow(y);
  ScreenWrite(61, 3, Text1(), label.substr(0, 19));
  ScreenWrite(61, 4, Text2(), hint.substr(0, 19));
}

std::optional<std::string> Entry(std::string_view label, std::string_view hint, std::string_view current,
                                 int width, std::uint8_t mode) {
  Title(label, hint);
  PString<kLineEditCapacity> text = current;
  LineEdit(63, 5, SidebarColour(ThemeSidebarBg(), ThemeSidebarBg()), SidebarColour(ThemeText1(), 0), width,
           mode, text);
  for (int y = 3; y <= 5; ++y) SidebarBlankRow(y);
  // Esc drops whatever was typed; a text emptied and then entered is returned as an empty string.
  if (Controls.Input.KeyCode == kKeyEscape) return std::nullopt;
  return text.Str();
}

}  // namespace

std::optional<int> AskNumber(std::string_view label, int current, int min, int max, std::string& notice) {
  const std::string bounds = std::to_string(min) + ".." + std::to_string(max);
  // A field that may be negative takes the minus sign too; the parse refuses
  // anything that is not a number.
  const std::uint8_t mode = min < 0 ? kLineEditAny : kLineEditDigits;
  // Six characters are enough for a number as long as -32768.
  const auto text = Entry(label, bounds, std::to_string(current), 6, mode);
  if (!text) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The whole text must be the number: 12x stops the parse before the end and is refused, as are
  // an empty text and a number too large for int.
  if (text->empty() || error != std::errc() || end != text->data() + text->size() || value < min ||
      value > max) {
    // The sidebar shows 19 characters: wide bounds get the shorter word.
    notice = (bounds.size() <= 10 ? "Refused: " : "Only ") + bounds;
    return std::nullopt;
  }
  return value;
}

int AskSlider(std::string_view label, int current) {
  Title(label, "");
  // Clamped before the narrowing cast, which would turn -1 into 255 and 300 into 44.
  auto value = static_cast<std::uint8_t>(std::clamp(current, 0, 8));
  SidebarSlider(true, 63, 3, std::string(label.substr(0, 15)) + ";08", value);
  for (int y = 3; y <= 5; ++y) SidebarBlankRow(y);
  return value;
}

std::optional<int> AskDirection(std::string_view label) {
  Title(label, "Arrow, Space: none");
  // 0 is an answer, no direction, while an empty result means some other key was pressed; callers
  // must test for a value and not for nonzero.
  std::optional<int> result;
  const EditorKey key = ReadEditorKey(nullptr);
  switch (key.Code) {
    case kKeyUp:
      result = 1;
      break;
    case kKeyDown:
      result = 2;
      break;
    case kKeyLeft:
      result = 3;
      break;
    case kKeyRight:
      result = 4;
      break;
    case ' ':
      result = 0;
      break;
    default:
      break;
  }
  for (int y = 3; y <= 5; ++y) SidebarBlankRow(y);
  return result;
}

std::optional<std::string> AskLine(std::string_view label, std::string_view current, int capacity) {
  // The entry runs over the board's bottom row when the text is longer than
  // the sidebar is wide.
  Title(label, "Enter: done");
  PString<kLineEditCapacity> text = current;
  // The smaller of the caller's capacity and the edit buffer's own is the width, so the entry is
  // not wider than its PString.
  const int width = std::min<int>(capacity, static_cast<int>(kLineEditCapacity));
  LineEdit(1, 24, 0x1F, 0x1F, width, kLineEditAny, text);
  for (int y = 3; y <= 5; ++y) SidebarBlankRow(y);
  if (Controls.Input.KeyCode == kKeyEscape) return std::nullopt;
  return text.Str();
}

}  // namespace yrk
