#include "store/large_block.h"

#include <cstdint>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define YRK_LARGE_BLOCK_MAPPED 1
#endif

namespace yrk {

#ifdef YRK_LARGE_BLOCK_MAPPED

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t WholePages(std::size_t size) {
  constexpr std::size_t kPage = 4096;
  return (size + kPage - 1) / kPage * kPage;
}

}  // namespace

void LargeBlockRelease::operator()(std::uint8_t* block) const {
  if (block == nullptr) return;
  if (Mapped) {
    ::munmap(block, WholePages(Size));
  } else {
    delete[] block;
  }
}

LargeBlock AllocateLargeBlock(std::size_t size) {
  if (size == 0) return LargeBlock(nullptr, LargeBlockRelease{});
  if (size <= kHugePage) return LargeBlock(new (std::nothrow) std::uint8_t[size], LargeBlockRelease{size, false});
  const std::size_t length = WholePages(size);
  // Mapped with a huge page of slack, then trimmed, so the block starts on a
  // huge page boundary and every whole huge page inside it can be one.
  void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return LargeBlock(nullptr, LargeBlockRelease{});
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) ::munmap(mapped, aligned - start);
  const std::size_t tail = start + kHugePage - aligned;
  if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + length), tail);
  auto* block = reinterpret_cast<std::uint8_t*>(aligned);
  // Advice only: without huge pages the block works the same.
  ::madvise(block + kHugePage, length - kHugePage, MADV_HUGEPAGE);
  return LargeBlock(block, LargeBlockRelease{size, true});
}

#else  // no mapping of pages here: the heap

void LargeBlockRelease::operator()(std::uint8_t* block) const { delete[] block; }

LargeBlock AllocateLargeBlock(std::size_t size) {
  if (size == 0) return LargeBlock(nullptr, LargeBlockRelease{});
  return LargeBlock(new (std::nothrow) std::uint8_t[size], LargeBlockRelease{size, false});
}

#endif

}  // namespace yrk
