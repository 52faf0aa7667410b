#include <algorithm>
#include <limits>
#include <optional>

#include "input/input.h"
#include "platform/platform.h"
#include "video/video.h"

namespace yrk {

ControlState Controls;

namespace {

// Between polls that got nothing: under one timer tick.
constexpr std::uint64_t kIdleWaitUs = 10000;

// Waits (never spinning) for the code that follows a prefix code.
std::optional<KeyPress> ReadFollowingKey(Platform& platform) {
  for (;;) {
    if (auto key = platform.PollKey()) return key;
    if (platform.CloseRequested()) return std::nullopt;
    WaitBetweenPolls();
  }
}


bool DirectionOfKey(std::uint8_t code, std::int16_t& dx, std::int16_t& dy) {
  switch (code) {
    case kCodeUp: case '8': dy = -1; return true;
    case kCodeLeft: case '4': dx = -1; return true;
    case kCodeRight: case '6': dx = 1; return true;
    case kCodeDown: case '2': dy = 1; return true;
    default: return false;
  }
}

void PollStick() {
  auto& c = Controls;
  std::int16_t x = 0, y = 0;
  ReadStick(x, y);
  const int dx = x - c.StickCentreX;
  const int dy = y - c.StickCentreY;
  if (std::abs(dx) > std::abs(dy)) {
    if (dx < c.StickLeftX / 2) c.Input.MoveDX = -1;
    else if (dx > c.StickRightX / 2) c.Input.MoveDX = 1;
  } else {
    if (dy < c.StickUpY / 2) c.Input.MoveDY = -1;
    else if (dy > c.StickDownY / 2) c.Input.MoveDY = 1;
  }
  if (c.Input.MoveDX != 0 || c.Input.MoveDY != 0) c.JoystickStepped = true;
  if (StickButtonDown()) {
    if (!c.FireLatch) c.Input.ShiftFire = true;
  } else {
    c.FireLatch = false;
  }
}

// A faithful copy adds into 16-bit accumulators that wrap when the mouse is
// not the controller; they saturate here instead.
std::int16_t AddSaturated(std::int16_t a, int b) {
  const int sum = a + b;
  return static_cast<std::int16_t>(std::clamp<int>(sum, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

void MouseStep() {
  auto& c = Controls;
  const int ax = std::abs(c.MouseAccX), ay = std::abs(c.MouseAccY);
  if (ax > ay) {
    if (ax > c.MouseThresholdX) {
      c.Input.MoveDX = c.MouseAccX > 0 ? 1 : -1;
      c.MouseAccX = 0;
    }
  } else if (ay > ax) {
    if (ay > c.MouseThresholdY) {
      c.Input.MoveDY = c.MouseAccY > 0 ? 1 : -1;
      c.MouseAccY = 0;
    }
  }
}

void PollPointer() {
  auto& c = Controls;
  const PointerReading p = CurrentPlatform().ReadPointer();
  const int cx = p.Present ? p.DxMickeys : 0;
  const int cy = p.Present ? p.DyMickeys : 0;
  const std::uint8_t buttons = p.Present ? p.Buttons : 0;
  if (cx != 0 || cy != 0) {
    c.MouseAccX = AddSaturated(c.MouseAccX, cx);
    c.MouseAccY = AddSaturated(c.MouseAccY, cy);
  }
  // Without motion (no mouse, most polls) the position is only kept in range.
  c.Input.PointerColumn =
      static_cast<std::int8_t>(std::clamp(c.Input.PointerColumn + (cx != 0 ? cx / 16 : 0), 1, 60));
  c.Input.PointerRow =
      static_cast<std::int8_t>(std::clamp(c.Input.PointerRow + (cy != 0 ? cy / 16 : 0), 1, 25));
  if (!c.UseMouse) return;
  MouseStep();
  if (buttons & 0x01) {
    if (!c.FireLatch) c.Input.ShiftFire = true;
  } else {
    c.FireLatch = false;
  }
  if (buttons & 0x06) {
    if (c.Input.MoveDX != 0 || c.Input.MoveDY != 0) {
      c.MouseHeldDX = c.Input.MoveDX;
      c.MouseHeldDY = c.Input.MoveDY;
    } else {
      c.Input.MoveDX = c.MouseHeldDX;
      c.Input.MoveDY = c.MouseHeldDY;
    }
  } else {
    c.MouseHeldDX = c.MouseHeldDY = 0;
  }
}

// The keys from the first one taken on, until the buffer is empty.
[[gnu::noinline]] void DrainKeysFrom(Platform& platform, std::optional<KeyPress> key) {
  for (; key; key = platform.PollKey()) {
    std::uint16_t code = key->Code;
    std::uint8_t shift = key->Shift;
    if (code <= 2) {
      const auto next = ReadFollowingKey(platform);
      if (!next) return;
      code = static_cast<std::uint16_t>((next->Code | 0x80) & 0xFF);
      shift = next->Shift;
    }
    if (code > 255) continue;  // not a key code of the engine
    if (Controls.TypeAhead.size() >= kTypeAheadCapacity) continue;  // lost, as documented
    Controls.TypeAhead.push_back(static_cast<char>(code));
    Controls.TypeAheadShift.push_back(static_cast<char>(shift));
  }
}

}  // namespace

// Most polls find no key: that case alone stays here, with nothing to save.
void DrainKeyboard() {
  Platform& platform = CurrentPlatform();
  if (auto key = platform.PollKey()) DrainKeysFrom(platform, key);
}

void ControlsStartup() {
  auto& c = Controls;
  c.Input.MoveDX = c.Input.MoveDY = 0;
  c.Input.ShiftFire = false;
  c.FireLatch = false;
  c.MouseAccX = c.MouseAccY = 0;
  c.MouseThresholdX = c.MouseThresholdY = 60;
  c.MouseHeldDX = c.MouseHeldDY = 0;
  c.TypeAhead.clear();
  c.TypeAheadShift.clear();
}

TurnInput PollControls() {
  ScreenPresent();
  auto& c = Controls;
  c.Input.MoveDX = c.Input.MoveDY = 0;
  c.Input.ShiftFire = false;
  c.JoystickStepped = false;
  DrainKeyboard();
  std::uint8_t key_shift = 0;
  if (c.TypeAhead.empty()) {
    c.Input.KeyCode = 0;
  } else {
    c.Input.KeyCode = static_cast<std::uint8_t>(c.TypeAhead.front());
    key_shift = static_cast<std::uint8_t>(c.TypeAheadShift.front());
    c.TypeAhead.erase(0, 1);
    c.TypeAheadShift.erase(0, 1);
  }
  if (DirectionOfKey(c.Input.KeyCode, c.Input.MoveDX, c.Input.MoveDY)) {
    ReadShiftKeys();
    // A key taken from the buffer may have been typed with shift held.
    c.Input.ShiftFire = ShiftKeys.anyShift || (key_shift & (kShiftLeft | kShiftRight)) != 0;
    return c.Input;
  }
  if (c.UseJoystick) {
    PollStick();
  } else {
    PollPointer();
  }
  return c.Input;
}

void WaitForKeyCode() {
  Platform& platform = CurrentPlatform();
  for (;;) {
    PollControls();
    if (Controls.Input.KeyCode != 0) return;
    // Closing mid-prompt: an Esc ends every prompt instead of waiting forever.
    if (platform.CloseRequested()) {
      Controls.Input.KeyCode = kKeyEscape;
      return;
    }
    WaitBetweenPolls();
  }
}

void WaitBetweenPolls() {
  Platform& platform = CurrentPlatform();
  platform.WaitUntil(platform.NowUs() + kIdleWaitUs);
}

}  // namespace yrk
