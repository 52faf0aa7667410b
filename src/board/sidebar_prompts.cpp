// The modal sidebar prompts: the 9-step slider, the one-line entry, the
// yes/no question and the file-name entry. Each runs its own input loop and
// waits for input through the input module.
#include <algorithm>
#include <cctype>
#include <string>

#include "board/sidebar.h"
#include "board/sidebar_internal.h"
#include "input/input.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "video/video.h"

namespace yrk {

namespace {

using sidebar_detail::Write;

std::uint8_t Text1() { return SidebarColour(ThemeText1(), ThemeSidebarBg()); }
std::uint8_t Text2() { return SidebarColour(ThemeText2(), ThemeSidebarBg()); }

constexpr char kMarker = '\x1F';

// The scale's low label stands at x, so value 0 is marked at x + 1, value 4 under the colon's
// column at x + 5, and value 8 at x + 9.
void DrawSliderMarker(int x, int y, std::uint8_t value, bool blinking) {
  // Adding 8 to the background sets the attribute bit that makes text blink.
  const int bg = ThemeSidebarBg() + (blinking ? 8 : 0);
  Write(x + value + 1, y + 1, SidebarColour(ThemeText1(), bg), std::string(1, kMarker));
}

// One pass of the slider's loop; false once Enter, Esc or fire ends it.
bool SliderStep(int x, int y, std::uint8_t& value, bool& joystick_stepped) {
  // The flag comes from the previous pass: the pause slows a held joystick, which would otherwise
  // race along the scale.
  if (joystick_stepped) DelayMs(45);
  DrawSliderMarker(x, y, value, true);
  const TurnInput controls = PollControls();
  joystick_stepped = Controls.JoystickStepped;
  const std::uint8_t key = controls.KeyCode;
  // Digits pick a step directly, '1' giving 0 and '9' giving 8, whatever labels stand at the ends
  // of the scale.
  if (key >= '1' && key <= '9') {
    value = static_cast<std::uint8_t>(key - '1');
    // Removes the old marker; the next pass or the final draw in SidebarSlider puts the new one.
    SidebarBlankRow(y + 1);
  } else {
    const int moved = value + controls.MoveDX;
    // A move past either end is refused, not wrapped: from 8 a step right gives 9 and the value
    // stays 8.
    if (moved != value && moved >= 0 && moved <= 8) {
      value = static_cast<std::uint8_t>(moved);
      SidebarBlankRow(y + 1);
    }
  }
  // Tested after the value is updated, so a move made in the same pass counts. Esc does not undo
  // earlier changes.
  if (key == kKeyEnter || key == kKeyEscape || controls.ShiftFire) return false;
  if (CurrentPlatform().CloseRequested()) return false;
  // An idle pass shows the screen and waits; a pass with input goes straight round so that the
  // marker follows at once.
  if (key == 0 && controls.MoveDX == 0) {
    ScreenPresent();
    WaitBetweenPolls();
  }
  return true;
}

// The key is unsigned, as the character tests require. An unknown mode admits nothing.
bool AllowedInMode(std::uint8_t mode, std::uint8_t key) {
  switch (mode) {
    case kLineEditDigits: return std::isdigit(key) != 0;
    case kLineEditFileName: return std::isalnum(key) != 0 || key == '-';
    case kLineEditAny: return true;
    default: return false;
  }
}

void DrawLineEdit(int x, int y, std::uint8_t arrow_colour, std::uint8_t colour, int width,
                  std::string_view text) {
  Write(x, y, colour, std::string(static_cast<std::size_t>(width), ' '));
  // Row 0 has no row above it for the marker.
  if (y > 0) {
    // One cell wider than the field, because the marker stands after the text and a full field of
    // 8 puts it at x + 8.
    Write(x, y - 1, arrow_colour, std::string(static_cast<std::size_t>(width) + 1, ' '));
    // Dividing by 16 takes the background out of the attribute, so 0x1F gives 1 and the marker
    // matches its row.
    Write(x + static_cast<int>(text.size()), y - 1,
          SidebarColour(ThemeText1(), arrow_colour / 16), std::string(1, kMarker));
  }
  Write(x, y, colour, text);
}

}  // namespace

void SidebarSlider(bool editable, int x, int y, std::string_view label, std::uint8_t& value) {
  char low = '1';
  char high = '9';
  // "Game speed:;FS" has the semicolon third from the end, so F and S become the end labels and
  // "Game speed:" remains. Other labels keep 1 and 9.
  if (label.size() >= 3 && label[label.size() - 3] == ';') {
    low = label[label.size() - 2];
    high = label[label.size() - 1];
    label = label.substr(0, label.size() - 3);
  }
  // A value outside the scale would put the marker past it.
  value = std::min<std::uint8_t>(value, 8);
  SidebarBlankRow(y);
  Write(x, y, editable ? Text1() : Text2(), label);
  SidebarBlankRow(y + 1);
  SidebarBlankRow(y + 2);
  Write(x, y + 2, Text2(), std::string(1, low) + "....:...." + std::string(1, high));
  if (editable) {
    bool joystick_stepped = false;
    while (SliderStep(x, y, value, joystick_stepped)) {
    }
  }
  // Replaces the blinking marker left by the loop with a steady one; a slider that is not editable
  // gets its only marker here.
  DrawSliderMarker(x, y, value, false);
}

void LineEdit(int x, int y, std::uint8_t arrow_colour, std::uint8_t colour, int width,
              std::uint8_t mode, PString<kLineEditCapacity>& text) {
  // The edit works on a copy and the caller's text is written at the end; this second copy is what
  // Esc brings back.
  const PString<kLineEditCapacity> old_text = text;
  // Typing stops at the field width or the string's capacity, whichever is smaller.
  const std::size_t limit = static_cast<std::size_t>(
      std::clamp<int>(width, 0, static_cast<int>(kLineEditCapacity)));
  std::string edited = text.Str();
  bool first_key = true;
  std::uint8_t key = 0;
  do {
    DrawLineEdit(x, y, arrow_colour, colour, width, edited);
    WaitForKeyCode();
    key = Controls.Input.KeyCode;
    if (key >= 32 && key <= 127) {
      // The first key replaces the offered text even when that text fills the
      // field (tested after emptying it, so a full offer can still be retyped).
      if (first_key) edited.clear();
      // The first printable key has emptied the offer even if it is refused here: a letter typed
      // first in digits mode leaves an empty field.
      if (edited.size() < limit && AllowedInMode(mode, key)) {
        edited += static_cast<char>(mode == kLineEditFileName ? std::toupper(key) : key);
      }
    } else if ((key == kKeyLeft || key == kKeyBackspace) && !edited.empty()) {
      edited.pop_back();
    }
    // Any key ends the replacing state. After Backspace on an offered "TOWN", typing S gives
    // "TOWS".
    first_key = false;
  } while (key != kKeyEnter && key != kKeyEscape);
  text = edited;
  if (key == kKeyEscape) text = old_text;
}

bool SidebarAskYesNo(std::string_view question) {
  SidebarBlankRow(5);
  Write(63, 5, Text1(), question);
  Write(63 + static_cast<int>(question.size()), 5,
        SidebarColour(ThemeText2(), ThemeSidebarBg() + 8), "_");
  int key = 0;
  do {
    WaitForKeyCode();
    key = std::toupper(Controls.Input.KeyCode);
  } while (key != 'Y' && key != 'N' && key != kKeyEscape);
  SidebarBlankRow(5);
  // Row 5 may belong to a custom binding, which the prompt has wiped.
  SidebarDrawBindings();
  return key == 'Y';
}

void SidebarAskText(std::string_view title, std::string_view extension,
                    PString<kLineEditCapacity>& text, std::uint8_t mode) {
  // The title takes row 3, LineEdit's marker row 4 and the entry row 5.
  for (int y = 3; y <= 5; ++y) SidebarBlankRow(y);
  // A title too long to end at column 74 starts at column 0.
  Write(std::max(0, 75 - static_cast<int>(title.size())), 3, Text1(), title);
  const std::uint8_t field = SidebarColour(ThemeText1(), 0);
  // Eight blanks place the extension at column 71, just past the field. LineEdit redraws columns
  // 63 to 70 on this row, so the extension stays visible while typing.
  Write(63, 5, field, "        " + std::string(extension));
  LineEdit(63, 5, Text2(), field, 8, mode, text);
  for (int y = 3; y <= 5; ++y) SidebarBlankRow(y);
  SidebarDrawBindings();
}

}  // namespace yrk
