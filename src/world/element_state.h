#pragma once
// What the element behaviours keep from one turn to the next, owned by the
// elements: the player's last direction and turn mark, the one-time hints and
// the armed inspector touch.
#include <array>
#include <cstdint>

namespace yrk {

// The eleven one-time hints (board/hints.h shows them).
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

struct ElementState {
  // The last step or aim: the direction of a shot fired with the fire key alone.
  std::int16_t PlayerDirX = 0;
  std::int16_t PlayerDirY = 0;
  // Set during stat 0's turn when the world may advance this tick.
  bool TurnTaken = false;
  // true = the hint has not been shown yet.
  std::array<bool, kHintCount> HintFlags{true, true, true, true, true, true, true, true, true, true, true};
  // Armed by the debug prompt's INSPECT: the next object touched is inspected
  // instead of receiving TOUCH, and the mode switches itself off.
  bool ObjectInspectArmed = false;

  void Reset() { *this = ElementState{}; }
};
extern ElementState Elements;

}  // namespace yrk
