#pragma once
// The eleven one-time hints: each is shown only while its flag is still set,
// and reaching the point where it would be shown clears the flag.
#include <string_view>

#include "world/element_state.h"

namespace yrk {

// The hints (Hint) and their flags (true = not shown yet, Elements.HintFlags)
// are in world/element_state.h.

// Re-arms every hint and switches off the INSPECT touch mode and noclip;
// run by NewWorld.
void ResetHintFlags();

// True when the hint is still pending; clears its flag either way.
bool TakeHint(Hint hint);
// FlashMessage (duration, text) when the hint is still pending; clears it.
void FlashHint(Hint hint, int duration, std::string_view text);

}  // namespace yrk
