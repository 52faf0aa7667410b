/*
 * Turns SDL's key, modifier and joystick axis values into the key codes, shift bits and counts the
 * engine reads. The functions keep no state, so a result depends on the arguments alone.
 */
#include "platform/window/window_keys.h"

namespace yrk {

std::optional<std::uint16_t> SpecialKeyCode(SDL_Keycode key, Uint16 mods) {
  const bool keypad_digits = (mods & KMOD_NUM) != 0;
  switch (key) {
    case SDLK_UP: return kKeyUp;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_PAGEUP: return kKeyPageUp;
    case SDLK_PAGEDOWN: return kKeyPageDown;
    case SDLK_HOME: return kKeyHome;
    case SDLK_END: return kKeyEnd;
    case SDLK_INSERT: return kKeyInsert;
    case SDLK_DELETE: return kKeyDelete;
    case SDLK_RETURN: case SDLK_KP_ENTER: return kKeyEnter;
    case SDLK_ESCAPE: return kKeyEscape;
    case SDLK_BACKSPACE: return kKeyBackspace;
    case SDLK_TAB: return kKeyTab;
    default: break;
  }
  // The keypad moves with Num Lock off; with it on, its digits come as text.
  if (!keypad_digits) {
    switch (key) {
      case SDLK_KP_8: return kKeyUp;
      case SDLK_KP_2: return kKeyDown;
      case SDLK_KP_4: return kKeyLeft;
      case SDLK_KP_6: return kKeyRight;
      case SDLK_KP_9: return kKeyPageUp;
      case SDLK_KP_3: return kKeyPageDown;
      case SDLK_KP_7: return kKeyHome;
      case SDLK_KP_1: return kKeyEnd;
      case SDLK_KP_0: return kKeyInsert;
      case SDLK_KP_PERIOD: return kKeyDelete;
      default: break;
    }
  }
  // The offset counts from F1, so F3 becomes kKeyF1 + 2; this needs the engine's function key
  // codes to run without gaps. F11 and F12 fall through to no code.
  if (key >= SDLK_F1 && key <= SDLK_F10) return static_cast<std::uint16_t>(kKeyF1 + (key - SDLK_F1));
  // Ctrl+letter types the control code, as on the PC; text input sends none.
  if ((mods & KMOD_CTRL) != 0 && (mods & KMOD_ALT) == 0 && key >= SDLK_a && key <= SDLK_z) {
    // Ctrl+A gives 1, Ctrl+C gives 3 and Ctrl+Z gives 26.
    return static_cast<std::uint16_t>(key - SDLK_a + 1);
  }
  return std::nullopt;
}

std::uint8_t ShiftBitsOf(Uint16 mods) {
  std::uint8_t bits = 0;
  if ((mods & KMOD_RSHIFT) != 0) bits |= kShiftRight;
  if ((mods & KMOD_LSHIFT) != 0) bits |= kShiftLeft;
  if ((mods & KMOD_CTRL) != 0) bits |= kShiftCtrl;
  if ((mods & KMOD_ALT) != 0) bits |= kShiftAlt;
  return bits;
}

// Moves the axis up to 0..65535, then scales it with truncation: -32768 gives 0, 0 gives 6553600 /
// 65535 = 100, and 32767 gives 200.
int StickCountOf(Sint16 axis) { return (static_cast<int>(axis) + 32768) * 200 / 65535; }

}  // namespace yrk
