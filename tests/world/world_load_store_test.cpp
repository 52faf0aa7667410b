// Where a world load stores its boards: whatever the pools the store has,
// through its scratch or a buffer of the file's own, every board's slot
// holds the bytes saved, in the pool the allocation rule gives it in turn
// (the extended pool while its used bytes have room, then expanded pages,
// then the heap), with the store's figures that rule leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/world_save.h"
#include "store/runtime_error.h"
#include "world/world_file_fixture.h"

namespace yrk::testing {
namespace {

int last_error = 0;
void RecordError(int code) { last_error = code; }

std::uint32_t Even(std::uint32_t size) { return (size + 1u) & ~1u; }

std::vector<Bytes> AllSlots() {
  std::vector<Bytes> slots;
  for (int i = 0; i <= TheWorld.BoardCount; ++i) slots.push_back(SlotBytes(i));
  return slots;
}

struct Expected {
  std::vector<SlotKind> Kinds;
  std::uint32_t Used = 0;
  std::uint16_t FreePages = 0;
  int Failed = -1;  // the first board no pool takes
};

// The allocation rule, board after board, into a store the old world has
// left empty.
Expected ByTheRule(const std::vector<std::uint16_t>& lengths, const BlockStoreConfig& config) {
  Expected e;
  const std::uint32_t total = std::min<std::uint32_t>(config.ExtendedFreeKb, 16384) * 1024u;
  e.FreePages = config.ExtendedFreeKb >= 16384 ? 0 : config.ExpandedFreePages;
  std::uint64_t heap = 0;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    const std::uint16_t len = lengths[i];
    const int pages = (len + 16383) / 16384;
    if (e.Used + Even(len) <= total) {
      e.Kinds.push_back(SlotKind::Extended);
      e.Used += Even(len);
    } else if (pages <= e.FreePages) {
      e.Kinds.push_back(SlotKind::Expanded);
      e.FreePages = static_cast<std::uint16_t>(e.FreePages - pages);
    } else if (config.HeapLimitBytes == 0 || heap + len <= config.HeapLimitBytes) {
      e.Kinds.push_back(SlotKind::Heap);
      heap += len;
    } else {
      e.Failed = static_cast<int>(i);
      return e;
    }
  }
  return e;
}

TEST_F(WorldFileTest, ALoadStoresEachBoardInThePoolTheAllocationRuleGivesItWithItsBytesAsSaved) {
  BuildWorld(40);
  SwitchBoard(0);
  ASSERT_TRUE(SaveWorld(Path("WIDE"), ".YRK"));
  const std::vector<Bytes> slots = AllSlots();
  std::vector<std::uint16_t> lengths;
  std::uint32_t stored = 0;
  for (int i = 0; i <= 40; ++i) {
    lengths.push_back(TheWorld.BoardLen[i]);
    stored += Even(TheWorld.BoardLen[i]);
  }
  const Bytes file = ReadBytes(Path("WIDE.YRK"));
  ASSERT_LT(stored + 1024, 65536u) << "a pool that takes every board but not the scratch";
  // A copy with board 30's length word past the end of the file.
  Bytes damaged = file;
  std::size_t at = kWorldHeaderSize;
  for (int i = 0; i < 30; ++i) at += 2 + lengths[static_cast<std::size_t>(i)];
  PutInt16(damaged.data() + at, 30000);
  WriteBytes(Path("BAD.YRK"), damaged);

  struct DefaultStoreAfter {
    ~DefaultStoreAfter() { SetBlockStoreConfig({}); }
  } restore;
  const RunTimeErrorHandler old_handler = SetRunTimeErrorHandler(RecordError);
  struct Case {
    const char* what;
    BlockStoreConfig config;
    const char* world;
    bool through_scratch;
    WorldLoadOutcome outcome;
  };
  const std::uint32_t fits_kb = (stored + 1023) / 1024 + 1;
  const Case cases[] = {
      {"extended, through the scratch", {}, "WIDE", true, WorldLoadOutcome::kLoaded},
      {"extended, too small for the scratch",
       {.ExtendedFreeKb = fits_kb},
       "WIDE",
       false,
       WorldLoadOutcome::kLoaded},
      {"extended, expanded and the heap",
       {.ExtendedFreeKb = 4, .ExpandedFreePages = 2},
       "WIDE",
       false,
       WorldLoadOutcome::kLoaded},
      {"expanded, then the heap",
       {.ExtendedFreeKb = 0, .ExpandedFreePages = 1},
       "WIDE",
       false,
       WorldLoadOutcome::kLoaded},
      {"the heap alone", {.ExtendedFreeKb = 0}, "WIDE", false, WorldLoadOutcome::kLoaded},
      {"a failed allocation partway",
       {.ExtendedFreeKb = 4, .HeapLimitBytes = stored / 3},
       "WIDE",
       false,
       WorldLoadOutcome::kNoRoom},
      {"a refused board", {}, "BAD", true, WorldLoadOutcome::kBadBoard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseWorldStore();
    OpenBoardStore(true, true, c.config);
    NewWorld();
    const std::uint32_t empty_used = ExtendedUsedBytes();
    const std::uint16_t empty_pages = ExpandedFreePages();
    std::span<const std::uint8_t> scratch;
    EXPECT_EQ(ReadWorldFileToScratch(Path(std::string(c.world) + ".YRK"), scratch), c.through_scratch);
    last_error = 0;
    const WorldLoadResult result = LoadWorld(Path(c.world), ".YRK");
    const Expected e = ByTheRule(lengths, c.config);
    ASSERT_EQ(result.Outcome, c.outcome);
    if (c.outcome == WorldLoadOutcome::kBadBoard) {
      EXPECT_EQ(result.Board, 30);
    } else if (c.outcome == WorldLoadOutcome::kNoRoom) {
      ASSERT_GT(e.Failed, 0);
      EXPECT_EQ(result.Board, e.Failed);
      EXPECT_EQ(last_error, kHeapOverflow);
    } else {
      ASSERT_TRUE(result.Loaded());
      EXPECT_EQ(last_error, 0);
      EXPECT_EQ(AllSlots(), slots);
      for (int i = 0; i <= 40; ++i) EXPECT_EQ(TheWorld.BoardSlots[i].Kind, e.Kinds[i]) << i;
      EXPECT_EQ(ExtendedUsedBytes(), e.Used);
      EXPECT_EQ(ExpandedFreePages(), e.FreePages);
      continue;
    }
    // Refused: the empty world again, stored as before the load.
    ExpectEmptyWorld();
    EXPECT_EQ(ExtendedUsedBytes(), empty_used);
    EXPECT_EQ(ExpandedFreePages(), empty_pages);
  }
  SetRunTimeErrorHandler(old_handler);
}

}  // namespace
}  // namespace yrk::testing
