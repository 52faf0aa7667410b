// The sidebar's clipped screen write.
#include "board/sidebar_internal.h"
#include "video/video.h"

namespace yrk::sidebar_detail {

void Write(int x, int y, std::uint8_t attribute, std::string_view text) {
  if (x < 0 || y < 0 || y >= kScreenRows) return;
  ScreenWrite(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), attribute, text);
}

}  // namespace yrk::sidebar_detail
