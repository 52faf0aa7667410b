#pragma once
// The eleven one-time hints: each is shown only while its flag is still set,
// and reaching the point where it would be shown clears the flag.
#include <array>
#include <string_view>

namespace yrk {

enum class Hint : int {
  kAmmoPickup = 0,
  kOutOfAmmo = 1,
  kNoShooting = 2,
  kTorchPickup = 3,
  kOutOfTorches = 4,
  kRoomNotDark = 5,
  kDarkRoom = 6,
  kForest = 7,
  kFakeWall = 8,
  kGem = 9,
  kEnergizer = 10,
};
constexpr int kHintCount = 11;

// The flags (true = not shown yet) are Elements.HintFlags (elements/element_state.h).

// Re-arms every hint and switches off the INSPECT touch mode and noclip;
// run by NewWorld.
void ResetHintFlags();

// True when the hint is still pending; clears its flag either way.
bool TakeHint(Hint hint);
// FlashMessage (duration, text) when the hint is still pending; clears it.
void FlashHint(Hint hint, int duration, std::string_view text);

}  // namespace yrk
