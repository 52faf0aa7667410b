/*
 * Hands out one-time hints: each flag stays true until its hint is first taken, and a reset arms
 * them all again.
 */
#include "elements/hints.h"

#include "elements/object.h"
#include "world/play_state.h"
#include "world/sidebar.h"

namespace yrk {

// An entry without an initialiser would start false, so a new hint needs another true here.
std::array<bool, kHintCount> HintFlags{true, true, true, true, true, true,
                                       true, true, true, true, true};

void ResetHintFlags() {
  HintFlags.fill(true);
  NoClip = false;
  ObjectInspectArmed = false;
}

// Reads the flag before clearing it, so only the first call after a reset returns true.
bool TakeHint(Hint hint) {
  bool& flag = HintFlags[static_cast<std::size_t>(hint)];
  const bool pending = flag;
  flag = false;
  return pending;
}

void FlashHint(Hint hint, int duration, std::string_view text) {
  if (TakeHint(hint)) FlashMessage(duration, text);
}

}  // namespace yrk
