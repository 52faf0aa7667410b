// The block store against a plain model of a store that slides every block
// above a freed one down at once: random allocations, frees, resizes,
// writes, scratch use and adoptions over many slots with the pools near
// full. The store must report the model's figures, send every block to the
// model's pool and keep every block's bytes, after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "store/runtime_error.h"
#include "store/store.h"

namespace yrk {
namespace {

std::uint32_t Even(std::uint32_t size) { return (size + 1u) & ~1u; }
int PagesFor(std::uint16_t size) { return (size + kExpandedPageSize - 1) / kExpandedPageSize; }

// The reference: an extended pool whose free slides everything above the
// freed block down, the expanded page search and plain heap blocks. Each
// slot's bytes are kept where its pool keeps them.
class SlidingStore {
 public:
  struct Slot {
    SlotKind Kind = SlotKind::Empty;
    std::uint32_t Offset = 0;
    std::array<std::uint16_t, 4> Pages{};
    std::vector<std::uint8_t> Heap;
  };

  SlidingStore(std::uint32_t extended_bytes, std::uint16_t pages, std::size_t slots)
      : extended_(extended_bytes),
        pages_(std::size_t{pages} * kExpandedPageSize),
        free_pages_(pages),
        page_free_(pages, true),
        slots_(slots) {}

  void Alloc(int i, std::uint16_t size) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    slot = Slot{};
    if (size == 0) return;
    if (!extended_.empty() && used_ + Even(size) <= extended_.size()) {
      slot.Kind = SlotKind::Extended;
      slot.Offset = used_;
      used_ += Even(size);
      return;
    }
    if (PagesFor(size) <= free_pages_) {
      slot.Kind = SlotKind::Expanded;
      for (int p = 0; p < PagesFor(size); ++p) slot.Pages[static_cast<std::size_t>(p)] = TakePage();
      return;
    }
    slot.Kind = SlotKind::Heap;
    slot.Heap.resize(size);
  }

  void Free(int i, std::uint16_t size) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (slot.Kind == SlotKind::Extended) {
      const std::uint32_t gap = Even(size);
      used_ -= gap;
      std::memmove(extended_.data() + slot.Offset, extended_.data() + slot.Offset + gap, used_ - slot.Offset);
      for (Slot& other : slots_) {
        if (other.Kind == SlotKind::Extended && other.Offset > slot.Offset) other.Offset -= gap;
      }
    } else if (slot.Kind == SlotKind::Expanded) {
      for (int p = 0; p < PagesFor(size); ++p) page_free_[slot.Pages[static_cast<std::size_t>(p)]] = true;
      free_pages_ += static_cast<std::uint16_t>(PagesFor(size));
    }
    slot = Slot{};
  }

  void Resize(int i, std::uint16_t old_size, std::uint16_t size) {
    if (slots_[static_cast<std::size_t>(i)].Kind == SlotKind::Extended && size > 0 &&
        Even(old_size) == Even(size)) {
      return;
    }
    Free(i, old_size);
    Alloc(i, size);
  }

  void Write(int i, const std::vector<std::uint8_t>& bytes) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    for (std::size_t k = 0; k < bytes.size(); ++k) *Byte(slot, k) = bytes[k];
  }

  std::vector<std::uint8_t> Read(int i, std::uint16_t size) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t k = 0; k < size; ++k) bytes[k] = *Byte(slot, k);
    return bytes;
  }

  // The free space past the used blocks and the longest block's margin.
  bool ScratchFits(std::size_t size) const {
    return !extended_.empty() && extended_.size() - used_ >= 65536 &&
           extended_.size() - used_ - 65536 >= size;
  }

  const Slot& At(int i) const { return slots_[static_cast<std::size_t>(i)]; }
  std::uint32_t Used() const { return used_; }
  std::uint32_t Free() const {
    return extended_.empty() ? 0 : static_cast<std::uint32_t>(extended_.size()) - used_;
  }
  std::uint16_t FreePages() const { return free_pages_; }
  std::uint16_t NextPage() const { return next_page_; }

 private:
  // The same search the store does: the next free page from next_page_ on.
  std::uint16_t TakePage() {
    --free_pages_;
    std::size_t p = next_page_;
    while (!page_free_[p]) p = p + 1 >= page_free_.size() ? 0 : p + 1;
    page_free_[p] = false;
    next_page_ = static_cast<std::uint16_t>(p + 1 >= page_free_.size() ? 0 : p + 1);
    return static_cast<std::uint16_t>(p);
  }

  std::uint8_t* Byte(Slot& slot, std::size_t k) {
    switch (slot.Kind) {
      case SlotKind::Extended:
        return &extended_[slot.Offset + k];
      case SlotKind::Expanded:
        return &pages_[std::size_t{slot.Pages[k / kExpandedPageSize]} * kExpandedPageSize +
                       k % kExpandedPageSize];
      default:
        return &slot.Heap[k];
    }
  }

  std::vector<std::uint8_t> extended_;
  std::uint32_t used_ = 0;
  std::vector<std::uint8_t> pages_;
  std::uint16_t free_pages_;
  std::uint16_t next_page_ = 0;
  std::vector<bool> page_free_;
  std::vector<Slot> slots_;
};

int last_error = 0;
void RecordError(int code) { last_error = code; }

constexpr int kSlots = 48;

class BlockStoreModelTest : public ::testing::Test {
 protected:
  void SetUp() override { old_handler_ = SetRunTimeErrorHandler(RecordError); }
  void TearDown() override {
    for (int i = 0; i < kSlots; ++i) BlockFree(slots_[i], sizes_[i]);
    BlockStoreShutdown();
    SetBlockStoreConfig({});
    SetRunTimeErrorHandler(old_handler_);
  }

  std::vector<std::uint8_t> Pattern(std::uint16_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random_());
    return bytes;
  }

  // Mostly small blocks, some of the longest lengths, odd and even.
  std::uint16_t Size() {
    const std::uint32_t pick = random_() % 16;
    if (pick == 0) return 0;
    if (pick < 4) return static_cast<std::uint16_t>(65535 - random_() % 16);
    if (pick < 8) return static_cast<std::uint16_t>(1 + random_() % 30000);
    return static_cast<std::uint16_t>(1 + random_() % 3000);
  }

  void ExpectAsTheModel(const SlidingStore& model, int step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(last_error, 0);
    ASSERT_EQ(ExtendedUsedBytes(), model.Used());
    ASSERT_EQ(ExtendedFreeBytes(), model.Free());
    ASSERT_EQ(ExpandedFreePages(), model.FreePages());
    ASSERT_EQ(ExpandedNextPage(), model.NextPage());
    for (int i = 0; i < kSlots; ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(slots_[i].Kind, model.At(i).Kind);
      if (slots_[i].Kind == SlotKind::Expanded) {
        for (int p = 0; p < PagesFor(sizes_[i]); ++p) ASSERT_EQ(slots_[i].Pages[p], model.At(i).Pages[p]);
      }
      std::vector<std::uint8_t> back(sizes_[i]);
      if (!back.empty()) BlockRead(slots_[i], back.data(), sizes_[i]);
      ASSERT_TRUE(back == model_bytes_[i]) << "the block's bytes";
      if (slots_[i].Kind == SlotKind::Extended && sizes_[i] % 2 != 0) {
        ASSERT_EQ(BlockData(slots_[i], sizes_[i])[sizes_[i]], 0) << "the pad byte";
      }
    }
  }

  // Gives slot i a block of size bytes (in the store and the model) and
  // fresh bytes written into it, either copied in or made where it lies.
  void Store(SlidingStore& model, int i, std::uint16_t size) {
    sizes_[i] = size;
    model_bytes_[i] = Pattern(size);
    model.Write(i, model_bytes_[i]);
    std::uint8_t* where = random_() % 2 == 0 ? BlockDataForWrite(slots_[i], size) : nullptr;
    if (where != nullptr) {
      std::copy(model_bytes_[i].begin(), model_bytes_[i].end(), where);
    } else {
      BlockWrite(slots_[i], model_bytes_[i].data(), size);
    }
  }

  // Random steps on the first `slots` slots.
  void Run(std::uint32_t extended_kb, std::uint16_t pages, int slots, int steps) {
    SetBlockStoreConfig({extended_kb, pages});
    BlockStoreInit(true, true);
    SlidingStore model(ExtendedTotalBytes(), ExpandedTotalPages(), kSlots);
    for (int step = 0; step < steps; ++step) {
      slots_in_use_ = slots;
      const int i = static_cast<int>(random_() % slots);
      const std::uint32_t op = random_() % 10;
      if (op < 3) {
        // A new block for a slot: freed first when it holds one.
        BlockFree(slots_[i], sizes_[i]);
        model.Free(i, sizes_[i]);
        const std::uint16_t size = Size();
        ASSERT_TRUE(BlockAlloc(slots_[i], size));
        model.Alloc(i, size);
        Store(model, i, size);
      } else if (op < 5) {
        BlockFree(slots_[i], sizes_[i]);
        model.Free(i, sizes_[i]);
        sizes_[i] = 0;
        model_bytes_[i].clear();
      } else if (op < 8) {
        // As a board packed back at its new length; a few keep their even one.
        const std::uint16_t size =
            random_() % 3 == 0 && sizes_[i] > 1 ? static_cast<std::uint16_t>(sizes_[i] ^ 1) : Size();
        ASSERT_TRUE(BlockResize(slots_[i], sizes_[i], size));
        model.Resize(i, sizes_[i], size);
        Store(model, i, size);
      } else {
        ScratchStep(model, i);
      }
      ExpectAsTheModel(model, step);
    }
  }

  // Bytes put in the scratch survive a free or one resize of another slot,
  // and an empty slot adopts some of them as its block, as an allocation and
  // a write of them would leave it. The scratch is there exactly when the
  // sliding store's free space past its blocks and the margin holds it.
  void ScratchStep(SlidingStore& model, int i) {
    const std::size_t size = random_() % 4 == 0 ? 1 + random_() % 400000 : 1 + random_() % 70000;
    const std::span<std::uint8_t> scratch = BlockScratch(size);
    ASSERT_EQ(!scratch.empty(), model.ScratchFits(size)) << size;
    if (scratch.empty()) return;
    std::vector<std::uint8_t> put(size);
    for (auto& byte : put) byte = static_cast<std::uint8_t>(random_());
    std::copy(put.begin(), put.end(), scratch.begin());
    const int other = static_cast<int>(random_() % slots_in_use_);
    if (other != i) {
      const std::uint16_t size_now = random_() % 2 == 0 ? 0 : Size();
      ASSERT_TRUE(BlockResize(slots_[other], sizes_[other], size_now));
      model.Resize(other, sizes_[other], size_now);
      Store(model, other, size_now);
      if (random_() % 2 == 0) {
        BlockFree(slots_[other], sizes_[other]);
        model.Free(other, sizes_[other]);
        sizes_[other] = 0;
        model_bytes_[other].clear();
      }
    }
    ASSERT_TRUE(std::equal(put.begin(), put.end(), scratch.begin())) << "the scratch kept";
    BlockFree(slots_[i], sizes_[i]);
    model.Free(i, sizes_[i]);
    sizes_[i] = 0;
    model_bytes_[i].clear();
    const std::size_t from = random_() % std::min<std::size_t>(size, 64);
    const auto adopted =
        static_cast<std::uint16_t>(std::min<std::size_t>(size - from, 1 + random_() % 65535));
    const std::uint8_t* bytes = scratch.data() + from;
    if (!BlockAdopt(slots_[i], bytes, adopted)) {
      // Only an odd block whose pad byte would lie past the end of the pool.
      ASSERT_EQ(adopted % 2, 1);
      ASSERT_EQ(from + adopted, size);
      ASSERT_TRUE(BlockAlloc(slots_[i], adopted));
      BlockWrite(slots_[i], bytes, adopted);
    } else {
      ASSERT_EQ(BlockData(slots_[i], adopted), bytes) << "no copy";
    }
    model.Alloc(i, adopted);
    sizes_[i] = adopted;
    model_bytes_[i].assign(bytes, bytes + adopted);
    model.Write(i, model_bytes_[i]);
  }

  std::mt19937 random_{2024};
  int slots_in_use_ = kSlots;
  std::array<BoardSlot, kSlots> slots_{};
  std::array<std::uint16_t, kSlots> sizes_{};
  std::array<std::vector<std::uint8_t>, kSlots> model_bytes_{};
  RunTimeErrorHandler old_handler_ = nullptr;
};

TEST_F(BlockStoreModelTest, ExtendedPoolNearFullWithExpandedPagesAndTheHeapBehind) {
  Run(512, 12, kSlots, 1500);
}

TEST_F(BlockStoreModelTest, ExtendedPoolAlone) { Run(1024, 0, kSlots, 1500); }

// A pool of one to three blocks: the scratch often lies below all of them,
// and the one block left is resized under it.
TEST_F(BlockStoreModelTest, ExtendedPoolOfAFewBlocks) { Run(1024, 0, 3, 1500); }

TEST_F(BlockStoreModelTest, ExtendedPoolSmallerThanTheScratchMargin) { Run(40, 6, kSlots, 800); }

TEST_F(BlockStoreModelTest, ExpandedPagesAndTheHeapWithoutAnExtendedPool) { Run(0, 16, kSlots, 600); }

}  // namespace
}  // namespace yrk
