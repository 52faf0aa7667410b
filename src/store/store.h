#pragma once
// Block store: byte blocks of up to 65535 bytes, one per BoardSlot, kept in a
// modelled extended pool (32-bit offsets, bump allocation, compaction when an
// allocation must have it), a modelled expanded pool (16 KB pages through a
// 64 KB window) or the heap.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace yrk {

enum class SlotKind : std::uint8_t { Empty = 0, Heap = 1, Expanded = 2, Extended = 3 };

struct BoardSlot {
  SlotKind Kind = SlotKind::Empty;
  std::uint8_t* HeapBlock = nullptr;     // Heap
  std::array<std::uint16_t, 4> Pages{};  // Expanded: logical pages in order
  std::uint32_t Offset = 0;              // Extended: start in the pool (may be odd)
  std::uint32_t Length = 0;              // Extended: the even bytes it takes there
  BoardSlot* Next = nullptr;             // Extended: the next block down in the pool
};

// Free memory the modelled drivers report, a setting since Linux has no
// drivers, and a bound on the heap blocks (for tests; none by default).
struct BlockStoreConfig {
  std::uint32_t ExtendedFreeKb = 16 * 1024;  // largest free extended block; 0 = no driver
  std::uint16_t ExpandedFreePages = 0;       // unallocated expanded pages; 0 = no driver
  std::uint32_t HeapLimitBytes = 0;          // bytes of heap blocks at most; 0 = what the system gives
};

void SetBlockStoreConfig(const BlockStoreConfig& config);
void BlockStoreInit(bool useExpanded, bool useExtended);
bool BlockAlloc(BoardSlot& slot, std::uint16_t size);
void BlockWrite(BoardSlot& slot, const std::uint8_t* source, std::uint16_t size);
void BlockRead(BoardSlot& slot, std::uint8_t* destination, std::uint16_t size);
void BlockFree(BoardSlot& slot, std::uint16_t size);
// The size bytes of an extended or heap block where they lie, valid until
// the store next changes; null for an expanded block (its pages need not be
// adjacent) or one BlockRead would refuse: read those with BlockRead.
const std::uint8_t* BlockData(const BoardSlot& slot, std::uint16_t size);
// The same block's size bytes to be written where they lie, for a writer
// that makes its bytes in place rather than copying them in with
// BlockWrite; null where BlockData is null (write those with BlockWrite).
// An odd extended block's pad byte is set to 0, as BlockWrite leaves it.
std::uint8_t* BlockDataForWrite(BoardSlot& slot, std::uint16_t size);
// Makes slot, holding old_size bytes, hold a block of size bytes (contents
// undefined), as BlockFree then BlockAlloc would. An extended block of the
// same even length stays where it is, and so does the highest one when the
// pool has room for its new length; the store's figures end as the free and
// the allocation would leave them.
bool BlockResize(BoardSlot& slot, std::uint16_t old_size, std::uint16_t size);
// The order to free a set of slots in when all of them go at once: the
// extended blocks from the top of the pool down, so each free takes the head
// of the store's list, then the others in index order. The store ends as
// any order would leave it.
std::vector<int> BlockFreeOrder(std::span<const BoardSlot> slots);
// Free extended pool for bytes that are about to be stored with BlockAdopt:
// below the lowest block when they fit there, else above the blocks and a
// margin of the longest block. Neither freeing blocks nor, before any is
// freed, making or resizing one block any size up to 65535 bytes (the
// repack of a live board before its world is released) reaches it. Empty
// when the pool's free bytes (ExtendedFreeBytes) less the margin are fewer
// than size; when they are enough only with the gaps between the blocks
// closed, the blocks are first slid down (their bytes kept, BlockData
// pointers made stale). Not an allocation: the store's figures do not
// change, and other allocations may overwrite it.
std::span<std::uint8_t> BlockScratch(std::size_t size);
// Makes the size bytes at bytes, lying in the extended pool where no block
// lies (in the scratch), slot's block where they lie: as BlockAlloc and
// BlockWrite of them would leave the store's figures and the block's bytes,
// with no copy. An odd block's pad byte, the one after its bytes, is set to
// 0. False, with nothing changed, when the bytes and their pad byte do not
// lie there whole, slot is not empty or the pool has no room for them:
// store them with BlockAlloc and BlockWrite.
bool BlockAdopt(BoardSlot& slot, const std::uint8_t* bytes, std::uint16_t size);
void BlockStoreShutdown();

bool ExtendedInUse();
std::uint32_t ExtendedFreeBytes();
bool ExpandedInUse();
std::uint16_t ExpandedFreePages();

// Inspection of the modelled pools, for tests and debugging.
constexpr std::uint32_t kBlockStoreBudget = 16u * 1024u * 1024u;  // bytes, both pools together
constexpr std::uint32_t kExpandedPageSize = 16384;
constexpr int kExpandedMaxPages = 1024;  // the page map's 4 groups of 256 bits
std::uint32_t ExtendedTotalBytes();
std::uint32_t ExtendedUsedBytes();
std::uint16_t ExpandedTotalPages();
std::uint16_t ExpandedNextPage();

}  // namespace yrk
