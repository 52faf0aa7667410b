#pragma once
// A base for the scripted test platforms: no clock of day, no shift keys,
// stick or pointer, no key repeat, a silent speaker and no tick.
#include <cstdint>
#include <functional>

#include "platform/platform.h"

namespace yrk::testing {

class QuietPlatform : public Platform {
 public:
  TimeOfDay WallClock() override { return {}; }
  std::uint8_t ShiftState() override { return 0; }
  StickReading ReadStick() override { return {}; }
  PointerReading ReadPointer() override { return {}; }
  void SetKeyRepeat(int, int) override {}
  void Speaker(std::uint32_t, std::uint64_t) override {}
  void SetTickHandler(std::function<void()>) override {}
};

}  // namespace yrk::testing
