/*
 * Waits for the next key typed and returns it with its shift state, presenting the screen and
 * running the caller's idle work between polls.
 */
#include "editor/editor_keys.h"

#include "input/input.h"
#include "platform/platform.h"
#include "video/video.h"

namespace yrk {

EditorKey ReadEditorKey(void (*idle)()) {
  for (;;) {
    DrainKeyboard();
    if (!Controls.TypeAhead.empty()) {
      EditorKey key;
      key.Code = static_cast<std::uint8_t>(Controls.TypeAhead.front());
      const auto shift = static_cast<std::uint8_t>(Controls.TypeAheadShift.front());
      // Both queues are cut in step, one shift byte for each key.
      Controls.TypeAhead.erase(0, 1);
      Controls.TypeAheadShift.erase(0, 1);
      key.Shift = (shift & (kShiftLeft | kShiftRight)) != 0;
      return key;
    }
    // Reached only with the queue empty, so keys typed earlier come first.
    if (CurrentPlatform().CloseRequested()) return EditorKey{kKeyEscape, false, true};
    if (idle != nullptr) idle();
    ScreenPresent();
    WaitBetweenPolls();
  }
}

}  // namespace yrk
