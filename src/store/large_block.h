#pragma once
// Memory for the large blocks of the engine (the extended pool, a
// world file's bytes), taken from the system in whole pages. Beyond the first
// 2 MiB the system is asked for huge pages, so filling megabytes takes a few
// page faults instead of thousands; a small use stays on small pages.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace yrk {

struct LargeBlockRelease {
  std::size_t Size = 0;
  void operator()(std::uint8_t* block) const;
};
using LargeBlock = std::unique_ptr<std::uint8_t[], LargeBlockRelease>;

// size bytes (zeros where pages are mapped, else undefined), or null when
// the system has no room.
LargeBlock AllocateLargeBlock(std::size_t size);

}  // namespace yrk
