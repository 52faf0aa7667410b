// A saved file against its plain form: the header, then for every board its
// length word and its slot's bytes, as a save that fetches each slot into
// the staging buffer and writes it would write them. The save gathers them
// from where the slots lie, and fetches only expanded ones, so every kind of
// slot and every mix of kinds must give the same file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/world_save.h"
#include "world/atomic_file.h"
#include "world/world_codec.h"
#include "world/world_file_fixture.h"

namespace yrk::testing {
namespace {

Bytes PlainWorldFile() {
  const int last = TheWorld.BoardCount;
  Bytes file(kWorldHeaderSize);
  StoreWorldHeader(TheWorld.Info, static_cast<std::int16_t>(last), file.data());
  for (int i = 0; i <= last; ++i) {
    std::uint8_t word[2];
    PutInt16(word, static_cast<std::int16_t>(TheWorld.BoardLen[i]));
    file.insert(file.end(), word, word + 2);
    const Bytes slot = SlotBytes(i);
    file.insert(file.end(), slot.begin(), slot.end());
  }
  return file;
}

TEST_F(WorldFileTest, SaveWritesThePlainFileFromEveryKindOfSlot) {
  const struct {
    const char* what;
    BlockStoreConfig config;
  } cases[] = {
      {"extended", {}},
      {"expanded", {0, 64}},
      {"heap", {0, 0}},
      {"expanded, then the heap", {0, 2}},
      {"extended, then expanded, then the heap", {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CloseWorldStore();
    SetBlockStoreConfig(c.config);
    BlockStoreInit(true, true);
    IoBufferSize = kIoBufferStartSize;
    AllocateIoBuffer();
    BuildWorld(6);
    SwitchBoard(3);
    ASSERT_TRUE(SaveWorld(Path("KINDS"), ".YRK"));
    PackBoard();  // the slots as the save left them, for the plain form
    const Bytes plain = PlainWorldFile();
    UnpackBoard(3);
    EXPECT_EQ(ReadBytes(Path("KINDS.YRK")), plain);
    EXPECT_EQ(TheWorld.Board.Name.View(), "Board 3") << "the board is live again";
  }
}

// The gathered write fails as the piece by piece one does: wherever the disk
// fills up, the old save stays and the game goes on.
TEST_F(WorldFileTest, GatheredSaveThatFailsAnywhereKeepsTheOldSave) {
  SetBlockStoreConfig({0, 2});  // expanded pages, then the heap
  CloseWorldStore();
  BlockStoreInit(true, true);
  IoBufferSize = kIoBufferStartSize;
  AllocateIoBuffer();
  BuildWorld(4);
  ASSERT_TRUE(SaveWorld("KEEP", ".SAV"));
  const Bytes old = ReadBytes(Path("KEEP.SAV"));
  TheWorld.Info.Score = 4321;
  for (std::size_t after = 0; after < old.size(); after += 97) {
    SCOPED_TRACE(after);
    SetAtomicFault(AtomicFault::kFailWrite, after, ENOSPC);
    EXPECT_FALSE(SaveWorld("KEEP", ".SAV"));
    SetAtomicFault(AtomicFault::kNone);
    ASSERT_EQ(ReadBytes(Path("KEEP.SAV")), old);
  }
  ASSERT_TRUE(SaveWorld("KEEP", ".SAV"));
  EXPECT_NE(ReadBytes(Path("KEEP.SAV")), old);
}

}  // namespace
}  // namespace yrk::testing
