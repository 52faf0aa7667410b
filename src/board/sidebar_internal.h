#pragma once
// Shared by the sidebar's files: its one screen write, clipped.
#include <cstdint>
#include <string_view>

namespace yrk::sidebar_detail {

// Writes text at column x of row y; a place off the screen writes nothing.
void Write(int x, int y, std::uint8_t attribute, std::string_view text);

}  // namespace yrk::sidebar_detail
