#pragma once
// Shared between the text window's drawing and its interaction loop.
#include <string_view>

namespace yrk::text_window_detail {

// Blanks the title row and shows text centred on it.
void DrawTitleRow(std::string_view text);

}  // namespace yrk::text_window_detail
