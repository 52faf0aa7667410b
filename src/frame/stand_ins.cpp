#include "frame/stand_ins.h"

#include <optional>

#include "frame/frame_state.h"
#include "frame/startup_options.h"
#include "platform/platform.h"
#include "video/video.h"
#include "world/model.h"

namespace yrk {
namespace {

// Element numbers the stand-in drawing knows.
constexpr std::uint8_t kElementEmpty = 0;
constexpr std::uint8_t kElementPlayer = 4;
constexpr std::uint8_t kElementNormal = 22;

// A private drawing of the live board until the element table draws it.
void DrawBoardStandIn() {
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) {
      const Tile tile = TheWorld.Board.Tiles[x][y];
      char glyph = '?';
      std::uint8_t attr = tile.Colour;
      if (tile.Element == kElementEmpty) {
        glyph = ' ';
        attr = 0x0F;
      } else if (tile.Element == kElementNormal) {
        glyph = static_cast<char>(0xB2);
      } else if (tile.Element == kElementPlayer) {
        glyph = static_cast<char>(0x02);
        attr = 0x1F;
      }
      ScreenWrite(static_cast<std::uint8_t>(x - 1), static_cast<std::uint8_t>(y - 1), attr,
                  std::string_view(&glyph, 1));
    }
  }
}

}  // namespace

// TODO(title loop): replace the body with TitleLoop() (world/play_state.h).
// Until then: the empty world, drawn privately, until Esc or the run's end.
void RunTitleLoop() {
  DrawBoardStandIn();
  Platform& platform = CurrentPlatform();
  while (!QuitRequested) {
    ScreenPresent();
    if (platform.CloseRequested()) return;
    const std::optional<KeyPress> key = platform.PollKey();
    if (key && key->Code == kKeyEscape) {
      QuitRequested = true;
      break;
    }
    if (!key) platform.WaitUntil(platform.NowUs() + kTickUs);
  }
  ScreenPresent();
}

}  // namespace yrk
