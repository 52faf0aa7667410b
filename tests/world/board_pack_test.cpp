/*
 * Packs boards into their stored bytes and back, and checks both the exact bytes and the board
 * that results. A test draws the world's current board, packs it into a slot, reads the slot's
 * bytes back, then unpacks or hands bytes straight to the decoder. The second half takes the bytes
 * of one good sample board, damages them and checks that decoding reports it and still leaves a
 * usable board. The tests share the global world, store and staging buffer, so the fixtures reset
 * these before each test and close the store after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "frame/engine_reset.h"
#include "game/world_load.h"
#include "store/runtime_error.h"
#include "store/store.h"
#include "support/engine_fixture.h"
#include "world/board_pack.h"
#include "world/layout.h"
#include "world/model.h"

namespace yrk {
namespace {

// Zeroed in SetUp, so that a code from an earlier test cannot satisfy a later one.
int last_error = 0;
void RecordError(int code) { last_error = code; }

// Legend of the board drawings: the cells from (1,1) rightwards and down;
// cells not drawn stay EMPTY.
const std::map<char, Tile> kLegend{
    {'.', {0, 0x00}},   // EMPTY
    {'#', {22, 0x0E}},  // NORMAL, yellow
    {'@', {4, 0x1F}},   // PLAYER
    {'O', {36, 0x0F}},  // OBJECT
    {'~', {19, 0x9F}},  // WATER
    {'*', {15, 0x0C}},  // STAR
};

// Blanks the inner cells first, so nothing of an earlier drawing shows through; the ring around
// them is left alone. A drawing must fit in 60 by 25 cells, and a character missing from the
// legend makes at() throw.
void DrawBoard(const std::vector<std::string>& rows) {
  Board& board = TheWorld.Board;
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) board.Tiles[x][y] = Tile{};
  }
  for (std::size_t y = 0; y < rows.size(); ++y) {
    // Strings count from 0 and cells from 1: the '@' at column 3 of the sample's row 2 lands on
    // Tiles[4][3], where its stat 0 is placed.
    for (std::size_t x = 0; x < rows[y].size(); ++x) board.Tiles[x + 1][y + 1] = kLegend.at(rows[y][x]);
  }
}

ScriptText NewScript(const std::string& text) { return ScriptText::Copy(text); }

Stat StatAt(int x, int y) {
  Stat stat = DefaultStatTemplate();
  stat.X = static_cast<std::uint8_t>(x);
  stat.Y = static_cast<std::uint8_t>(y);
  // Differs from the 1 of the player that decoding makes up when no stat can be read, so a test
  // can tell the two apart.
  stat.Cycle = 3;
  return stat;
}

// Sets text and length together, as a stat with one needs the other. The length is a signed 16-bit
// number, so a text may have at most 32767 characters.
void GiveScript(Stat& stat, const std::string& text) {
  stat.Script = NewScript(text);
  stat.ScriptLen = static_cast<std::int16_t>(text.size());
}

// The current board's stored bytes, read back from its slot.
std::vector<std::uint8_t> PackedBytes() {
  const int n = TheWorld.Info.CurrentBoard;
  std::vector<std::uint8_t> bytes(TheWorld.BoardLen[n]);
  BlockRead(TheWorld.BoardSlots[n], bytes.data(), TheWorld.BoardLen[n]);
  return bytes;
}

// Decodes from a heap block of exactly the given bytes, so that any read past
// them is caught by the address sanitizer.
bool DecodeExact(const std::vector<std::uint8_t>& bytes) {
  auto block = std::make_unique<std::uint8_t[]>(bytes.size());
  // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
  if (!bytes.empty()) std::memcpy(block.get(), bytes.data(), bytes.size());
  return DecodeBoard(block.get(), bytes.size(), TheWorld.Board).Sound();
}

class BoardPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    last_error = 0;
    // Installed before the store opens, so that errors from here on are recorded; TearDown puts
    // the old handler back once the store is closed.
    old_handler_ = SetRunTimeErrorHandler(RecordError);
    testing::OpenBoardStore(true, true);
    ClearBoard();
  }
  void TearDown() override {
    testing::CloseBoardStore();
    SetRunTimeErrorHandler(old_handler_);
  }

  // A board with varied cells and a few stats, two of them sharing a script.
  void BuildSampleBoard() {
    DrawBoard({
        "##########~~~~~~",
        "#..O....*.~~~~~~",
        "#..@...O..######",
        "##########",
    });
    Board& board = TheWorld.Board;
    board.Name = "Sample";
    board.Info.Message = "Hello";
    board.Info.Exits = {1, 2, 3, 4};
    board.Info.StartX = 4;
    board.Info.StartY = 3;
    // A negative value, to show that the sign survives the 16-bit stored form.
    board.Info.LocalCounters[7] = -1234;
    board.Stats[0] = StatAt(4, 3);
    board.Stats[1] = StatAt(4, 2);
    GiveScript(board.Stats[1], "@guard\r#end\r");
    board.Stats[2] = StatAt(8, 3);
    // Sharing means holding the same text block, not an equal copy; the tests compare the Script
    // handles to see it.
    board.Stats[2].Script = board.Stats[1].Script;
    board.Stats[2].ScriptLen = board.Stats[1].ScriptLen;
    board.Stats[3] = StatAt(9, 2);
    board.Stats[3].StepX = -1;
    board.Stats[3].Follower = 2;
    // The index of the last stat, not the number of stats: 3 here means stats 0 to 3.
    board.StatCount = 3;
  }

  RunTimeErrorHandler old_handler_ = nullptr;
};

TEST_F(BoardPackTest, PackUnpackRepackGivesTheSameBytes) {
  BuildSampleBoard();
  PackBoard();
  const std::vector<std::uint8_t> first = PackedBytes();
  ASSERT_TRUE(UnpackBoard(0));
  const Board& board = TheWorld.Board;
  EXPECT_EQ(board.Name, "Sample");
  EXPECT_EQ(board.Info.Message, "Hello");
  EXPECT_EQ(board.Info.LocalCounters[7], -1234);
  EXPECT_EQ(board.Tiles[4][3], (Tile{4, 0x1F}));
  EXPECT_EQ(board.Tiles[16][3], (Tile{22, 0x0E}));
  EXPECT_EQ(board.Tiles[11][1], (Tile{19, 0x9F}));
  EXPECT_EQ(board.Tiles[60][25], Tile{});
  EXPECT_EQ(board.Tiles[0][0], (Tile{1, 0}));  // the ring is not stored and stays
  ASSERT_EQ(board.StatCount, 3);
  EXPECT_EQ(board.Stats[3].StepX, -1);
  EXPECT_EQ(board.Stats[3].Follower, 2);
  EXPECT_EQ(std::string(board.Stats[1].Script.get(), board.Stats[1].ScriptLen), "@guard\r#end\r");
  EXPECT_EQ(board.Stats[2].Script, board.Stats[1].Script);
  // Equal bytes the second time show that decoding lost nothing that the encoder writes.
  PackBoard();
  EXPECT_EQ(PackedBytes(), first);
}

// An extended or heap block is decoded where it lies, an expanded one from
// its pages gathered into the staging buffer: every kind of slot unpacks the
// same board and packs it back to the same bytes.
TEST_F(BoardPackTest, EverySlotKindUnpacksTheSameBoard) {
  struct Case {
    const char* what;
    BlockStoreConfig config;
    bool use_ems, use_xms;
    SlotKind kind;
  };
  const Case cases[] = {
      {"extended", {}, true, true, SlotKind::Extended},
      {"expanded", {0, 64}, true, true, SlotKind::Expanded},
      {"heap", {0, 0}, true, true, SlotKind::Heap},
  };
  std::vector<std::uint8_t> first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case with a fresh store. The store has to be initialised again after the
    // configuration is set, and the board rebuilt, before anything is packed.
    testing::CloseBoardStore();
    testing::OpenBoardStore(c.use_ems, c.use_xms);
    SetBlockStoreConfig(c.config);
    BlockStoreInit(c.use_ems, c.use_xms);
    ClearBoard();
    BuildSampleBoard();
    PackBoard();
    // Without this check a case could pass while using another kind of slot than the one it is
    // meant for.
    ASSERT_EQ(TheWorld.BoardSlots[0].Kind, c.kind);
    const std::vector<std::uint8_t> packed = PackedBytes();
    // The first case supplies the reference bytes that the later kinds of slot must match.
    if (first.empty()) first = packed;
    EXPECT_EQ(packed, first);
    std::memset(IoBuffer, 0xEE, IoBufferSize);  // an in-place decode must not lean on it
    ASSERT_TRUE(UnpackBoard(0));
    EXPECT_EQ(TheWorld.Board.Name, "Sample");
    EXPECT_EQ(std::string(TheWorld.Board.Stats[1].Script.get(), 12), "@guard\r#end\r");
    EXPECT_EQ(TheWorld.Board.Stats[2].Script, TheWorld.Board.Stats[1].Script);
    PackBoard();
    EXPECT_EQ(PackedBytes(), first);
  }
}

// A run holds at most 255 cells when written, so 60 x 25 = 1500 equal cells give five runs of 255
// and one of 225. With the 51-byte name, 86 bytes of board info, the 2-byte stat count and one
// 33-byte stat, that makes 190 bytes.
TEST_F(BoardPackTest, UniformBoardPacksIntoSixRuns) {
  DrawBoard({});
  TheWorld.Board.StatCount = 0;
  PackBoard();
  const std::vector<std::uint8_t> bytes = PackedBytes();
  ASSERT_EQ(bytes.size(), 51u + 6 * 3 + 86 + 2 + 33);
  const std::vector<std::uint8_t> runs(bytes.begin() + 51, bytes.begin() + 51 + 18);
  EXPECT_EQ(runs, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0,
                                             225, 0, 0}));
}

// Builds stored bytes: name, the given runs, BoardInfo, and stat 0.
std::vector<std::uint8_t> StoredBoard(const std::vector<std::uint8_t>& runs) {
  // The zero fill leaves the name with length 0. The runs should cover all 1500 cells, since the
  // decoder keeps reading runs until the board is full and would otherwise take board info for
  // more of them.
  std::vector<std::uint8_t> bytes(51 + runs.size() + kStoredBoardInfoSize + 2 + kStoredStatSize, 0);
  std::copy(runs.begin(), runs.end(), bytes.begin() + 51);
  std::uint8_t* at = bytes.data() + 51 + runs.size();
  StoreBoardInfo(BoardInfo{}, at);
  // A stored count of 0 still means one record, that of stat 0.
  PutInt16(at + kStoredBoardInfoSize, 0);
  StoreStat(StatAt(30, 12), at + kStoredBoardInfoSize + 2);
  return bytes;
}

// The encoder stops a run at 255, so only the decoder meets a count of 0.
TEST_F(BoardPackTest, RunOfCountZeroFillsTwoHundredFiftySixCells) {
  // 256 + 4 x 255 + 224 = 1500 cells.
  const auto bytes = StoredBoard({0, 5, 7, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 224, 0, 0});
  EXPECT_TRUE(DecodeExact(bytes));
  const Board& board = TheWorld.Board;
  EXPECT_EQ(board.Tiles[60][4], (Tile{5, 7}));  // cell 240
  EXPECT_EQ(board.Tiles[16][5], (Tile{5, 7}));  // cell 256, the last of the run
  EXPECT_EQ(board.Tiles[17][5], Tile{});
}

TEST_F(BoardPackTest, ElementAboveTheTableBecomesTiger) {
  // 53 is the highest element kept; 54 and 255 turn into 42 with their colour unchanged. The
  // replacement does not make the board unsound.
  for (std::uint8_t element : {std::uint8_t{53}, std::uint8_t{54}, std::uint8_t{255}}) {
    const auto bytes = StoredBoard({1, element, 0x4C, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0,
                                    255, 0, 0, 224, 0, 0});
    EXPECT_TRUE(DecodeExact(bytes));
    EXPECT_EQ(TheWorld.Board.Tiles[1][1], (Tile{static_cast<std::uint8_t>(element == 53 ? 53 : 42), 0x4C}));
  }
}

// A sharer stores no text but the negated index of the nearest lower stat holding it: stat 5
// stores -2, and stat 9 stores -5 rather than -2. Unpacking follows that chain back to the single
// text.
TEST_F(BoardPackTest, SharedScriptIsStoredOnceAndSharedAgainAfterUnpacking) {
  DrawBoard({});
  Board& board = TheWorld.Board;
  for (int i = 1; i <= 9; ++i) board.Stats[i] = StatAt(i, 5);
  GiveScript(board.Stats[2], "#cycle 1\r");
  for (int i : {5, 9}) {
    board.Stats[i].Script = board.Stats[2].Script;
    board.Stats[i].ScriptLen = board.Stats[2].ScriptLen;
  }
  board.StatCount = 9;
  PackBoard();
  const std::vector<std::uint8_t> bytes = PackedBytes();
  // Counted from the end, since the length of the runs varies: ten records and the one 9-byte text
  // close the block.
  const std::size_t stats_at = bytes.size() - 10 * kStoredStatSize - 9;
  auto stored_len = [&](int index) {
    // Stat 2's text follows its record directly and pushes the later records back by 9 bytes. The
    // script length sits at offset 23 of a record.
    std::size_t at = stats_at + index * kStoredStatSize + (index > 2 ? 9 : 0);
    return GetInt16(&bytes[at + 23]);
  };
  EXPECT_EQ(stored_len(2), 9);
  EXPECT_EQ(stored_len(5), -2);
  EXPECT_EQ(stored_len(9), -5);
  EXPECT_EQ(stored_len(4), 0);

  ASSERT_TRUE(UnpackBoard(0));
  for (int i : {5, 9}) {
    EXPECT_EQ(board.Stats[i].Script, board.Stats[2].Script) << i;
    EXPECT_EQ(board.Stats[i].ScriptLen, 9) << i;
  }
  EXPECT_EQ(board.Stats[4].Script, nullptr);
}

// Index 0 cannot be named by a sharer, because -0 reads as "no script". Stat 1 therefore stores
// the text itself, although stat 0 holds the same block.
TEST_F(BoardPackTest, ScriptHeldByThePlayerIsReleasedOnce) {
  Board& board = TheWorld.Board;
  board.Stats[1] = StatAt(5, 5);
  GiveScript(board.Stats[0], "#end\r");
  board.Stats[1].Script = board.Stats[0].Script;
  board.Stats[1].ScriptLen = board.Stats[0].ScriptLen;
  board.StatCount = 1;
  PackBoard();  // the sanitizer reports a second release
  ASSERT_TRUE(UnpackBoard(0));
  EXPECT_EQ(std::string(board.Stats[1].Script.get(), 5), "#end\r");
}

// The result is 0 when the buffer already suffices, 1 when it grew and 2 when the request is over
// 65500, which leaves the size alone. Growth rounds up to a multiple of 500, so 41234 gives 41500;
// a smaller request does not shrink the buffer.
TEST_F(BoardPackTest, IoBufferGrowsInStepsOfFiveHundredUpToTheLimit) {
  struct Case {
    std::uint16_t start, needed;
    int result;
    std::uint16_t size;
  };
  const Case cases[] = {
      {20000, 100, 0, 20000},   {20000, 20000, 0, 20000}, {20000, 20001, 1, 20500},
      {20000, 41234, 1, 41500}, {20000, 65500, 1, 65500}, {20000, 65501, 2, 20000},
      {65500, 65500, 0, 65500}, {20500, 20400, 0, 20500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.needed);
    ReleaseIoBuffer();
    // Set between release and allocation, because the new block takes its size from this variable.
    IoBufferSize = c.start;
    AllocateIoBuffer();
    EXPECT_EQ(EnsureIoBuffer(c.needed), c.result);
    EXPECT_EQ(IoBufferSize, c.size);
    IoBuffer[IoBufferSize - 1] = 1;  // the block has the reported size
  }
}

TEST_F(BoardPackTest, LargeBoardGrowsTheBufferAndIsWrittenFromTheStart) {
  BuildSampleBoard();
  Board& board = TheWorld.Board;
  const std::string text(160, 'x');
  // These 147 separate texts bring the board to 29071 bytes, well past the starting 20000.
  for (int i = 4; i <= 150; ++i) {
    board.Stats[i] = StatAt(1 + i % 60, 5 + i / 60);
    GiveScript(board.Stats[i], text + std::to_string(i));
  }
  board.StatCount = 150;
  PackBoard();
  const std::vector<std::uint8_t> bytes = PackedBytes();
  ASSERT_GT(bytes.size(), 20000u);
  EXPECT_GE(IoBufferSize, bytes.size());
  // Together with the checks around it this allows just one size, 29500: large enough, less than
  // 500 to spare and a whole number of steps.
  EXPECT_LT(IoBufferSize - 500u, bytes.size());
  EXPECT_EQ((IoBufferSize - 20000) % 500, 0);
  ASSERT_TRUE(UnpackBoard(0));
  EXPECT_EQ(board.Name, "Sample");
  EXPECT_EQ(std::string(board.Stats[150].Script.get(), board.Stats[150].ScriptLen), text + "150");
  PackBoard();
  EXPECT_EQ(PackedBytes(), bytes);
}

TEST_F(BoardPackTest, BoardOverTheLimitIsAHeapOverflow) {
  Board& board = TheWorld.Board;
  // Two separate texts of 32767 make 65534 bytes, over the limit of 65500 before anything else is
  // counted. One shared text would be stored once and fit.
  for (int i = 1; i <= 2; ++i) {
    board.Stats[i] = StatAt(i, 1);
    GiveScript(board.Stats[i], std::string(32767, 'y'));
  }
  board.StatCount = 2;
  PackBoard();
  EXPECT_EQ(last_error, kHeapOverflow);
}

TEST_F(BoardPackTest, SwitchingKeepsEachBoardAndNumbersAboveTheCountReloadTheCurrent) {
  // The count is the highest board number, so 0 and 1 are valid and 7 is not.
  TheWorld.BoardCount = 1;
  BuildSampleBoard();
  // The never-packed board 1 has no bytes: unsound, an empty board with its player.
  EXPECT_FALSE(SwitchBoard(1));
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 1);
  EXPECT_EQ(TheWorld.Board.StatCount, 0);
  ClearBoard();
  TheWorld.Board.Name = "Second";
  // Leaving a board packs it first; that is how "Second" can be found again further down.
  ASSERT_TRUE(SwitchBoard(0));
  EXPECT_EQ(TheWorld.Board.Name, "Sample");
  ASSERT_TRUE(SwitchBoard(7));
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 0);
  EXPECT_EQ(TheWorld.Board.Name, "Sample");
  ASSERT_TRUE(SwitchBoard(1));
  EXPECT_EQ(TheWorld.Board.Name, "Second");
  FreeBoardSlots();
  EXPECT_EQ(TheWorld.BoardSlots[0].Kind, SlotKind::Empty);
  EXPECT_EQ(TheWorld.BoardSlots[1].Kind, SlotKind::Empty);
  EXPECT_EQ(ExtendedUsedBytes(), 0u);
}

// --- damaged boards -------------------------------------------------------

class DamagedBoardTest : public BoardPackTest {
 protected:
  void SetUp() override {
    ResetEngine();
    BoardPackTest::SetUp();
    BuildSampleBoard();
    PackBoard();
    good_ = PackedBytes();
  }
  // What must hold after any decode, however damaged the bytes: a stat count inside the list,
  // positions no further out than the ring, and a script exactly when the length is above 0. The
  // count is asserted first because the loop indexes by it.
  void ExpectSaneBoard() {
    const Board& board = TheWorld.Board;
    ASSERT_GE(board.StatCount, 0);
    ASSERT_LT(board.StatCount, kMaxStats);
    for (int i = 0; i <= board.StatCount; ++i) {
      const Stat& stat = board.Stats[i];
      EXPECT_LE(stat.X, kBoardWidth + 1);
      EXPECT_LE(stat.Y, kBoardHeight + 1);
      EXPECT_GE(stat.ScriptLen, 0);
      EXPECT_EQ(stat.Script == nullptr, stat.ScriptLen == 0);
    }
  }
  // Offset of stat i's record in the sample board (stat 1 carries 12 bytes of text).
  std::size_t StatOffset(int i) const {
    // Counted from the end: stat 3 starts 33 bytes before it, stat 2 66 bytes, and stat 1, with
    // its text in between, 111 bytes.
    return good_.size() - 4 * kStoredStatSize - 12 + i * kStoredStatSize + (i > 1 ? 12 : 0);
  }
  std::vector<std::uint8_t> good_;
};

TEST_F(DamagedBoardTest, EveryTruncationIsRefusedAndLeavesASaneBoard) {
  for (std::size_t len = 0; len < good_.size(); ++len) {
    SCOPED_TRACE(len);
    const std::vector<std::uint8_t> cut(good_.begin(), good_.begin() + len);
    EXPECT_FALSE(DecodeExact(cut));
    ExpectSaneBoard();
    ReleaseBoardScripts();
  }
  // The uncut bytes pass, so the refusals above come from the cut alone.
  EXPECT_TRUE(DecodeExact(good_));
  ExpectSaneBoard();
}

TEST_F(DamagedBoardTest, TruncatedRunsLeaveTheRestEmpty) {
  // Keeps the name and one whole run, the ten yellow cells that open row 1; cell 11 is the first
  // without stored bytes.
  const std::vector<std::uint8_t> cut(good_.begin(), good_.begin() + 51 + 3);
  DrawBoard({"********"});
  EXPECT_FALSE(DecodeExact(cut));
  EXPECT_EQ(TheWorld.Board.Tiles[10][1], (Tile{22, 0x0E}));
  EXPECT_EQ(TheWorld.Board.Tiles[11][1], Tile{});
  EXPECT_EQ(TheWorld.Board.StatCount, 0);
  EXPECT_EQ(TheWorld.Board.Stats[0].Cycle, 1);
}

TEST_F(DamagedBoardTest, StatCountOutsideTheListIsClamped) {
  // The count takes the two bytes just before stat 0.
  const std::size_t count_at = StatOffset(0) - 2;
  struct Case {
    std::int16_t stored;
    std::int16_t want;
  };
  // Too large a count is first cut to the end of the list, then to 3 because only four records
  // follow. A negative one becomes 0, so just the player is read.
  for (const Case c : {Case{30000, 3}, Case{256, 3}, Case{-1, 0}, Case{-32768, 0}}) {
    SCOPED_TRACE(c.stored);
    std::vector<std::uint8_t> bytes = good_;
    PutInt16(&bytes[count_at], c.stored);
    EXPECT_FALSE(DecodeExact(bytes));
    EXPECT_EQ(TheWorld.Board.StatCount, c.want);
    ExpectSaneBoard();
    ReleaseBoardScripts();
  }
}

TEST_F(DamagedBoardTest, BadSharingIndexBecomesNoScript) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::int16_t>> stored;  // stat, stored ScriptLen
    int stat;                                          // the one that loses its script
  };
  const Case cases[] = {
      {"itself", {{2, -2}}, 2},
      {"a higher stat", {{2, -3}}, 2},
      {"a stat without a script", {{2, 0}, {3, -2}}, 3},
      {"far out of range", {{3, -32768}}, 3},
      {"beyond the list", {{3, -0x7FFF}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = good_;
    for (auto [stat, value] : c.stored) PutInt16(&bytes[StatOffset(stat) + 23], value);
    EXPECT_FALSE(DecodeExact(bytes));
    EXPECT_EQ(TheWorld.Board.Stats[c.stat].Script, nullptr);
    EXPECT_EQ(TheWorld.Board.Stats[c.stat].ScriptLen, 0);
    ExpectSaneBoard();
    ReleaseBoardScripts();
  }
  // A stored -1 on stat 1 names itself; on stat 0 nothing lower exists.
  for (int stat : {0, 1}) {
    std::vector<std::uint8_t> bytes = good_;
    // A stat with a negative or zero length has no text after it, so stat 1's 12 bytes must go, or
    // they would be read as the next record. Everything behind them moves down by 12.
    bytes.erase(bytes.begin() + StatOffset(1) + kStoredStatSize, bytes.begin() + StatOffset(2));
    PutInt16(&bytes[StatOffset(stat) + 23], -1);
    // Stat 1 would otherwise still announce 12 bytes of text that are no longer there.
    if (stat == 0) PutInt16(&bytes[StatOffset(1) + 23], 0);
    PutInt16(&bytes[StatOffset(2) - 12 + 23], 0);  // stat 2 followed stat 1
    EXPECT_FALSE(DecodeExact(bytes)) << stat;
    EXPECT_EQ(TheWorld.Board.Stats[stat].Script, nullptr) << stat;
    ExpectSaneBoard();
    ReleaseBoardScripts();
  }
  // A sharer of a sharer resolves to the owner.
  std::vector<std::uint8_t> bytes = good_;
  PutInt16(&bytes[StatOffset(2) + 23], -1);
  // Stat 3 names stat 2, which itself names stat 1. This works because a sharer may only name a
  // lower stat, whose own script is already settled.
  PutInt16(&bytes[StatOffset(3) + 23], -2);
  EXPECT_TRUE(DecodeExact(bytes));
  EXPECT_EQ(TheWorld.Board.Stats[3].Script, TheWorld.Board.Stats[1].Script);
}

TEST_F(DamagedBoardTest, ScriptLongerThanTheBytesLeftIsDropped) {
  std::vector<std::uint8_t> bytes = good_;
  PutInt16(&bytes[StatOffset(1) + 23], 30000);
  EXPECT_FALSE(DecodeExact(bytes));
  // With the text's end unknown the next record cannot be found, so the list stops at stat 1,
  // which stays without its script.
  EXPECT_EQ(TheWorld.Board.StatCount, 1);
  EXPECT_EQ(TheWorld.Board.Stats[1].Script, nullptr);
  ExpectSaneBoard();
}

TEST_F(DamagedBoardTest, StatOffTheGridIsClamped) {
  std::vector<std::uint8_t> bytes = good_;
  // The first two bytes of a record are X and Y. They are pulled back to the ring just outside the
  // board, 200 to 61 and 27 to 26.
  bytes[StatOffset(3)] = 200;
  bytes[StatOffset(3) + 1] = 27;
  EXPECT_FALSE(DecodeExact(bytes));
  EXPECT_EQ(TheWorld.Board.Stats[3].X, 61);
  EXPECT_EQ(TheWorld.Board.Stats[3].Y, 26);
}

TEST_F(DamagedBoardTest, GarbageBytesNeverReadOutside) {
  // A fixed seed repeats the same inputs on each run, so a failing round can be reproduced.
  std::mt19937 random(12345);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::uint8_t> bytes(random() % 3000);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    // The verdict is ignored, since random bytes could happen to be sound; only the state of the
    // board matters here.
    DecodeExact(bytes);
    ExpectSaneBoard();
    ReleaseBoardScripts();
  }
  // Sound header, garbage stats.
  for (int round = 0; round < 100; ++round) {
    std::vector<std::uint8_t> bytes = good_;
    for (std::size_t i = StatOffset(0) - 2; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(random());
    DecodeExact(bytes);
    ExpectSaneBoard();
    ReleaseBoardScripts();
  }
}

}  // namespace
}  // namespace yrk
