#pragma once
// A bounded cursor over stored bytes: every read of a world file or board
// takes its bytes through Take, which refuses to run past the end.
#include <cstddef>
#include <cstdint>

namespace yrk {

struct ByteCursor {
  const std::uint8_t* Bytes;
  std::size_t Len;
  std::size_t Pos = 0;
  // The next n bytes, or null (and nothing taken) when fewer remain.
  const std::uint8_t* Take(std::size_t n) {
    if (n > Len - Pos) return nullptr;
    const std::uint8_t* at = Bytes + Pos;
    Pos += n;
    return at;
  }
};

}  // namespace yrk
