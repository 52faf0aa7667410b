/*
 * Tracks which hints are still pending, arming them all together and spending each when first
 * asked for.
 */
#include "board/hints.h"

#include "board/sidebar.h"
#include "world/play_state.h"

namespace yrk {

void ResetHintFlags() {
  Elements.HintFlags.fill(true);
  Play.NoClip = false;
  Elements.ObjectInspectArmed = false;
}

bool TakeHint(Hint hint) {
  bool& flag = Elements.HintFlags[static_cast<std::size_t>(hint)];
  // Saved before clearing, so a second call returns false.
  const bool pending = flag;
  flag = false;
  return pending;
}

void FlashHint(Hint hint, int duration, std::string_view text) {
  if (TakeHint(hint)) FlashMessage(duration, text);
}

}  // namespace yrk
