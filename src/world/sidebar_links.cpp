// The sidebar's calls into drawing, the platform's waits and sound.
#include "input/input.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "video/video.h"
#include "world/draw.h"
#include "world/sidebar_internal.h"

namespace yrk::sidebar_links {

void IdleWait() {
  // Presents before waiting, so that what was drawn since the last poll does not sit unseen
  // through the wait.
  ScreenPresent();
  WaitBetweenPolls();
}

void DelayMs(int delay_ms) {
  // The yrk:: is needed: a plain DelayMs would find this function first and call itself.
  if (delay_ms > 0) yrk::DelayMs(static_cast<std::uint16_t>(delay_ms));
}

bool CloseRequested() { return CurrentPlatform().CloseRequested(); }

void Write(int x, int y, std::uint8_t attribute, std::string_view text) {
  // Tested before the casts to a byte, which would turn -1 into 255.
  if (x < 0 || y < 0 || y >= kScreenRows) return;
  ScreenWrite(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), attribute, text);
}

void RedrawBoardRow(int y) { DrawBoardRow(static_cast<std::int16_t>(y)); }

bool SoundEnabled() { return SoundQueue.SoundOn.load(); }

}  // namespace yrk::sidebar_links
