// The text window's interaction loop: moving the current line, following
// links (to a label, to another help file, or back to the caller) and
// ending on Enter, Space, fire or Esc.
#include <algorithm>

#include "input/input.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "textwin/line_kinds.h"
#include "textwin/text_window.h"
#include "textwin/text_window_detail.h"

namespace yrk {
namespace {

constexpr int kPageLines = 14;
constexpr std::uint16_t kJoystickStepMs = 35;

bool IsLink(const TextWindow& window, int i) {
  return i >= 1 && i <= window.LineCount &&
         TextWindowLineKind(TextWindowLine(window, i)) == TextLineKind::kLink;
}

bool Accepting() {
  return Controls.Input.ShiftFire || Controls.Input.KeyCode == kKeyEnter || Controls.Input.KeyCode == ' ';
}

void ClearThisPoll() {
  Controls.Input.KeyCode = 0;
  Controls.Input.ShiftFire = false;
}

int FindLabel(const TextWindow& window, std::string_view target) {
  for (int i = 1; i <= window.LineCount; ++i) {
    if (TextWindowLabelMatches(TextWindowLine(window, i), target)) return i;
  }
  return 0;
}

struct SelectPass {
  int new_pos = 0;
  bool viewing_file = false;
  bool window_emptied = false;  // a -file link found no lines
};

// Follows the link on the current line after an accepting input.
void FollowLink(TextWindow& window, int flags, SelectPass& pass) {
  const std::string target = TextWindowLinkTarget(TextWindowLine(window, window.LinePos));
  if (!target.empty() && target[0] == '-') {
    TextWindowFree(window);
    TextWindowLoadFile(std::string_view(target).substr(1), window);
    if (window.LineCount == 0) {
      pass.window_emptied = true;
      return;
    }
    pass.viewing_file = true;
    pass.new_pos = window.LinePos;
    TextWindowDraw(window, true);
    ClearThisPoll();
  } else if ((flags & kTextWindowSelectMode) != 0) {
    window.Hyperlink = target;
  } else if (const int label = FindLabel(window, target); label != 0) {
    pass.new_pos = label;
    ClearThisPoll();
  }
}

void ShowNewLine(TextWindow& window, int flags, bool viewing_file) {
  TextWindowDraw(window, viewing_file);
  // Not offered without links: accepting a link does nothing there.
  if ((flags & kTextWindowNoLinks) != 0 || !IsLink(window, window.LinePos)) return;
  // Shown in place of the title while a link is current.
  text_window_detail::DrawTitleRow((flags & kTextWindowSelectMode) != 0
                                       ? "\xAEPress ENTER or SPACE to select\xAF"
                                       : "\xAEPress ENTER for more info\xAF");
}

}  // namespace

void TextWindowSelect(TextWindow& window, int flags) {
  Platform& platform = CurrentPlatform();
  TextWindowRejected = false;
  window.Hyperlink = "";
  SelectPass pass;
  pass.viewing_file = (flags & kTextWindowViewFile) != 0;
  TextWindowDraw(window, pass.viewing_file);
  for (;;) {
    PollControls();
    pass.new_pos = window.LinePos;
    if (Controls.Input.MoveDY != 0) {
      pass.new_pos = window.LinePos + Controls.Input.MoveDY;
    } else if (Accepting()) {
      Controls.FireLatch = true;
      if ((flags & kTextWindowNoLinks) == 0 && IsLink(window, window.LinePos)) {
        FollowLink(window, flags, pass);
        if (pass.window_emptied) break;
      }
    } else if (Controls.Input.KeyCode == kKeyPageUp) {
      pass.new_pos = window.LinePos - kPageLines;
    } else if (Controls.Input.KeyCode == kKeyPageDown) {
      pass.new_pos = window.LinePos + kPageLines;
    }
    // The bound was lineCount, which made an empty window's line 0; it stays 1.
    pass.new_pos = std::max(pass.new_pos, 1);
    pass.new_pos = std::min(pass.new_pos, std::max<int>(window.LineCount, 1));
    if (pass.new_pos != window.LinePos) {
      window.LinePos = static_cast<std::int16_t>(pass.new_pos);
      ShowNewLine(window, flags, pass.viewing_file);
    }
    if (Controls.JoystickStepped) DelayMs(kJoystickStepMs);
    // A close request (window closed, end of a key script) ends the loop as Esc.
    if (platform.CloseRequested()) Controls.Input.KeyCode = kKeyEscape;
    if (Controls.Input.KeyCode == kKeyEscape || Accepting()) break;
    // The loop used to poll without pause; an idle pass now sleeps.
    if (Controls.Input.KeyCode == 0 && Controls.Input.MoveDY == 0 && !Controls.JoystickStepped) {
      WaitBetweenPolls();
    }
  }
  if (Controls.Input.KeyCode == kKeyEscape) {
    Controls.Input.KeyCode = 0;
    TextWindowRejected = true;
  }
}

}  // namespace yrk
