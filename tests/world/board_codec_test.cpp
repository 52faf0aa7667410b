// Boards as values: decoded and encoded without the live board or the store,
// byte for byte as packing the live board does, several at once.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include "elements/element_table.h"
#include "store/store.h"
#include "support/board_fixture.h"
#include "support/engine_fixture.h"
#include "world/board_codec.h"
#include "world/board_pack.h"
#include "world/layout.h"
#include "world/model.h"
#include "world/stored_board_fixture.h"

namespace yrk::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// '#' yellow NORMAL, '@' PLAYER, 'O' OBJECT, '~' WATER.
const ArtLegend kLegend{
    {'#', {NORMAL, 0x0E}}, {'@', {PLAYER, 0x1F}}, {'O', {OBJECT, 0x0F}}, {'~', {WATER, 0x9F}}};

ScriptText NewScript(std::string_view text) { return ScriptText::Copy(text); }

// A board value: the art's cells and stats, objects 1..3 bound to one script
// block, which the player holds as well (stat 0 is never a sharing target).
Board SampleBoard() {
  LoadBoardArt({"##########~~~~", "#@ O  O  O ~~~", "##########"}, kLegend);
  Board board = TheWorld.Board;
  TheWorld.Board.StatCount = 0;  // the live board holds nothing of the value
  board.Name = "Values";
  board.Info.Message = "kept";
  board.Info.LocalCounters[7] = -7;
  const ScriptText script = NewScript("@guard\r#end\r");
  for (int i : {0, 1, 2, 3}) {
    board.Stats[i].Script = script;
    board.Stats[i].ScriptLen = 12;
  }
  return board;
}

// Stat i's ScriptLen as stored in the encoded bytes (stat 0 and stat 1 carry text).
std::int16_t StoredLen(const Bytes& bytes, const Board& board, int i) {
  std::size_t at = bytes.size() - (board.StatCount + 1) * kStoredStatSize - 2 * 12;
  at += i * kStoredStatSize + (i > 0 ? 12 : 0) + (i > 1 ? 12 : 0);
  return GetInt16(&bytes[at + 23]);
}

// Board 0's stored bytes, read back from its slot.
Bytes SlotBytes() {
  Bytes bytes(TheWorld.BoardLen[0]);
  BlockRead(TheWorld.BoardSlots[0], bytes.data(), TheWorld.BoardLen[0]);
  return bytes;
}

using BoardCodecTest = StoredBoardTest;

TEST_F(BoardCodecTest, EncodingAValueGivesTheBytesPackingItLiveStores) {
  Board value = SampleBoard();
  const Bytes encoded = EncodeBoard(value);
  ASSERT_EQ(encoded.size(), EncodedBoardSize(value));
  EXPECT_EQ(StoredLen(encoded, value, 0), 12);
  EXPECT_EQ(StoredLen(encoded, value, 1), 12) << "the player's block is stored again";
  EXPECT_EQ(StoredLen(encoded, value, 2), -1);
  EXPECT_EQ(StoredLen(encoded, value, 3), -2) << "the last lower holder wins";
  EXPECT_EQ(value.Stats[3].ScriptLen, 12) << "the value itself is not marked";

  ASSERT_TRUE(DecodeBoard(encoded.data(), encoded.size(), TheWorld.Board).Sound());
  PackBoard();
  EXPECT_EQ(SlotBytes(), encoded);
  ReleaseBoardScripts(value);
  EXPECT_EQ(value.Stats[0].Script, nullptr);
  EXPECT_EQ(value.Stats[3].ScriptLen, 0);
}

TEST_F(BoardCodecTest, DecodingIntoAValueLeavesTheLiveBoardAndTheStoreAsTheyWere) {
  Board source = SampleBoard();
  const Bytes encoded = EncodeBoard(source);
  ReleaseBoardScripts(source);
  TheWorld.Board.Name = "Live";
  PackBoard();
  UnpackBoard(0);
  const Bytes live = EncodeBoard(TheWorld.Board);
  const std::uint32_t used = ExtendedUsedBytes();
  const std::uint16_t slot_len = TheWorld.BoardLen[0];
  const std::uint64_t decoded_before = DecodedBoardCount();

  auto value = std::make_unique<Board>();
  ClearBoard(*value, 0);
  value->Stats[200].P1 = 99;  // past StatCount: kept
  const BoardDecodeResult result = DecodeBoard(encoded.data(), encoded.size(), *value);

  EXPECT_TRUE(result.Sound());
  EXPECT_TRUE(RepairNotes(result).empty());
  EXPECT_EQ(DecodedBoardCount(), decoded_before + 1);
  EXPECT_EQ(value->Name.View(), "Values");
  EXPECT_EQ(value->Info.LocalCounters[7], -7);
  EXPECT_EQ(value->Tiles[11][1], (Tile{WATER, 0x9F}));
  EXPECT_EQ(value->Tiles[0][3], (Tile{EDGE, 0})) << "the ring is not stored and stays";
  EXPECT_EQ(value->Stats[200].P1, 99);
  ASSERT_EQ(value->StatCount, 3);
  EXPECT_EQ(value->Stats[2].Script, value->Stats[1].Script);
  EXPECT_NE(value->Stats[1].Script, value->Stats[0].Script);
  EXPECT_EQ(EncodeBoard(*value), encoded);

  EXPECT_EQ(EncodeBoard(TheWorld.Board), live);
  EXPECT_EQ(TheWorld.Board.Name.View(), "Live");
  EXPECT_EQ(ExtendedUsedBytes(), used);
  EXPECT_EQ(TheWorld.BoardLen[0], slot_len);
  ReleaseBoardScripts(*value);
}

TEST_F(BoardCodecTest, BoardsDecodedFromOneFormOwnTheirScriptsApart) {
  Board source = SampleBoard();
  const Bytes encoded = EncodeBoard(source);
  ReleaseBoardScripts(source);
  std::vector<Board> boards(3);
  for (Board& board : boards) ASSERT_TRUE(DecodeBoard(encoded.data(), encoded.size(), board).Sound());
  EXPECT_NE(boards[0].Stats[1].Script, boards[1].Stats[1].Script);
  ReleaseBoardScripts(boards[0]);
  ReleaseBoardScripts(boards[2]);
  // The sanitizer reports a read of a released block.
  EXPECT_EQ(std::string(boards[1].Stats[3].Script.get(), 12), "@guard\r#end\r");
  ReleaseBoardScripts(boards[1]);
}

// The texts of a decoded board share one block: each text is its own range
// of it (a write into one reaches no other, as with texts made one by one), a
// copied board shares the texts, and a text outlives the boards while
// anything holds it. Whole, and cut inside the last text.
TEST_F(BoardCodecTest, TextsOfOneBoardShareABlockYetStayApart) {
  const std::vector<std::string> texts = {"@a\r#end\r", "x", "@third\r" + std::string(300, '/'), "@d\r"};
  Board source;
  ClearBoard(source, 0x1F);
  source.StatCount = 6;
  for (int i = 1; i <= 6; ++i) {
    source.Stats[i] = DefaultStatTemplate();
    source.Stats[i].X = static_cast<std::uint8_t>(i);
    source.Stats[i].Y = 1;
  }
  for (int i = 1; i <= 4; ++i) {
    source.Stats[i].Script = NewScript(texts[static_cast<std::size_t>(i - 1)]);
    source.Stats[i].ScriptLen = static_cast<std::int16_t>(texts[static_cast<std::size_t>(i - 1)].size());
  }
  source.Stats[5].Script = source.Stats[2].Script;  // bound objects
  source.Stats[5].ScriptLen = source.Stats[2].ScriptLen;
  source.Stats[6].Script = source.Stats[4].Script;
  source.Stats[6].ScriptLen = source.Stats[4].ScriptLen;
  const Bytes whole = EncodeBoard(source);
  ReleaseBoardScripts(source);
  // Cut two bytes into the last text: stats 5 and 6 and text 4 are lost.
  const Bytes cut(whole.begin(), whole.end() - 2 * kStoredStatSize - 2);
  struct Case {
    const char* what;
    const Bytes& bytes;
    int scripted;  // stats 1..scripted hold their text
  };
  for (const Case& c : {Case{"whole", whole, 4}, Case{"cut in the last text", cut, 3}}) {
    SCOPED_TRACE(c.what);
    auto board = std::make_unique<Board>();
    DecodeBoard(c.bytes.data(), c.bytes.size(), *board);
    for (int i = 1; i <= c.scripted; ++i) {
      const std::string& want = texts[static_cast<std::size_t>(i - 1)];
      ASSERT_EQ(board->Stats[i].ScriptLen, static_cast<std::int16_t>(want.size()));
      ASSERT_EQ(std::string(board->Stats[i].Script.get(), want.size()), want) << i;
    }
    if (c.scripted == 4) {
      EXPECT_EQ(board->Stats[5].Script, board->Stats[2].Script);
      EXPECT_EQ(board->Stats[6].Script, board->Stats[4].Script);
    } else {
      EXPECT_EQ(board->Stats[4].Script, nullptr);
    }
    // Each text overwritten in turn leaves the others as they were.
    for (int i = 1; i <= c.scripted; ++i) {
      std::memset(board->Stats[i].Script.get(), '0' + i, static_cast<std::size_t>(board->Stats[i].ScriptLen));
    }
    for (int i = 1; i <= c.scripted; ++i) {
      const std::string want(static_cast<std::size_t>(board->Stats[i].ScriptLen), static_cast<char>('0' + i));
      EXPECT_EQ(std::string(board->Stats[i].Script.get(), want.size()), want) << i;
    }
    auto copy = std::make_unique<Board>(*board);
    EXPECT_EQ(copy->Stats[2].Script, board->Stats[2].Script) << "a copied board shares its texts";
    ReleaseBoardScripts(*board);
    board.reset();
    const ScriptText held = copy->Stats[c.scripted].Script;
    EXPECT_EQ(copy->Stats[1].Script[0], '1');
    ReleaseBoardScripts(*copy);
    copy.reset();
    // The sanitizer reports a read of a released block.
    EXPECT_EQ(held[held.size() - 1], static_cast<char>('0' + c.scripted));
  }
}

TEST_F(BoardCodecTest, EachRepairIsNamedAndTrailingBytesAreOnlyCounted) {
  Board source = SampleBoard();
  const Bytes good = EncodeBoard(source);
  ReleaseBoardScripts(source);
  const std::size_t count_at = good.size() - 4 * kStoredStatSize - 24 - 2;
  const std::size_t stat3_at = good.size() - kStoredStatSize;
  struct Case {
    const char* what;
    Bytes bytes;
    bool BoardDecodeResult::*repair;
  };
  Bytes clamped = good;
  PutInt16(&clamped[count_at], -5);
  Bytes bad_share = good;
  PutInt16(&bad_share[stat3_at + 23], -3);
  Bytes off_grid = good;
  off_grid[stat3_at] = 99;
  const Case cases[] = {
      {"cut inside the runs", Bytes(good.begin(), good.begin() + 60), &BoardDecodeResult::Truncated},
      {"cut inside a script", Bytes(good.begin(), good.end() - kStoredStatSize * 2 - 5),
       &BoardDecodeResult::Truncated},
      {"stat count -5", clamped, &BoardDecodeResult::StatCountClamped},
      {"sharer naming itself", bad_share, &BoardDecodeResult::BadSharedScript},
      {"stat at x 99", off_grid, &BoardDecodeResult::StatOffGrid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board board;
    const BoardDecodeResult result = DecodeBoard(c.bytes.data(), c.bytes.size(), board);
    EXPECT_TRUE(result.*c.repair);
    EXPECT_FALSE(result.Sound());
    EXPECT_EQ(RepairNotes(result).size(), 1u);
    ReleaseBoardScripts(board);
  }
  Bytes longer = good;
  longer.insert(longer.end(), 5, 0xAA);
  Board board;
  const BoardDecodeResult result = DecodeBoard(longer.data(), longer.size(), board);
  EXPECT_TRUE(result.Sound());
  EXPECT_EQ(result.UnreadBytes, 5u);
  ReleaseBoardScripts(board);
}

// Checking bytes in place reports what decoding them does, repair for
// repair, and the same name.
void ExpectCheckedAsDecoded(const Bytes& bytes) {
  SCOPED_TRACE(::testing::PrintToString(bytes.size()));
  PString<50> name;
  name = "stale";
  const BoardDecodeResult checked = CheckBoard(bytes.data(), bytes.size(), name);
  auto board = std::make_unique<Board>();
  const BoardDecodeResult decoded = DecodeBoard(bytes.data(), bytes.size(), *board);
  EXPECT_EQ(checked.Truncated, decoded.Truncated);
  EXPECT_EQ(checked.StatCountClamped, decoded.StatCountClamped);
  EXPECT_EQ(checked.BadSharedScript, decoded.BadSharedScript);
  EXPECT_EQ(checked.StatOffGrid, decoded.StatOffGrid);
  EXPECT_EQ(checked.UnreadBytes, decoded.UnreadBytes);
  EXPECT_FALSE(checked.ScriptAllocFailed);
  EXPECT_EQ(name.View(), board->Name.View());
  EXPECT_EQ(name.Chars, board->Name.Chars);
  ReleaseBoardScripts(*board);
}

// Checking a board matches decoding it on every cut of a board with shared scripts,
// on each kind of damage, and on stat fields set to values around their
// limits.
TEST_F(BoardCodecTest, CheckingABoardReportsWhatDecodingItDoes) {
  Board source = SampleBoard();
  source.Stats[2].X = 62;  // on the ring: still on the grid
  const Bytes good = EncodeBoard(source);
  ReleaseBoardScripts(source);
  const std::size_t count_at = good.size() - 4 * kStoredStatSize - 24 - 2;
  std::vector<Bytes> inputs;
  for (std::size_t len = 0; len <= good.size(); ++len) inputs.emplace_back(good.begin(), good.begin() + len);
  Bytes longer = good;
  longer.insert(longer.end(), 3, 0xAA);
  inputs.push_back(longer);
  // Stat 0 at count_at + 2 holds 12 bytes of text; stats 1..3 follow.
  const std::size_t stat_at[] = {count_at + 2, count_at + 2 + kStoredStatSize + 12,
                                 count_at + 2 + 2 * kStoredStatSize + 24, count_at + 2 + 3 * kStoredStatSize + 24};
  for (const std::int16_t count : {-1, 0, 1, 2, 4, 255, 256, -32768}) {
    Bytes bytes = good;
    PutInt16(&bytes[count_at], count);
    inputs.push_back(bytes);
  }
  for (const std::size_t at : stat_at) {
    for (const std::int16_t len : {-4, -3, -2, -1, 0, 1, 12, 13, 200, -32768, 32767}) {
      Bytes bytes = good;
      PutInt16(&bytes[at + kStoredStatScriptLen], len);
      inputs.push_back(bytes);
    }
    for (const std::uint8_t x : {0, 61, 62, 63, 255}) {
      Bytes bytes = good;
      bytes[at + kStoredStatX] = x;
      bytes[at + kStoredStatY] = static_cast<std::uint8_t>(x % 30);
      inputs.push_back(bytes);
    }
  }
  for (const Bytes& bytes : inputs) ExpectCheckedAsDecoded(bytes);
}

// Run lists of every kind stepped over as the decoder reads them: counts of
// 0 (256 cells), 1 and 255, the last cell reached at each place in a group
// of runs, runs past the last cell, and every cut inside the runs.
TEST_F(BoardCodecTest, CheckingStepsOverRunsAsDecodingReadsThem) {
  Board source = SampleBoard();
  const Bytes good = EncodeBoard(source);
  ReleaseBoardScripts(source);
  constexpr std::size_t kNameBytes = 51;
  std::size_t runs_end = kNameBytes;
  for (int cell = 0; cell < kBoardWidth * kBoardHeight; runs_end += 3) {
    cell += good[runs_end] == 0 ? 256 : good[runs_end];
  }
  const Bytes head(good.begin(), good.begin() + kNameBytes);
  const Bytes tail(good.begin() + static_cast<std::ptrdiff_t>(runs_end), good.end());
  std::mt19937 random(5);
  std::vector<Bytes> run_lists;
  for (const std::uint8_t count : {1, 2, 255, 0}) {
    Bytes runs;
    for (int i = 0; i < 1500; ++i) runs.insert(runs.end(), {count, NORMAL, 0x0E});
    run_lists.push_back(runs);
  }
  for (int shape = 0; shape < 40; ++shape) {
    Bytes runs;
    for (int i = 0; i < 1600; ++i) {
      const std::uint8_t count = shape % 2 == 0 ? static_cast<std::uint8_t>(random() % 4)
                                                : static_cast<std::uint8_t>(random());
      runs.insert(runs.end(), {count, static_cast<std::uint8_t>(random() % 70), 0x1F});
    }
    run_lists.push_back(runs);
  }
  for (const Bytes& runs : run_lists) {
    std::vector<Bytes> inputs;
    Bytes whole = head;
    whole.insert(whole.end(), runs.begin(), runs.end());
    whole.insert(whole.end(), tail.begin(), tail.end());
    inputs.push_back(whole);
    for (std::size_t cut = kNameBytes; cut < kNameBytes + 200; ++cut) inputs.emplace_back(whole.begin(), whole.begin() + cut);
    for (const Bytes& bytes : inputs) ExpectCheckedAsDecoded(bytes);
  }
}

// The runs of a board as a plain walk over the cells in stored order gives
// them: counts 1..255 of equal neighbours.
Bytes PlainRuns(const Board& board) {
  std::vector<Tile> cells;
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) cells.push_back(board.Tiles[x][y]);
  }
  Bytes runs;
  for (std::size_t i = 0; i < cells.size();) {
    std::size_t count = 1;
    while (i + count < cells.size() && count < 255 && cells[i + count] == cells[i]) ++count;
    runs.insert(runs.end(), {static_cast<std::uint8_t>(count), cells[i].Element, cells[i].Colour});
    i += count;
  }
  return runs;
}

// Every run shape packs as the plain walk does and reads back to the same
// cells and bytes: runs of 255 across rows, runs ending on a row's last cell
// or the board's last cell, one-cell runs everywhere.
TEST_F(BoardCodecTest, RunsOfEveryShapeRoundTripByteForByte) {
  const Tile a{WATER, 0x9F}, b{NORMAL, 0x0E};
  const auto cell = [](int n) { return std::pair{1 + n % kBoardWidth, 1 + n / kBoardWidth}; };
  struct Case {
    const char* what;
    std::function<Tile(int)> tile;  // of cell n in stored order
  };
  std::mt19937 random(17);
  std::vector<Tile> noise(kBoardWidth * kBoardHeight);
  for (Tile& t : noise) t = Tile{static_cast<std::uint8_t>(random() % 3), static_cast<std::uint8_t>(random() % 2)};
  const Case cases[] = {
      {"uniform", [&](int) { return a; }},
      {"the last cell apart", [&](int n) { return n == 1499 ? b : a; }},
      {"the first cell apart", [&](int n) { return n == 0 ? b : a; }},
      {"every cell apart", [&](int n) { return n % 2 == 0 ? a : b; }},
      {"255 then 256", [&](int n) { return n < 255 ? a : n < 511 ? b : a; }},
      {"a run over a row's end", [&](int n) { return n >= 55 && n < 65 ? b : a; }},
      {"rows ending apart", [&](int n) { return n % kBoardWidth == kBoardWidth - 1 ? b : a; }},
      {"short runs at random", [&](int n) { return noise[static_cast<std::size_t>(n)]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto board = std::make_unique<Board>();
    ClearBoard(*board, 0x1F);
    for (int n = 0; n < kBoardWidth * kBoardHeight; ++n) {
      const auto [x, y] = cell(n);
      board->Tiles[x][y] = c.tile(n);
    }
    const Bytes encoded = EncodeBoard(*board);
    const Bytes runs = PlainRuns(*board);
    ASSERT_EQ(encoded.size(), EncodedBoardSize(*board));
    ASSERT_EQ(encoded.size(), 51 + runs.size() + kStoredBoardInfoSize + 2 + kStoredStatSize);
    EXPECT_EQ(Bytes(encoded.begin() + 51, encoded.begin() + 51 + static_cast<long>(runs.size())), runs);
    auto back = std::make_unique<Board>();
    ASSERT_TRUE(DecodeBoard(encoded.data(), encoded.size(), *back).Sound());
    for (int n = 0; n < kBoardWidth * kBoardHeight; ++n) {
      const auto [x, y] = cell(n);
      ASSERT_EQ(back->Tiles[x][y], board->Tiles[x][y]) << n;
    }
    EXPECT_EQ(EncodeBoard(*back), encoded);
    ReleaseBoardScripts(*back);
  }
}

TEST_F(BoardCodecTest, MovingADecodedBoardInKeepsTheRingAndHandsOverTheScripts) {
  Board source = SampleBoard();
  const Bytes encoded = EncodeBoard(source);
  ReleaseBoardScripts(source);
  Board value;
  ASSERT_TRUE(DecodeBoard(encoded.data(), encoded.size(), value).Sound());
  const ScriptText script = value.Stats[1].Script;
  TheWorld.Board.Tiles[0][4] = Tile{WATER, 0x11};  // a ring cell changed in play

  MoveBoardInto(value, TheWorld.Board);
  EXPECT_EQ(TheWorld.Board.Tiles[0][4], (Tile{WATER, 0x11}));
  EXPECT_EQ(TheWorld.Board.Name.View(), "Values");
  EXPECT_EQ(TheWorld.Board.Stats[3].Script, script);
  EXPECT_EQ(value.Stats[1].Script, nullptr);
  EXPECT_EQ(value.Stats[1].ScriptLen, 0);
  ReleaseBoardScripts(value);  // frees nothing: the live board holds the block
  PackBoard();
  EXPECT_EQ(SlotBytes(), encoded);
}

}  // namespace
}  // namespace yrk::testing
