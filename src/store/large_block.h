#pragma once
// Memory for the large blocks of the engine (the extended pool, a
// world file's bytes). A block above 2 MiB is taken from the system in whole
// pages, and beyond its first 2 MiB the system is asked for huge pages, so
// filling megabytes takes a few page faults instead of thousands; a smaller
// block comes from the heap, whose memory a program reuses warm.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace yrk {

struct LargeBlockRelease {
  std::size_t Size = 0;
  bool Mapped = false;
  void operator()(std::uint8_t* block) const;
};
using LargeBlock = std::unique_ptr<std::uint8_t[], LargeBlockRelease>;

// size bytes (their content undefined), or null when the system has no room.
LargeBlock AllocateLargeBlock(std::size_t size);

}  // namespace yrk
