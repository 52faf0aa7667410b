#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "store/runtime_error.h"
#include "store/store.h"

namespace yrk {
namespace {

int last_error = 0;
void RecordError(int code) { last_error = code; }

std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

class BlockStoreTest : public ::testing::Test {
 protected:
  void Start(std::uint32_t extended_kb, std::uint16_t expanded_pages) {
    SetBlockStoreConfig({extended_kb, expanded_pages});
    BlockStoreInit(true, true);
  }
  void SetUp() override {
    last_error = 0;
    old_handler_ = SetRunTimeErrorHandler(RecordError);
  }
  void TearDown() override {
    for (BoardSlot& slot : slots_) {
      if (slot.Kind == SlotKind::Heap) delete[] slot.HeapBlock;
    }
    BlockStoreShutdown();
    SetBlockStoreConfig({});
    SetRunTimeErrorHandler(old_handler_);
  }
  // Writes a pattern into a fresh block and checks it reads back whole.
  void StoreAndCheck(BoardSlot& slot, std::uint16_t size, std::uint8_t seed) {
    const auto bytes = Pattern(size, seed);
    ASSERT_TRUE(BlockAlloc(slot, size));
    BlockWrite(slot, bytes.data(), size);
    std::vector<std::uint8_t> back(size);
    BlockRead(slot, back.data(), size);
    EXPECT_EQ(back, bytes);
  }

  std::array<BoardSlot, 1100> slots_{};  // fixed addresses, as the store requires
  RunTimeErrorHandler old_handler_ = nullptr;
};

TEST_F(BlockStoreTest, DefaultClaimsWholeBudgetInExtendedMemory) {
  Start(BlockStoreConfig{}.ExtendedFreeKb, 2000);
  EXPECT_TRUE(ExtendedInUse());
  EXPECT_EQ(ExtendedTotalBytes(), 16384u * 1024u);
  EXPECT_EQ(ExtendedFreeBytes(), 16384u * 1024u);
  EXPECT_FALSE(ExpandedInUse());
  EXPECT_EQ(ExpandedFreePages(), 0);
}

TEST_F(BlockStoreTest, ExpandedMemoryCoversWhatExtendedMemoryLeaves) {
  struct Case {
    std::uint32_t extended_kb;
    std::uint16_t expanded_pages;
    std::uint32_t want_extended_bytes;
    std::uint16_t want_pages;
  };
  const Case cases[] = {
      {1024, 2000, 1024u * 1024u, 960},  // 15 MiB left = 960 pages
      {0, 2000, 0, 1024},                // no extended driver: the page map's limit
      {0, 40, 0, 40},                    // driver smaller than the budget
      {20000, 2000, 16384u * 1024u, 0},  // more than the budget: only the budget
      {0, 0, 0, 0},                      // no driver at all: the heap only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.extended_kb << " KB, " << c.expanded_pages << " pages");
    Start(c.extended_kb, c.expanded_pages);
    EXPECT_EQ(ExtendedInUse(), c.want_extended_bytes != 0);
    EXPECT_EQ(ExtendedFreeBytes(), c.want_extended_bytes);
    EXPECT_EQ(ExpandedInUse(), c.want_pages != 0);
    EXPECT_EQ(ExpandedFreePages(), c.want_pages);
    BlockStoreShutdown();
  }
}

TEST_F(BlockStoreTest, ZeroSizeBlockIsEmptyAndItsOperationsDoNothing) {
  Start(1024, 0);
  BoardSlot& slot = slots_[0];
  ASSERT_TRUE(BlockAlloc(slot, 0));
  EXPECT_EQ(slot.Kind, SlotKind::Empty);
  std::uint8_t byte = 0x5A;
  BlockWrite(slot, &byte, 0);
  BlockRead(slot, &byte, 0);
  BlockFree(slot, 0);
  EXPECT_EQ(byte, 0x5A);
  EXPECT_EQ(last_error, 0);
  EXPECT_EQ(ExtendedUsedBytes(), 0u);
}

TEST_F(BlockStoreTest, EmptySlotWithBytesIsAnInvalidPointer) {
  Start(1024, 0);
  std::uint8_t byte = 0;
  const std::array<void (*)(BoardSlot&, std::uint8_t*), 3> operations{
      [](BoardSlot& s, std::uint8_t* b) { BlockWrite(s, b, 1); },
      [](BoardSlot& s, std::uint8_t* b) { BlockRead(s, b, 1); },
      [](BoardSlot& s, std::uint8_t*) { BlockFree(s, 1); },
  };
  for (const auto& operation : operations) {
    last_error = 0;
    operation(slots_[0], &byte);
    EXPECT_EQ(last_error, kInvalidPointer);
  }
}

TEST_F(BlockStoreTest, OddBlockTakesEvenBytesAndLeavesTheByteAfterItAlone) {
  Start(1024, 0);
  StoreAndCheck(slots_[0], 101, 3);
  EXPECT_EQ(slots_[0].Kind, SlotKind::Extended);
  EXPECT_EQ(ExtendedUsedBytes(), 102u);
  std::vector<std::uint8_t> back(102, 0xEE);
  BlockRead(slots_[0], back.data(), 101);
  EXPECT_EQ(back[101], 0xEE);
  EXPECT_EQ(back[100], Pattern(101, 3)[100]);
}

// A block written where it lies holds what BlockWrite would have copied in,
// the pad byte of an odd extended block included; an expanded block is not
// handed out (its pages need not be adjacent), nor an empty or stale one.
TEST_F(BlockStoreTest, WritingABlockWhereItLiesEndsAsACopyInWould) {
  struct Case {
    const char* what;
    std::uint32_t extended_kb;
    std::uint16_t expanded_pages;
    SlotKind kind;
  };
  const Case cases[] = {
      {"extended", 1024, 0, SlotKind::Extended},
      {"heap", 0, 0, SlotKind::Heap},
      {"expanded", 0, 8, SlotKind::Expanded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.extended_kb, c.expanded_pages);
    for (const std::uint16_t size : {std::uint16_t{101}, std::uint16_t{100}}) {
      BoardSlot& copied = slots_[0];
      BoardSlot& in_place = slots_[1];
      const auto bytes = Pattern(size, 5);
      ASSERT_TRUE(BlockAlloc(copied, size));
      BlockWrite(copied, bytes.data(), size);
      ASSERT_TRUE(BlockAlloc(in_place, size));
      ASSERT_EQ(in_place.Kind, c.kind);
      std::uint8_t* where = BlockDataForWrite(in_place, size);
      if (c.kind == SlotKind::Expanded) {
        EXPECT_EQ(where, nullptr);
      } else {
        ASSERT_NE(where, nullptr);
        EXPECT_EQ(where, BlockData(in_place, size));
        std::copy(bytes.begin(), bytes.end(), where);
        std::vector<std::uint8_t> back(size);
        BlockRead(in_place, back.data(), size);
        EXPECT_EQ(back, bytes);
        if (c.kind == SlotKind::Extended) {
          const std::uint16_t even = static_cast<std::uint16_t>((size + 1) & ~1);
          const std::uint8_t* a = BlockData(copied, even);
          const std::uint8_t* b = BlockData(in_place, even);
          EXPECT_TRUE(std::equal(a, a + even, b)) << "the pad byte too";
        }
      }
      BlockFree(in_place, size);
      BlockFree(copied, size);
    }
    EXPECT_EQ(BlockDataForWrite(slots_[2], 10), nullptr) << "an empty slot";
    EXPECT_EQ(BlockDataForWrite(slots_[2], 0), nullptr);
    EXPECT_EQ(last_error, 0);
  }
}

// A free moves nothing: the freed block is a gap, and the figures are the
// ones a slide would leave. The blocks close up, lowest first, only when an
// allocation fits the free bytes but not the room past the highest block.
TEST_F(BlockStoreTest, FreeingAMiddleBlockLeavesAGapUntilAnAllocationNeedsIt) {
  Start(1, 0);  // 1024 bytes
  BoardSlot &a = slots_[0], &b = slots_[1], &c = slots_[2], &d = slots_[3], &e = slots_[4];
  StoreAndCheck(a, 100, 1);
  StoreAndCheck(b, 100, 2);
  StoreAndCheck(c, 100, 3);
  ASSERT_EQ(c.Offset, 200u);
  BlockFree(b, 100);
  EXPECT_EQ(b.Kind, SlotKind::Empty);
  EXPECT_EQ(a.Offset, 0u);
  EXPECT_EQ(c.Offset, 200u) << "nothing slid";
  EXPECT_EQ(ExtendedUsedBytes(), 200u);
  EXPECT_EQ(ExtendedFreeBytes(), 824u);
  StoreAndCheck(d, 50, 4);
  EXPECT_EQ(d.Offset, 300u) << "past the highest block";
  // 250 used, the highest block ends at 350: 700 bytes fit only closed up.
  StoreAndCheck(e, 700, 5);
  EXPECT_EQ(e.Kind, SlotKind::Extended);
  EXPECT_EQ(a.Offset, 0u);
  EXPECT_EQ(c.Offset, 100u);
  EXPECT_EQ(d.Offset, 200u);
  EXPECT_EQ(e.Offset, 250u);
  EXPECT_EQ(ExtendedUsedBytes(), 950u);
  const std::array<std::pair<BoardSlot*, std::uint16_t>, 3> kept{{{&a, 100}, {&c, 100}, {&d, 50}}};
  const std::uint8_t seeds[] = {1, 3, 4};
  for (int k = 0; k < 3; ++k) {
    std::vector<std::uint8_t> back(kept[k].second);
    BlockRead(*kept[k].first, back.data(), kept[k].second);
    EXPECT_EQ(back, Pattern(kept[k].second, seeds[k])) << k;
  }
}

TEST_F(BlockStoreTest, CompactionMovesBlocksLargerThanTheGapIntact) {
  Start(65, 0);  // 66560 bytes
  StoreAndCheck(slots_[0], 10, 1);
  StoreAndCheck(slots_[1], 10, 2);
  StoreAndCheck(slots_[2], 65535, 3);
  StoreAndCheck(slots_[3], 777, 4);
  BlockFree(slots_[0], 10);
  EXPECT_EQ(slots_[2].Offset, 20u);
  // 66324 bytes used, the highest block ends at 66334: 236 more close the gap.
  StoreAndCheck(slots_[4], 236, 5);
  ASSERT_EQ(slots_[4].Kind, SlotKind::Extended);
  const std::array<std::pair<int, std::uint16_t>, 4> kept{{{1, 10}, {2, 65535}, {3, 777}, {4, 236}}};
  for (auto [index, size] : kept) {
    std::vector<std::uint8_t> back(size);
    BlockRead(slots_[index], back.data(), size);
    EXPECT_EQ(back, Pattern(size, static_cast<std::uint8_t>(index + 1))) << index;
  }
  EXPECT_EQ(slots_[1].Offset, 0u);
  EXPECT_EQ(slots_[2].Offset, 10u);
  EXPECT_EQ(slots_[3].Offset, 10u + 65536u);
  EXPECT_EQ(slots_[4].Offset, 10u + 65536u + 778u);
  EXPECT_EQ(ExtendedFreeBytes(), 0u);
}

// A resize ends with the figures of a free and an allocation; a block of the
// same even length keeps its place, any other goes past the highest block,
// and the blocks around it never move.
TEST_F(BlockStoreTest, ResizeKeepsASameLengthBlockInPlace) {
  struct Case {
    std::uint16_t old_size, size;
    bool in_place;
  };
  const Case cases[] = {{100, 100, true}, {99, 100, true}, {100, 99, true},
                        {100, 102, false}, {100, 0, false}, {0, 100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.old_size) + " -> " + std::to_string(c.size));
    Start(1024, 0);
    StoreAndCheck(slots_[0], 10, 1);
    StoreAndCheck(slots_[1], c.old_size, 2);
    StoreAndCheck(slots_[2], 30, 3);
    const std::uint32_t old_even = (c.old_size + 1u) & ~1u;
    const std::uint32_t used = ExtendedUsedBytes() - old_even + ((c.size + 1u) & ~1u);
    ASSERT_TRUE(BlockResize(slots_[1], c.old_size, c.size));
    EXPECT_EQ(ExtendedUsedBytes(), used);
    EXPECT_EQ(slots_[2].Offset, 10u + old_even) << "nothing slides";
    if (c.size > 0) {
      EXPECT_EQ(slots_[1].Kind, SlotKind::Extended);
      EXPECT_EQ(slots_[1].Offset, c.in_place ? 10u : 10u + old_even + 30u);
      const auto bytes = Pattern(c.size, 4);
      BlockWrite(slots_[1], bytes.data(), c.size);
      std::vector<std::uint8_t> resized(c.size);
      BlockRead(slots_[1], resized.data(), c.size);
      EXPECT_EQ(resized, bytes);
    }
    std::vector<std::uint8_t> back(30);
    BlockRead(slots_[2], back.data(), 30);
    EXPECT_EQ(back, Pattern(30, 3));
    BlockStoreShutdown();
  }
}

// The scratch lies past a margin above the used blocks: freeing a block and
// growing one to the longest length leave its bytes alone, and blocks stored
// from it, moving down, come out whole. It changes no figure.
TEST_F(BlockStoreTest, ScratchAboveTheBlocksSurvivesFreesAndAResizeAndStoresDown) {
  Start(1024, 0);
  StoreAndCheck(slots_[0], 1001, 1);
  StoreAndCheck(slots_[1], 3000, 2);
  const std::uint32_t used = ExtendedUsedBytes();
  const auto bytes = Pattern(200000, 9);
  std::span<std::uint8_t> scratch = BlockScratch(bytes.size());
  ASSERT_EQ(scratch.size(), bytes.size());
  std::copy(bytes.begin(), bytes.end(), scratch.begin());
  EXPECT_EQ(ExtendedUsedBytes(), used);
  ASSERT_TRUE(BlockResize(slots_[0], 1001, 65535));
  BlockFree(slots_[1], 3000);
  BlockFree(slots_[0], 65535);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), scratch.begin()));
  // Odd lengths: each pad byte lands below the next source.
  const std::uint16_t sizes[] = {65535, 40001, 7};
  std::size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(BlockAlloc(slots_[i + 2], sizes[i]));
    BlockWrite(slots_[i + 2], scratch.data() + from + 2, sizes[i]);
    from += 2u + sizes[i];
  }
  from = 0;
  for (int i = 0; i < 3; ++i) {
    std::vector<std::uint8_t> back(sizes[i]);
    BlockRead(slots_[i + 2], back.data(), sizes[i]);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from + 2)));
    from += 2u + sizes[i];
  }
  EXPECT_EQ(last_error, 0);
  EXPECT_TRUE(BlockScratch(1024 * 1024 - ExtendedUsedBytes() - 65536 + 1).empty());
  EXPECT_FALSE(BlockScratch(1024 * 1024 - ExtendedUsedBytes() - 65536).empty());
  BlockStoreShutdown();
  EXPECT_TRUE(BlockScratch(1).empty());
}

// Below the lowest block the scratch survives the repack of the only block
// (it grows where it lies) and its frees; its bytes then become blocks where
// they lie, with the figures of an allocation and a write.
TEST_F(BlockStoreTest, ScratchBelowTheBlocksSurvivesTheRepackOfTheOnlyOneAndIsAdoptedInPlace) {
  Start(1024, 0);
  StoreAndCheck(slots_[0], 40000, 1);
  StoreAndCheck(slots_[1], 3000, 2);
  BlockFree(slots_[0], 40000);
  const std::uint8_t* pool = BlockData(slots_[1], 3000) - 40000;
  const auto bytes = Pattern(30000, 9);
  const std::span<std::uint8_t> scratch = BlockScratch(bytes.size());
  ASSERT_EQ(scratch.data(), pool) << "below the lowest block";
  std::copy(bytes.begin(), bytes.end(), scratch.begin());
  ASSERT_TRUE(BlockResize(slots_[1], 3000, 5001));
  EXPECT_EQ(BlockData(slots_[1], 5001), pool + 40000) << "grown where it lies";
  EXPECT_EQ(ExtendedUsedBytes(), 5002u);
  BlockFree(slots_[1], 5001);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), scratch.begin()));
  const std::uint16_t sizes[] = {20001, 7, 9000};
  std::size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(BlockAdopt(slots_[i + 2], scratch.data() + from + 2, sizes[i]));
    EXPECT_EQ(BlockData(slots_[i + 2], sizes[i]), scratch.data() + from + 2) << "no copy";
    from += 2u + sizes[i];
  }
  EXPECT_EQ(ExtendedUsedBytes(), 20002u + 8u + 9000u);
  from = 0;
  for (int i = 0; i < 3; ++i) {
    std::vector<std::uint8_t> back(sizes[i]);
    BlockRead(slots_[i + 2], back.data(), sizes[i]);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from + 2)));
    if (sizes[i] % 2 != 0) {
      EXPECT_EQ(BlockData(slots_[i + 2], sizes[i])[sizes[i]], 0) << "the pad byte";
    }
    from += 2u + sizes[i];
  }
  EXPECT_EQ(last_error, 0);
}

// Bytes are adopted only into an empty slot, from where no block lies and
// the pool holds them with their pad byte; a refusal changes nothing.
TEST_F(BlockStoreTest, AdoptionTakesOnlyBytesInTheFreePool) {
  Start(1, 0);  // 1024 bytes
  StoreAndCheck(slots_[0], 1024, 1);
  std::uint8_t* pool = BlockDataForWrite(slots_[0], 1024);
  BlockFree(slots_[0], 1024);
  StoreAndCheck(slots_[1], 100, 2);  // at 0 again
  std::vector<std::uint8_t> outside(200, 7);
  struct Case {
    const char* what;
    const std::uint8_t* bytes;
    std::uint16_t size;
  };
  const Case refused[] = {
      {"outside the pool", outside.data(), 100},
      {"over a block", pool + 50, 100},
      {"a pad byte past the pool", pool + 1023, 1},
      {"past the pool", pool + 1000, 100},
      {"no bytes", pool + 200, 0},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(BlockAdopt(slots_[2], c.bytes, c.size));
    EXPECT_EQ(slots_[2].Kind, SlotKind::Empty);
    EXPECT_EQ(ExtendedUsedBytes(), 100u);
  }
  EXPECT_FALSE(BlockAdopt(slots_[1], pool + 200, 10)) << "a slot holding a block";
  ASSERT_TRUE(BlockAdopt(slots_[2], pool + 1022, 1));
  ASSERT_TRUE(BlockAdopt(slots_[3], pool + 101, 11)) << "odd offsets are fine";
  EXPECT_EQ(ExtendedUsedBytes(), 100u + 2u + 12u);
  EXPECT_FALSE(BlockAdopt(slots_[4], pool + 110, 2)) << "over the block just adopted";
  // The gaps close under an allocation that needs them, the odd offset too.
  StoreAndCheck(slots_[4], 900, 4);
  EXPECT_EQ(BlockData(slots_[3], 11), pool + 100);
  EXPECT_EQ(BlockData(slots_[2], 1), pool + 112);
  EXPECT_EQ(ExtendedFreeBytes(), 10u);
  EXPECT_EQ(last_error, 0);
}

TEST_F(BlockStoreTest, FullExtendedMemoryFallsBackToTheHeap) {
  Start(1, 0);  // 1024 bytes
  StoreAndCheck(slots_[0], 1000, 1);
  StoreAndCheck(slots_[1], 100, 2);
  EXPECT_EQ(slots_[0].Kind, SlotKind::Extended);
  EXPECT_EQ(slots_[1].Kind, SlotKind::Heap);
  StoreAndCheck(slots_[2], 24, 3);
  EXPECT_EQ(slots_[2].Kind, SlotKind::Extended);
  EXPECT_EQ(ExtendedFreeBytes(), 0u);
  BlockFree(slots_[1], 100);
  EXPECT_EQ(slots_[1].Kind, SlotKind::Empty);
}

TEST_F(BlockStoreTest, ExpandedPagesFillUpThenTheHeapTakesOver) {
  Start(0, 40);
  for (int i = 0; i < 20; ++i) {
    StoreAndCheck(slots_[i], 20000, static_cast<std::uint8_t>(i));
    EXPECT_EQ(slots_[i].Kind, SlotKind::Expanded) << i;
  }
  EXPECT_EQ(slots_[0].Pages[0], 0);
  EXPECT_EQ(slots_[0].Pages[1], 1);
  EXPECT_EQ(ExpandedFreePages(), 0);
  StoreAndCheck(slots_[20], 20000, 20);
  EXPECT_EQ(slots_[20].Kind, SlotKind::Heap);
  // Every block kept its own bytes across the shared window.
  std::vector<std::uint8_t> back(20000);
  for (int i = 0; i < 20; ++i) {
    BlockRead(slots_[i], back.data(), 20000);
    EXPECT_EQ(back, Pattern(20000, static_cast<std::uint8_t>(i))) << i;
  }
  BlockFree(slots_[3], 20000);
  EXPECT_EQ(ExpandedFreePages(), 2);
}

TEST_F(BlockStoreTest, FourPageBlockRoundTripsThroughTheWindow) {
  Start(0, 10);
  StoreAndCheck(slots_[0], 1, 9);
  StoreAndCheck(slots_[1], 65535, 7);
  EXPECT_EQ(slots_[1].Kind, SlotKind::Expanded);
  EXPECT_EQ(ExpandedFreePages(), 5);
}

TEST_F(BlockStoreTest, PageSearchSkipsGroupsWithNoFreePage) {
  Start(0, 600);
  ASSERT_EQ(ExpandedTotalPages(), 600);
  for (int i = 0; i < 600; ++i) ASSERT_TRUE(BlockAlloc(slots_[i], 1));
  EXPECT_EQ(ExpandedNextPage(), 0);  // wrapped at the end
  struct Case {
    int freed_slot;
  };
  // With groups 0 and 1 full, the search from page 0 must reach group 2;
  // with only group 0 full it must reach group 1.
  for (const Case c : {Case{599}, Case{300}, Case{513}}) {
    BlockFree(slots_[c.freed_slot], 1);
    ASSERT_TRUE(BlockAlloc(slots_[c.freed_slot], 1));
    EXPECT_EQ(slots_[c.freed_slot].Kind, SlotKind::Expanded);
    EXPECT_EQ(slots_[c.freed_slot].Pages[0], c.freed_slot);
  }
  EXPECT_EQ(ExpandedFreePages(), 0);
}

TEST_F(BlockStoreTest, ShutdownForgetsBothPools) {
  Start(1024, 100);
  StoreAndCheck(slots_[0], 64, 1);
  BlockStoreShutdown();
  EXPECT_FALSE(ExtendedInUse());
  EXPECT_FALSE(ExpandedInUse());
  EXPECT_EQ(ExtendedFreeBytes(), 0u);
  EXPECT_EQ(slots_[0].Next, nullptr);
}

TEST_F(BlockStoreTest, StaleSlotsAreInvalidPointersNotStrayAccesses) {
  Start(1024, 10);
  StoreAndCheck(slots_[0], 64, 1);
  SetBlockStoreConfig({0, 10});
  BlockStoreInit(true, true);  // the extended pool is gone
  StoreAndCheck(slots_[1], 64, 2);
  ASSERT_EQ(slots_[1].Kind, SlotKind::Expanded);
  slots_[2] = slots_[1];
  slots_[2].Pages[0] = 10;  // past the pool's pages
  std::vector<std::uint8_t> back(64);
  for (BoardSlot* stale : {&slots_[0], &slots_[2]}) {
    last_error = 0;
    BlockRead(*stale, back.data(), 64);
    EXPECT_EQ(last_error, kInvalidPointer);
    last_error = 0;
    BlockFree(*stale, 64);
    EXPECT_EQ(last_error, kInvalidPointer);
    EXPECT_EQ(stale->Kind, SlotKind::Empty);
  }
}

// Freeing a whole set in BlockFreeOrder takes the extended blocks from the
// top down (a block stored again after a free lies above later ones), then
// the expanded and heap slots; the store ends empty either way.
TEST_F(BlockStoreTest, FreeOrderTakesExtendedBlocksFromTheTopDown) {
  Start(1, 2);  // 1024 extended bytes, then two expanded pages, then the heap
  StoreAndCheck(slots_[0], 300, 1);
  StoreAndCheck(slots_[1], 300, 2);
  StoreAndCheck(slots_[2], 300, 3);
  BlockFree(slots_[0], 300);
  StoreAndCheck(slots_[0], 200, 4);    // above slot 2 now
  StoreAndCheck(slots_[3], 20000, 5);  // expanded
  StoreAndCheck(slots_[4], 30000, 6);  // heap
  ASSERT_EQ(slots_[3].Kind, SlotKind::Expanded);
  ASSERT_EQ(slots_[4].Kind, SlotKind::Heap);
  const std::vector<int> order = BlockFreeOrder(std::span<const BoardSlot>(slots_.data(), 6));
  EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3, 4, 5}));

  const std::uint16_t sizes[] = {200, 300, 300, 20000, 30000, 0};
  for (const int i : order) BlockFree(slots_[static_cast<std::size_t>(i)], sizes[i]);
  EXPECT_EQ(ExtendedUsedBytes(), 0u);
  EXPECT_EQ(ExpandedFreePages(), 2u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(slots_[static_cast<std::size_t>(i)].Kind, SlotKind::Empty);
}

}  // namespace
}  // namespace yrk
