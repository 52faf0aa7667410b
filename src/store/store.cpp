#include "store/store.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

#include "store/large_block.h"
#include "store/runtime_error.h"

namespace yrk {
namespace {

BlockStoreConfig config;

// Extended pool: one block addressed by 32-bit offsets, bump allocated at
// the end of the highest block. A free leaves a gap; the gaps are closed in
// one pass only when an allocation (or the scratch) needs the room. Used, the
// sum of the blocks' even lengths, is every figure the store reports, so a
// faithful copy, which slides the blocks down on every free, reports the
// same ones and sends every allocation to the same pool.
struct ExtendedPool {
  LargeBlock Memory;  // null = no driver
  std::uint32_t Total = 0;
  std::uint32_t Used = 0;
  BoardSlot* Head = nullptr;  // the slots from the highest block down
};

// Expanded pool: 16 KB logical pages, seen through a 64 KB window of four
// physical pages; the map has one bit per page, set = free.
struct ExpandedPool {
  std::unique_ptr<std::uint8_t[]> Memory;  // null = no handle
  std::uint16_t Total = 0;
  std::uint16_t Free = 0;
  std::uint16_t Next = 0;
  std::array<std::bitset<256>, 4> PageMap{};
  std::array<std::uint16_t, 4> Window{};  // logical page mapped at each physical page
};

ExtendedPool ext;
ExpandedPool ems;
std::uint64_t heap_bytes = 0;  // the sizes of the heap blocks, against HeapLimitBytes

std::uint32_t Even(std::uint32_t size) { return (size + 1u) & ~1u; }
std::uint16_t PagesFor(std::uint16_t size) {
  return static_cast<std::uint16_t>((size + kExpandedPageSize - 1) / kExpandedPageSize);
}

// Returns the part of the budget that the extended pool does not cover.
std::int64_t StartExtended(std::int64_t budget, bool enabled) {
  if (budget <= 0 || !enabled || config.ExtendedFreeKb == 0) return budget;
  const std::uint32_t kb = std::min<std::uint32_t>(
      config.ExtendedFreeKb, static_cast<std::uint32_t>((budget + 1023) / 1024));
  ext.Total = kb * 1024u;
  ext.Memory = AllocateLargeBlock(ext.Total);
  if (!ext.Memory) {
    ext.Total = 0;
    return budget;
  }
  ext.Used = 0;
  ext.Head = nullptr;
  return ext.Total > budget ? 0 : budget - ext.Total;
}

std::int64_t StartExpanded(std::int64_t budget, bool enabled) {
  if (budget <= 0 || !enabled || config.ExpandedFreePages == 0) return budget;
  // The page map holds 1024 pages; a larger driver figure is cut to that.
  const std::int64_t wanted = (budget + kExpandedPageSize - 1) / kExpandedPageSize;
  const auto pages = static_cast<std::uint16_t>(
      std::min<std::int64_t>({config.ExpandedFreePages, wanted, kExpandedMaxPages}));
  ems.Memory.reset(new (std::nothrow) std::uint8_t[std::size_t{pages} * kExpandedPageSize]);
  if (!ems.Memory) return budget;
  ems.Total = ems.Free = pages;
  ems.Next = 0;
  for (int k = 0; k < 4; ++k) {
    ems.PageMap[k].reset();
    if ((k + 1) * 256 <= pages) {
      ems.PageMap[k].set();
    } else if (k * 256 < pages) {
      for (int bit = 0; bit < pages - 256 * k; ++bit) ems.PageMap[k].set(bit);
    }
  }
  const std::int64_t covered = std::int64_t{pages} * kExpandedPageSize;
  return covered > budget ? 0 : budget - covered;
}

// False when the slot is not on the list (a stale copy of a slot).
bool Unlink(BoardSlot& slot) {
  for (BoardSlot** link = &ext.Head; *link != nullptr; link = &(*link)->Next) {
    if (*link == &slot) {
      *link = slot.Next;
      slot.Next = nullptr;
      return true;
    }
  }
  return false;
}

// The end of the highest block: where the next block goes.
std::uint32_t Top() { return ext.Head != nullptr ? ext.Head->Offset + ext.Head->Length : 0; }

BoardSlot* Reversed(BoardSlot* list) {
  BoardSlot* done = nullptr;
  while (list != nullptr) {
    BoardSlot* next = list->Next;
    list->Next = done;
    done = list;
    list = next;
  }
  return done;
}

// Slides every block down onto the end of the one below it, lowest first:
// one pass that closes every gap, so Top comes down to the sum of the
// blocks' lengths. Blocks only ever move down.
void Compact() {
  std::uint32_t end = 0;
  BoardSlot* lowest_first = Reversed(ext.Head);
  for (BoardSlot* s = lowest_first; s != nullptr; s = s->Next) {
    if (s->Offset != end) {
      std::memmove(ext.Memory.get() + end, ext.Memory.get() + s->Offset, s->Length);
      s->Offset = end;
    }
    end += s->Length;
  }
  ext.Head = Reversed(lowest_first);
}

// Puts slot, given n bytes at offset (at or above Top), on top of the pool.
void PushTop(BoardSlot& slot, std::uint32_t offset, std::uint32_t n) {
  slot.Kind = SlotKind::Extended;
  slot.Offset = offset;
  slot.Length = n;
  slot.Next = ext.Head;
  ext.Head = &slot;
  ext.Used += n;
}

std::uint16_t TakePage() {
  --ems.Free;
  std::uint16_t p = ems.Next;
  while (!ems.PageMap[p / 256].test(p % 256)) {
    if (ems.PageMap[p / 256].none()) {
      p = static_cast<std::uint16_t>((p / 256 + 1) * 256);
    } else {
      ++p;
    }
    if (p >= ems.Total) p = 0;
  }
  ems.PageMap[p / 256].reset(p % 256);
  ems.Next = static_cast<std::uint16_t>(p + 1 >= ems.Total ? 0 : p + 1);
  return p;
}

// Maps the slot's pages into the window; returns the number mapped.
int MapWindow(const BoardSlot& slot, std::uint16_t size) {
  const int count = PagesFor(size);
  for (int i = 0; i < count; ++i) ems.Window[i] = slot.Pages[i];
  return count;
}

std::uint8_t* WindowByte(std::uint32_t offset) {
  const std::uint16_t page = ems.Window[offset / kExpandedPageSize];
  return ems.Memory.get() + std::size_t{page} * kExpandedPageSize + offset % kExpandedPageSize;
}

// Copies between memory and the window page by page, as the window is four
// separately mapped physical pages.
void CopyWindow(std::uint8_t* memory, std::uint16_t size, bool to_window) {
  for (std::uint32_t done = 0; done < size;) {
    const std::uint32_t chunk =
        std::min<std::uint32_t>(size - done, kExpandedPageSize - done % kExpandedPageSize);
    std::uint8_t* window = WindowByte(done);
    if (to_window) {
      std::memcpy(window, memory + done, chunk);
    } else {
      std::memcpy(memory + done, window, chunk);
    }
    done += chunk;
  }
}

// A slot whose pool is gone (after shutdown) or whose block lies outside it
// counts as empty, so a stale slot is a run-time error 204, not a stray access.
bool Holds(const BoardSlot& slot, std::uint16_t size) {
  switch (slot.Kind) {
    case SlotKind::Extended:
      return ext.Memory && std::uint64_t{slot.Offset} + Even(size) <= ext.Total;
    case SlotKind::Expanded:
      if (!ems.Memory) return false;
      for (int i = 0; i < PagesFor(size); ++i) {
        if (slot.Pages[i] >= ems.Total) return false;
      }
      return true;
    case SlotKind::Heap:
      return slot.HeapBlock != nullptr;
    case SlotKind::Empty:
      return false;
  }
  return false;
}

}  // namespace

void SetBlockStoreConfig(const BlockStoreConfig& new_config) { config = new_config; }

void BlockStoreInit(bool useExpanded, bool useExtended) {
  BlockStoreShutdown();
  const std::int64_t rest = StartExtended(kBlockStoreBudget, useExtended);
  StartExpanded(rest, useExpanded);
}

bool BlockAlloc(BoardSlot& slot, std::uint16_t size) {
  if (slot.Kind == SlotKind::Extended) Unlink(slot);
  slot.Kind = SlotKind::Empty;
  if (size == 0) return true;
  if (ext.Memory) {
    const std::uint32_t n = Even(size);
    if (ext.Used + n <= ext.Total) {
      if (Top() + n > ext.Total) Compact();
      PushTop(slot, Top(), n);
      return true;
    }
  }
  if (ems.Memory) {
    const std::uint16_t count = PagesFor(size);
    if (count <= ems.Free) {
      slot.Kind = SlotKind::Expanded;
      for (int i = 0; i < count; ++i) slot.Pages[i] = TakePage();
      return true;
    }
  }
  if (config.HeapLimitBytes != 0 && heap_bytes + size > config.HeapLimitBytes) return false;
  slot.HeapBlock = new (std::nothrow) std::uint8_t[size];
  if (slot.HeapBlock == nullptr) return false;
  slot.Kind = SlotKind::Heap;
  heap_bytes += size;
  return true;
}

void BlockWrite(BoardSlot& slot, const std::uint8_t* source, std::uint16_t size) {
  if (!Holds(slot, size)) {
    if (size != 0) RunTimeError(kInvalidPointer);
    return;
  }
  switch (slot.Kind) {
    case SlotKind::Extended:
      // The move is even-length; an odd block's pad byte is written as 0
      // rather than read from past the caller's bytes. The source may lie in
      // the pool's scratch above, overlapping the block.
      std::memmove(ext.Memory.get() + slot.Offset, source, size);
      if (size % 2 != 0) ext.Memory[slot.Offset + size] = 0;
      return;
    case SlotKind::Expanded:
      if (size == 0) return;
      MapWindow(slot, size);
      CopyWindow(const_cast<std::uint8_t*>(source), size, true);
      return;
    case SlotKind::Heap:
      std::memcpy(slot.HeapBlock, source, size);
      return;
    case SlotKind::Empty:
      if (size != 0) RunTimeError(kInvalidPointer);
      return;
  }
}

void BlockRead(BoardSlot& slot, std::uint8_t* destination, std::uint16_t size) {
  if (!Holds(slot, size)) {
    if (size != 0) RunTimeError(kInvalidPointer);
    return;
  }
  switch (slot.Kind) {
    case SlotKind::Extended:
      // The stored move covers the even length; only size bytes reach the
      // destination, so the byte after them is left as it was.
      std::memcpy(destination, ext.Memory.get() + slot.Offset, size);
      return;
    case SlotKind::Expanded:
      if (size == 0) return;
      MapWindow(slot, size);
      CopyWindow(destination, size, false);
      return;
    case SlotKind::Heap:
      std::memcpy(destination, slot.HeapBlock, size);
      return;
    case SlotKind::Empty:
      if (size != 0) RunTimeError(kInvalidPointer);
      return;
  }
}

const std::uint8_t* BlockData(const BoardSlot& slot, std::uint16_t size) {
  if (size == 0 || !Holds(slot, size)) return nullptr;
  if (slot.Kind == SlotKind::Extended) return ext.Memory.get() + slot.Offset;
  if (slot.Kind == SlotKind::Heap) return slot.HeapBlock;
  return nullptr;
}

std::uint8_t* BlockDataForWrite(BoardSlot& slot, std::uint16_t size) {
  if (size == 0 || !Holds(slot, size)) return nullptr;
  if (slot.Kind == SlotKind::Extended) {
    if (size % 2 != 0) ext.Memory[slot.Offset + size] = 0;
    return ext.Memory.get() + slot.Offset;
  }
  if (slot.Kind == SlotKind::Heap) return slot.HeapBlock;
  return nullptr;
}

void BlockFree(BoardSlot& slot, std::uint16_t size) {
  if (slot.Kind != SlotKind::Empty && !Holds(slot, size)) {
    if (slot.Kind == SlotKind::Extended) Unlink(slot);
    slot.Kind = SlotKind::Empty;
    if (size != 0) RunTimeError(kInvalidPointer);
    return;
  }
  switch (slot.Kind) {
    case SlotKind::Extended:
      // Nothing slides: the block's bytes become a gap, closed when an
      // allocation needs the room. A slot copied from one on the list
      // holds nothing of its own.
      if (!Unlink(slot)) {
        slot.Kind = SlotKind::Empty;
        if (size != 0) RunTimeError(kInvalidPointer);
        return;
      }
      ext.Used -= slot.Length;
      break;
    case SlotKind::Expanded: {
      const int count = PagesFor(size);
      for (int i = 0; i < count; ++i) {
        const std::uint16_t page = slot.Pages[i];
        ems.PageMap[page / 256].set(page % 256);
        ++ems.Free;
      }
      break;
    }
    case SlotKind::Heap:
      delete[] slot.HeapBlock;
      slot.HeapBlock = nullptr;
      heap_bytes -= std::min<std::uint64_t>(heap_bytes, size);
      break;
    case SlotKind::Empty:
      if (size != 0) RunTimeError(kInvalidPointer);
      break;
  }
  slot.Kind = SlotKind::Empty;
}

bool BlockResize(BoardSlot& slot, std::uint16_t old_size, std::uint16_t size) {
  if (slot.Kind == SlotKind::Extended && size > 0 && Holds(slot, old_size)) {
    const std::uint32_t n = Even(size);
    if (slot.Length == n) return true;
    // The highest block grows or shrinks where it is: nothing lies above it.
    if (ext.Head == &slot && slot.Offset + n <= ext.Total && ext.Used - slot.Length + n <= ext.Total) {
      ext.Used = ext.Used - slot.Length + n;
      slot.Length = n;
      return true;
    }
  }
  BlockFree(slot, old_size);
  return BlockAlloc(slot, size);
}

std::vector<int> BlockFreeOrder(std::span<const BoardSlot> slots) {
  // The list holds the extended blocks from the highest down: their order,
  // read off it, then every other slot in index order.
  std::vector<int> order;
  order.reserve(slots.size());
  std::vector<bool> taken(slots.size());
  for (const BoardSlot* s = ext.Head; s != nullptr; s = s->Next) {
    const std::less<const BoardSlot*> below;  // a total order, whatever s points into
    if (below(s, slots.data()) || !below(s, slots.data() + slots.size())) continue;
    const auto i = static_cast<std::size_t>(s - slots.data());
    order.push_back(static_cast<int>(i));
    taken[i] = true;
  }
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!taken[i]) order.push_back(static_cast<int>(i));
  }
  return order;
}

std::span<std::uint8_t> BlockScratch(std::size_t size) {
  constexpr std::uint32_t kMargin = 65536;  // the longest block, even
  if (!ext.Memory || ext.Total - ext.Used < kMargin || ext.Total - ext.Used - kMargin < size) return {};
  // A free moves nothing and a block goes at Top, which stays above the
  // blocks: so below the lowest block when it fits there (memory an earlier
  // load left, likely still in the caches), else past Top and the margin.
  // The margin free past Top also keeps the next block from compacting.
  const bool margin_at_top = ext.Total - Top() >= kMargin;
  std::uint32_t lowest = Top();
  for (const BoardSlot* s = ext.Head; s != nullptr; s = s->Next) lowest = s->Offset;
  if (margin_at_top && lowest >= size) return {ext.Memory.get(), size};
  if (!margin_at_top || ext.Total - Top() - kMargin < size) Compact();
  return {ext.Memory.get() + Top() + kMargin, size};
}

bool BlockAdopt(BoardSlot& slot, const std::uint8_t* bytes, std::uint16_t size) {
  if (!ext.Memory || size == 0 || slot.Kind != SlotKind::Empty) return false;
  // Compared as addresses: bytes need not point into the pool at all.
  const auto at = reinterpret_cast<std::uintptr_t>(bytes);
  const auto base = reinterpret_cast<std::uintptr_t>(ext.Memory.get());
  const std::uint32_t n = Even(size);
  if (ext.Used + n > ext.Total || at < base || at - base > ext.Total - n) return false;
  const auto offset = static_cast<std::uint32_t>(at - base);
  // Its place in the list, from the highest block down; the block below it
  // must end before it starts.
  BoardSlot** link = &ext.Head;
  while (*link != nullptr && (*link)->Offset >= offset + n) link = &(*link)->Next;
  if (*link != nullptr && (*link)->Offset + (*link)->Length > offset) return false;
  slot.Kind = SlotKind::Extended;
  slot.Offset = offset;
  slot.Length = n;
  slot.Next = *link;
  *link = &slot;
  ext.Used += n;
  if (size % 2 != 0) ext.Memory[offset + size] = 0;
  return true;
}

void BlockStoreShutdown() {
  for (BoardSlot* s = ext.Head; s != nullptr;) {
    BoardSlot* next = s->Next;
    s->Next = nullptr;
    s = next;
  }
  ext = ExtendedPool{};
  ems = ExpandedPool{};
  heap_bytes = 0;
}

bool ExtendedInUse() { return ext.Memory != nullptr; }
std::uint32_t ExtendedFreeBytes() { return ext.Memory ? ext.Total - ext.Used : 0; }
bool ExpandedInUse() { return ems.Memory != nullptr; }
std::uint16_t ExpandedFreePages() { return ems.Memory ? ems.Free : 0; }

std::uint32_t ExtendedTotalBytes() { return ext.Total; }
std::uint32_t ExtendedUsedBytes() { return ext.Used; }
std::uint16_t ExpandedTotalPages() { return ems.Total; }
std::uint16_t ExpandedNextPage() { return ems.Next; }

}  // namespace yrk
