/*
 * Finds out which controllers are present and lets the player pick one at the console. The two
 * flags in Controls change meaning on the way: DetectControllers sets them to what is present,
 * then AskController reads them as the choices to offer and leaves at most one set. Key repeat is
 * set here too.
 */
#include <cctype>

#include "input/input.h"
#include "platform/platform.h"
#include "video/console.h"

namespace yrk {

ShiftKeysState ShiftKeys;

void ReadShiftKeys() {
  ShiftKeys.anyShift = (CurrentPlatform().ShiftState() & (kShiftRight | kShiftLeft)) != 0;
}

bool PointerPresent() {
  CurrentPlatform().ReadPointer();  // the driver reset: forget earlier motion
  return true;
}

void DetectControllers() {
  Controls.UseJoystick = StickPresent();
  Controls.UseMouse = PointerPresent();
}

bool AskController(bool skip_question) {
  auto& c = Controls;
  if (skip_question) {
    c.UseJoystick = c.UseMouse = false;
    return true;
  }
  const bool stick = c.UseJoystick, mouse = c.UseMouse;
  if (!stick && !mouse) return true;
  ConsoleWriteLine("");
  ConsoleWrite("  Game controller:  K)eyboard");
  if (stick) ConsoleWrite(",  J)oystick");
  if (mouse) ConsoleWrite(",  M)ouse");
  ConsoleWrite("?  ");
  int key = 0;
  for (;;) {
    const auto press = ConsoleReadKey();
    // No key means the program is to end: answered as Esc.
    key = press ? std::toupper(press->Code & 0xFF) : kKeyEscape;
    if (key == 'K' || (key == 'J' && stick) || (key == 'M' && mouse) || key == kKeyEscape) break;
  }
  ConsoleWriteLine("");
  c.UseJoystick = c.UseMouse = false;
  if (key == 'J') {
    c.UseJoystick = true;
    // Calibration clears UseJoystick and sets it again only on success, so J can still end with
    // the keyboard.
    CalibrateStick();
  } else if (key == 'M') {
    c.UseMouse = true;
  }
  ConsoleWriteLine("");
  return key != kKeyEscape;
}

void SetTypematic(std::int8_t level) {
  if (level < -2 || level > 1) return;
  // Level -2 gives code 3 and 1000 ms, level 1 gives code 0 and 250 ms.
  const int delay_code = 1 - level;
  // Rate code 6 of the keyboard is 17.1 characters a second.
  constexpr int kRateMs = 58;
  CurrentPlatform().SetKeyRepeat(250 * (delay_code + 1), kRateMs);
}

}  // namespace yrk
