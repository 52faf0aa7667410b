// World files read into values without a running game, written back from
// them, and what LoadWorld reports for every file it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "board/world_save.h"
#include "game/world_load.h"
#include "world/board_codec.h"
#include "world/world_codec.h"
#include "world/world_file_fixture.h"

namespace yrk::testing {
namespace {

namespace fs = std::filesystem;

// The file's stored bytes of each board, in order.
std::vector<Bytes> FileBoards(const Bytes& file, int last) {
  // Cuts the file without the decoder under test, to have something independent to compare with.
  // last is the highest board number, so 2 gives three boards. Lengths are not compared with the
  // file's size, so the file must be whole.
  std::vector<Bytes> boards;
  std::size_t pos = kWorldHeaderSize;
  for (int i = 0; i <= last; ++i) {
    // The length is stored low byte first and leaves out its own two bytes: 0x34 0x12 means 0x1234
    // bytes follow.
    const std::size_t len = file[pos] | (file[pos + 1] << 8);
    boards.emplace_back(file.begin() + static_cast<long>(pos + 2),
                        file.begin() + static_cast<long>(pos + 2 + len));
    pos += 2 + len;
  }
  return boards;
}

// The world in memory as far as a decode could change it.
struct WorldSnapshot {
  std::vector<Bytes> slots;
  Bytes info;
  Bytes live;
  std::uint32_t used = 0;
  std::int16_t board_count = 0;
  bool operator==(const WorldSnapshot&) const = default;
};

// BoardCount is the number of the last board, so the loop includes it.
WorldSnapshot Snapshot() {
  WorldSnapshot s;
  for (int i = 0; i <= TheWorld.BoardCount; ++i) s.slots.push_back(SlotBytes(i));
  s.info = WorldInfoBytes();
  s.live = EncodeBoard(TheWorld.Board);
  s.used = ExtendedUsedBytes();
  s.board_count = TheWorld.BoardCount;
  return s;
}

// Gives the tests a sound file of three boards, saved with board 1 current, and the parts to
// compare against. Tests damage copies of good_, not good_ itself.
class WorldCodecTest : public WorldFileTest {
 protected:
  void SetUp() override {
    WorldFileTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so this check keeps the
    // rest from building on a half-made fixture.
    ASSERT_FALSE(HasFatalFailure());
    BuildWorld(2);
    SwitchBoard(1);
    ASSERT_TRUE(SaveWorld(Path("GOOD"), ".YRK"));
    good_ = ReadBytes(Path("GOOD.YRK"));
    boards_ = FileBoards(good_, 2);
    info_ = WorldInfoBytes();
  }
  Bytes good_;
  std::vector<Bytes> boards_;
  Bytes info_;
};

TEST_F(WorldCodecTest, DecodingAFileGivesEveryBoardWithTheWorldInMemoryUntouched) {
  // A world of two boards, unlike the file's three, so that values leaking from the file into
  // memory would change the snapshot.
  BuildWorld(1);
  SwitchBoard(1);
  const WorldSnapshot before = Snapshot();

  const DecodedWorld world = DecodeWorldFile(good_);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(world.Sound());
  EXPECT_EQ(world.Header.FirstWord, -1);
  EXPECT_EQ(world.Header.BoardCount, 2);
  // With -1 in the first word the board count is in the second, so the world info starts after two
  // words, at 4.
  EXPECT_EQ(world.Header.InfoOffset, 4u);
  Bytes info(kStoredWorldInfoSize);
  StoreWorldInfo(world.Info, info.data());
  EXPECT_EQ(info, info_);
  EXPECT_EQ(world.Info.CurrentBoard, 1);
  ASSERT_EQ(world.Boards.size(), 3u);
  for (int i = 0; i <= 2; ++i) {
    SCOPED_TRACE(i);
    const DecodedBoard& board = world.Boards[static_cast<std::size_t>(i)];
    EXPECT_EQ(board.Fault, BoardFault::kNone);
    EXPECT_TRUE(BoardFaultNotes(board).empty());
    EXPECT_EQ(board.Value.Name.View(), "Board " + std::to_string(i));
    EXPECT_EQ(board.Value.Tiles[0][0], (Tile{EDGE, 0}));
    // Offset points past the board's two length bytes and Length leaves them out, which is why the
    // slice equals the FileBoards entry.
    EXPECT_EQ(Bytes(good_.begin() + static_cast<long>(board.Offset),
                    good_.begin() + static_cast<long>(board.Offset + board.Length)),
              boards_[static_cast<std::size_t>(i)]);
    EXPECT_EQ(EncodeBoard(board.Value), boards_[static_cast<std::size_t>(i)]);
  }
  Bytes again;
  ASSERT_TRUE(EncodeWorldFile(world, again));
  EXPECT_EQ(again, good_);
}

TEST_F(WorldCodecTest, DamagedBoardsAreReportedEachAndTheListStopsWhereBoardsCannotBeFound) {
  Bytes file = good_;
  // The first byte of board 1's data, after its length word; the tests below use the same name for
  // the length word, two bytes earlier.
  const std::size_t board1 = kWorldHeaderSize + 2 + boards_[0].size() + 2;
  // Board 1: the player and one object with its script (32 bytes).
  const std::size_t count_at = board1 + boards_[1].size() - kStoredStatSize * 2 - 32 - 2;
  // The stored count is the last stat's number, so player and object give 1. Checking it first
  // proves the offset before it is overwritten.
  ASSERT_EQ(GetInt16(&file[count_at]), 1);
  PutInt16(&file[count_at], -4);
  const DecodedWorld world = DecodeWorldFile(file);
  EXPECT_FALSE(world.Sound());
  EXPECT_EQ(world.FirstBadBoard(), 1);
  // Board 2 is still found, because its place follows from board 1's length and not from its
  // contents.
  ASSERT_EQ(world.Boards.size(), 3u) << "a damaged board does not stop the list";
  EXPECT_EQ(world.Boards[1].Fault, BoardFault::kDamaged);
  EXPECT_TRUE(world.Boards[1].Repairs.StatCountClamped);
  EXPECT_EQ(BoardFaultNotes(world.Boards[1]).size(), 1u);
  EXPECT_EQ(world.Boards[2].Fault, BoardFault::kNone);

  // The first cut leaves one byte of board 1's two-byte length; the second leaves the whole length
  // but only ten bytes of data. Either way there is no place to look for board 2, so the list ends
  // at the faulty board.
  const struct {
    const char* what;
    std::size_t size;  // the file cut to this
    BoardFault fault;
  } cuts[] = {
      {"inside board 1's length", board1 - 1, BoardFault::kNoLength},
      {"inside board 1", board1 + 10, BoardFault::kPastEnd},
  };
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.what);
    const DecodedWorld cut = DecodeWorldFile(Bytes(good_.begin(), good_.begin() + static_cast<long>(c.size)));
    ASSERT_EQ(cut.Boards.size(), 2u);
    EXPECT_EQ(cut.Boards[1].Fault, c.fault);
    EXPECT_EQ(BoardFaultNotes(cut.Boards[1]).size(), 1u);
  }
}

// The loader's check lists what the decoder does: header, info, each
// board's place, fault, repairs and name, on every cut of a file and on
// damaged lengths, counts and headers.
TEST_F(WorldCodecTest, CheckingAFileListsWhatDecodingItDoes) {
  const std::size_t board1 = kWorldHeaderSize + 2 + boards_[0].size();
  std::vector<Bytes> inputs;
  for (std::size_t len = 0; len <= good_.size(); ++len) inputs.emplace_back(good_.begin(), good_.begin() + len);
  // One word is overwritten in a copy. {0, 3} moves the count to the first word, {2, 1} and {2, 3}
  // claim one board fewer and one more than the file holds, and 65501 - 65536 = -35 has the same
  // two bytes as the length 65501. The last entry hits board 1's stat count.
  const struct {
    std::size_t at;
    std::int16_t value;
  } words[] = {{0, -2}, {0, 3}, {2, 251}, {2, -1}, {2, 1}, {2, 3}, {board1, 65501 - 65536}, {board1, 0},
               {board1, 3}, {board1 + 2 + boards_[1].size() - kStoredStatSize * 2 - 32 - 2, -4}};
  for (const auto& w : words) {
    Bytes file = good_;
    PutInt16(file.data() + w.at, w.value);
    inputs.push_back(file);
  }
  for (const Bytes& file : inputs) {
    SCOPED_TRACE(::testing::PrintToString(file.size()));
    const DecodedWorld decoded = DecodeWorldFile(file);
    const CheckedWorld checked = CheckWorldFile(file.data(), file.size());
    EXPECT_EQ(checked.Header.Fault, decoded.Header.Fault);
    EXPECT_EQ(checked.Header.BoardCount, decoded.Header.BoardCount);
    EXPECT_EQ(checked.Header.InfoOffset, decoded.Header.InfoOffset);
    Bytes checked_info(kStoredWorldInfoSize), decoded_info(kStoredWorldInfoSize);
    StoreWorldInfo(checked.Info, checked_info.data());
    StoreWorldInfo(decoded.Info, decoded_info.data());
    EXPECT_EQ(checked_info, decoded_info);
    EXPECT_EQ(checked.Sound(), decoded.Sound());
    EXPECT_EQ(checked.FirstBadBoard(), decoded.FirstBadBoard());
    EXPECT_EQ(checked.CurrentBoardListed(), decoded.CurrentBoardListed());
    ASSERT_EQ(checked.Boards.size(), decoded.Boards.size());
    for (std::size_t i = 0; i < checked.Boards.size(); ++i) {
      const CheckedBoard& a = checked.Boards[i];
      const DecodedBoard& b = decoded.Boards[i];
      EXPECT_EQ(a.Offset, b.Offset) << i;
      EXPECT_EQ(a.Length, b.Length) << i;
      EXPECT_EQ(a.Fault, b.Fault) << i;
      EXPECT_EQ(RepairNotes(a.Repairs), RepairNotes(b.Repairs)) << i;
      EXPECT_EQ(a.Repairs.UnreadBytes, b.Repairs.UnreadBytes) << i;
      if (b.Fault == BoardFault::kNone || b.Fault == BoardFault::kDamaged) {
        EXPECT_EQ(a.Name.View(), b.Value.Name.View()) << i;
      }
    }
  }
}

TEST_F(WorldCodecTest, HeaderFormsAndTheirFaults) {
  // With -1 first, the count is the second word and the info starts at 4; a first word such as 3
  // is itself the count, with the info at 2. The last board's number may be 250 but not 251 or -1.
  // A refused count is still reported, while a file one byte short of 512 gives 0.
  const struct {
    std::int16_t first, second;
    std::size_t size;
    WorldHeaderFault fault;
    std::int16_t board_count;
    std::size_t info_offset;
  } cases[] = {
      {-1, 2, 512, WorldHeaderFault::kNone, 2, 4},
      {3, 0, 512, WorldHeaderFault::kNone, 3, 2},
      {-1, 250, 512, WorldHeaderFault::kNone, 250, 4},
      {-1, 251, 512, WorldHeaderFault::kTooManyBoards, 251, 4},
      {-1, -1, 512, WorldHeaderFault::kTooManyBoards, -1, 4},
      {251, 0, 512, WorldHeaderFault::kTooManyBoards, 251, 2},
      {-2, 2, 512, WorldHeaderFault::kNewerFormat, -2, 2},
      {-1, 2, 511, WorldHeaderFault::kTooShort, 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second) + " " + std::to_string(c.size));
    Bytes header(c.size, 0);
    PutInt16(header.data(), c.first);
    PutInt16(header.data() + 2, c.second);
    const WorldHeader read = ReadHeader(header.data(), header.size());
    EXPECT_EQ(read.Fault, c.fault);
    EXPECT_EQ(read.BoardCount, c.board_count);
    EXPECT_EQ(read.InfoOffset, c.info_offset);
  }
}

// The other boards are checked in place and stored as the file holds them.
TEST_F(WorldCodecTest, LoadingDecodesOnlyTheBoardItMakesLive) {
  BuildWorld(1);
  const std::uint64_t before = DecodedBoardCount();
  ASSERT_TRUE(LoadWorld(Path("GOOD"), ".YRK"));
  EXPECT_EQ(DecodedBoardCount() - before, 1u);
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 1);
  EXPECT_EQ(EncodeBoard(TheWorld.Board), boards_[1]) << "the live board is the decoded current board";
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(SlotBytes(i), boards_[static_cast<std::size_t>(i)]) << i;
}

TEST_F(WorldCodecTest, LoadWorldSaysWhyItRefusesAFile) {
  const std::size_t board1 = kWorldHeaderSize + 2 + boards_[0].size();
  const auto with_word = [&](std::size_t at, std::int16_t value) {
    Bytes file = good_;
    PutInt16(file.data() + at, value);
    return file;
  };
  // Board is -1 where the fault belongs to no single board. A length of -1 reads as 65535, which
  // also runs past the end, yet kTooLong must be reported. A length of 40 stays inside the file
  // but is too little for a board. The current board is at byte 13 of the info, which starts at 4;
  // 3 is one past the last board.
  const struct {
    const char* what;
    Bytes file;
    WorldLoadOutcome outcome;
    int board;
    BoardFault fault;
  } cases[] = {
      {"header cut short", Bytes(good_.begin(), good_.begin() + 100), WorldLoadOutcome::kTooShort, -1,
       BoardFault::kNone},
      {"world type -2", with_word(0, -2), WorldLoadOutcome::kNewerFormat, -1, BoardFault::kNone},
      {"252 boards", with_word(2, 251), WorldLoadOutcome::kTooManyBoards, -1, BoardFault::kNone},
      {"no length for board 1", Bytes(good_.begin(), good_.begin() + static_cast<long>(board1 + 1)),
       WorldLoadOutcome::kBadBoard, 1, BoardFault::kNoLength},
      {"board 1 past the end", with_word(board1, 30000), WorldLoadOutcome::kBadBoard, 1,
       BoardFault::kPastEnd},
      {"board 1 too long", with_word(board1, -1), WorldLoadOutcome::kBadBoard, 1, BoardFault::kTooLong},
      {"board 1 too short", with_word(board1, 40), WorldLoadOutcome::kBadBoard, 1, BoardFault::kDamaged},
      {"current board 3", with_word(4 + 13, 3), WorldLoadOutcome::kBadCurrentBoard, -1, BoardFault::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilt for each case, since a refused load empties the world and the next case would
    // otherwise prove nothing.
    BuildWorld(1);
    WriteBytes(Path("BAD.YRK"), c.file);
    const WorldLoadResult result = LoadWorld(Path("BAD"), ".YRK");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Outcome, c.outcome);
    EXPECT_EQ(result.Board, c.board);
    EXPECT_EQ(result.Fault, c.fault);
    // These files are refused with the old world already given up, so the caller is told that it
    // is gone.
    EXPECT_TRUE(result.WorldReplaced());
    ExpectEmptyWorld();
  }
  // BAD.YRK still holds the last case, so that one must stay last: its current board, 3, is
  // reported with the refusal.
  const WorldLoadResult current = LoadWorld(Path("BAD"), ".YRK");
  EXPECT_EQ(current.CurrentBoard, 3);

  // A folder with the right name exists but is no world file; it must be reported like a name that
  // is not there, and the world in memory must survive both.
  fs::create_directory(Path("FOLDER.YRK"));
  for (const char* name : {"NOPE", "FOLDER"}) {
    SCOPED_TRACE(name);
    BuildWorld(1);
    const WorldLoadResult result = LoadWorld(Path(name), ".YRK");
    EXPECT_EQ(result.Outcome, WorldLoadOutcome::kMissing);
    EXPECT_FALSE(result.WorldReplaced());
    EXPECT_EQ(TheWorld.Info.Name.View(), "Castle");
  }
  const WorldLoadResult loaded = LoadWorld(Path("GOOD"), ".YRK");
  EXPECT_TRUE(loaded);
  EXPECT_EQ(loaded.Outcome, WorldLoadOutcome::kLoaded);
  EXPECT_EQ(loaded.Header.BoardCount, 2);
}

}  // namespace
}  // namespace yrk::testing
