/*
 * Maps one curses reading to at most one engine key. Key codes and characters share the same
 * number range, so TerminalKeyOf first splits them by is_key_code and leaves the codes to
 * KeyCodeOf.
 */
#include "platform/terminal/terminal_keys.h"

#include <curses.h>

#include "platform/cp437.h"

namespace yrk {
namespace {

std::optional<KeyPress> KeyCodeOf(std::uint32_t value) {
  // Terminals cannot report the shift keys themselves; the shifted arrows
  // arrive as keys of their own and carry the left shift bit.
  switch (value) {
    case KEY_UP: return KeyPress{kKeyUp, 0};
    case KEY_DOWN: return KeyPress{kKeyDown, 0};
    case KEY_LEFT: return KeyPress{kKeyLeft, 0};
    case KEY_RIGHT: return KeyPress{kKeyRight, 0};
    // Curses has no names for shifted up and down; they arrive as its scroll-backward and
    // scroll-forward keys.
    case KEY_SR: return KeyPress{kKeyUp, kShiftLeft};
    case KEY_SF: return KeyPress{kKeyDown, kShiftLeft};
    case KEY_SLEFT: return KeyPress{kKeyLeft, kShiftLeft};
    case KEY_SRIGHT: return KeyPress{kKeyRight, kShiftLeft};
    case KEY_HOME: return KeyPress{kKeyHome, 0};
    case KEY_END: return KeyPress{kKeyEnd, 0};
    case KEY_PPAGE: return KeyPress{kKeyPageUp, 0};
    case KEY_NPAGE: return KeyPress{kKeyPageDown, 0};
    case KEY_IC: return KeyPress{kKeyInsert, 0};
    case KEY_DC: return KeyPress{kKeyDelete, 0};
    case KEY_BACKSPACE: return KeyPress{kKeyBackspace, 0};
    case KEY_ENTER: return KeyPress{kKeyEnter, 0};
    case KEY_BTAB: return KeyPress{kKeyTab, kShiftLeft};
    default: break;
  }
  // Function key codes are consecutive, so KEY_F(3) gives kKeyF1 + 2; F11 and above give no key.
  if (value >= static_cast<std::uint32_t>(KEY_F(1)) && value <= static_cast<std::uint32_t>(KEY_F(10))) {
    return KeyPress{static_cast<std::uint16_t>(kKeyF1 + (value - KEY_F(1))), 0};
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyPress> TerminalKeyOf(bool is_key_code, std::uint32_t value) {
  if (is_key_code) return KeyCodeOf(value);
  switch (value) {
    // Enter sends either one, depending on the terminal's newline translation.
    case '\n': case '\r': return KeyPress{kKeyEnter, 0};
    // Terminals differ in which of the two Backspace sends; Ctrl+H, also 8, therefore reads as
    // Backspace.
    case 127: case 8: return KeyPress{kKeyBackspace, 0};
    default: break;
  }
  if (value == 0) return std::nullopt;
  // Has to follow the switch, which has already taken 8, 10 and 13 out of this range.
  if (value < 32) return KeyPress{static_cast<std::uint16_t>(value), 0};  // Tab, Esc, Ctrl+letter
  // For example U+00E9 becomes code 130.
  const auto code = UnicodeToCp437(static_cast<char32_t>(value));
  if (!code) return std::nullopt;  // not in code page 437
  return KeyPress{*code, 0};
}

}  // namespace yrk
