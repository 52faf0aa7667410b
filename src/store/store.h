#pragma once
// Block store: byte blocks of up to 65535 bytes, one per BoardSlot, kept in a
// modelled extended pool (32-bit offsets, bump allocation, compaction on free),
// a modelled expanded pool (16 KB pages through a 64 KB window) or the heap.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace yrk {

enum class SlotKind : std::uint8_t { Empty = 0, Heap = 1, Expanded = 2, Extended = 3 };

struct BoardSlot {
  SlotKind Kind = SlotKind::Empty;
  std::uint8_t* HeapBlock = nullptr;            // Heap
  std::array<std::uint16_t, 4> Pages{};         // Expanded: logical pages in order
  std::uint32_t Offset = 0;                     // Extended: start in the pool
  BoardSlot* Next = nullptr;                    // Extended: the store's slot list
};

// Free memory the modelled drivers report; a setting, since Linux has no drivers.
struct BlockStoreConfig {
  std::uint32_t ExtendedFreeKb = 16 * 1024;  // largest free extended block; 0 = no driver
  std::uint16_t ExpandedFreePages = 0;       // unallocated expanded pages; 0 = no driver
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
// same even length stays where it is, so nothing above it slides; the
// store's figures end as the free and the allocation would leave them.
bool BlockResize(BoardSlot& slot, std::uint16_t old_size, std::uint16_t size);
// The order to free a set of slots in when all of them go at once: the
// extended blocks from the top of the pool down, so no free slides anything,
// then the others in index order. The store ends as any order would leave it.
std::vector<int> BlockFreeOrder(std::span<const BoardSlot> slots);
// Free extended pool above the blocks and a margin of the longest block, for
// bytes that are about to be stored: freeing blocks, or making one block any
// size up to 65535 bytes, never reaches it. Empty when the pool has less than
// size bytes there. Not an allocation: the store's figures do not change, and
// the next allocation past the margin may overwrite it.
std::span<std::uint8_t> BlockScratch(std::size_t size);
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
