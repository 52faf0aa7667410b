// The sidebar's calls into drawing, input and sound. Input is reached through
// a small local form until its module exists: keys come from the platform's
// keyboard buffer.
#include "platform/platform.h"
#include "sound/sound.h"
#include "video/video.h"
#include "world/draw.h"
#include "world/sidebar_internal.h"

namespace yrk::sidebar_links {

namespace {

constexpr std::uint64_t kIdleWaitUs = 10000;

// Extended keys arrive as scan code + 128; plain codes above 255 do not exist.
std::uint8_t Narrow(std::uint16_t code) { return code > 255 ? 0 : static_cast<std::uint8_t>(code); }

}  // namespace

Controls Poll() {
  Controls controls;
  const std::optional<KeyPress> key = CurrentPlatform().PollKey();
  if (key) {
    controls.KeyCode = Narrow(key->Code);
    if (key->Code == kKeyLeft || key->Code == '4') controls.MoveDX = -1;
    if (key->Code == kKeyRight || key->Code == '6') controls.MoveDX = 1;
    const bool shift = (key->Shift & (kShiftLeft | kShiftRight)) != 0;
    controls.ShiftFire = controls.MoveDX != 0 && shift;
  }
  return controls;
}

std::uint8_t WaitKey() {
  for (;;) {
    const Controls controls = Poll();
    if (controls.KeyCode != 0) return controls.KeyCode;
    if (CloseRequested()) return kKeyEscape;
    IdleWait();
  }
}

void IdleWait() {
  ScreenPresent();
  Platform& platform = CurrentPlatform();
  platform.WaitUntil(platform.NowUs() + kIdleWaitUs);
}

void DelayMs(int delay_ms) {
  if (delay_ms > 0) yrk::DelayMs(static_cast<std::uint16_t>(delay_ms));
}

bool CloseRequested() { return CurrentPlatform().CloseRequested(); }

void RedrawBoardRow(int y) { DrawBoardRow(static_cast<std::int16_t>(y)); }

bool SoundEnabled() { return SoundQueue.SoundOn.load(); }

}  // namespace yrk::sidebar_links
