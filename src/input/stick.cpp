/*
 * Reads the joystick through the platform and calibrates it with console prompts. Calibration
 * stores three raw readings in Controls, the centre and two opposite corners, then turns the
 * corners into offsets from the centre. UseJoystick stays off unless those offsets pass a check.
 */
#include <algorithm>

#include "input/input.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "video/console.h"
#include "video/video.h"

namespace yrk {

namespace {

std::int16_t ToInt16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

// Drains the keyboard; true when Esc was read or the program is to end.
bool EscapeRead() {
  Platform& platform = CurrentPlatform();
  if (platform.CloseRequested()) return true;
  bool escape = false;
  while (auto key = platform.PollKey()) escape = escape || key->Code == kKeyEscape;
  return escape;
}

// One calibration step; false when aborted with Esc.
bool CalibrationStep(const char* prompt, std::int16_t& x, std::int16_t& y) {
  ConsoleWrite(prompt);
  ScreenPresent();
  // x and y are renewed on each pass, so they hold the reading taken just before the button was
  // seen down.
  for (;;) {
    ReadStick(x, y);
    if (EscapeRead()) return false;
    if (StickButtonDown()) break;
    WaitBetweenPolls();
  }
  DelayMs(25);
  // Waits for the release; otherwise one long press would answer the next prompt as well.
  while (StickButtonDown()) {
    if (EscapeRead()) return false;
    WaitBetweenPolls();
  }
  DelayMs(25);
  ConsoleWriteLine("");
  ConsoleWriteLine("");
  return true;
}

bool CalibrationRound() {
  auto& c = Controls;
  c.UseJoystick = false;
  ConsoleWriteLine("");
  ConsoleWrite("  Joystick calibration:  Press ESCAPE to abort.");
  ConsoleWriteLine("");
  ConsoleWriteLine("");
  if (!CalibrationStep("  Center joystick and press button: ", c.StickCentreX, c.StickCentreY) ||
      !CalibrationStep("  Move joystick to UPPER LEFT corner and press button: ", c.StickLeftX,
                       c.StickUpY) ||
      !CalibrationStep("  Move joystick to LOWER RIGHT corner and press button: ", c.StickRightX,
                       c.StickDownY)) {
    return true;  // aborted: no retry question
  }
  // With a centre of 500, a left corner at 100 becomes -400 and a right one at 900 becomes 400.
  c.StickLeftX = ToInt16(c.StickLeftX - c.StickCentreX);
  c.StickRightX = ToInt16(c.StickRightX - c.StickCentreX);
  c.StickUpY = ToInt16(c.StickUpY - c.StickCentreY);
  c.StickDownY = ToInt16(c.StickDownY - c.StickCentreY);
  // PollStick steps once the stick passes half an offset. A right or lower offset of at least 2
  // keeps that half at 1 or more, so a centred stick does not step.
  if (c.StickLeftX <= 0 && c.StickRightX >= 2 && c.StickUpY <= 0 && c.StickDownY >= 2) {
    c.UseJoystick = true;
    return true;
  }
  ConsoleWrite("  Calibration failed - try again (y/N)? ");
  const auto key = ConsoleReadKey();
  ConsoleWriteLine("");
  // An answer other than Y, or no key at all, returns true and ends the retries with the joystick
  // off.
  return !(key && (key->Code == 'Y' || key->Code == 'y'));
}

}  // namespace

// A faithful copy counts game-port loop iterations, bounded by 3 timer ticks;
// the platform hands over a finished reading, so nothing waits here.
void ReadStick(std::int16_t& x, std::int16_t& y) {
  const StickReading r = CurrentPlatform().ReadStick();
  if (!r.Present) {
    x = y = -1;
    return;
  }
  x = ToInt16(r.X);
  y = ToInt16(r.Y);
}

bool StickButtonDown() {
  const StickReading r = CurrentPlatform().ReadStick();
  return r.Present && (r.Button1 || r.Button2);
}

bool StickPresent() {
  std::int16_t x = 0, y = 0;
  ReadStick(x, y);
  return x > 0 && y > 0;
}

void CalibrateStick() {
  while (!CalibrationRound()) {
  }
}

}  // namespace yrk
