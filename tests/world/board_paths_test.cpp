// Packing and unpacking against their plain forms: the stored format read
// and written cell by cell and stat by stat, as it is described, with no
// shortcut. The engine's decoder, encoder and PackBoard into every kind of
// slot must give exactly what the plain forms give, for every board of the
// table and for every input cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "elements/element_table.h"
#include "store/store.h"
#include "support/engine_fixture.h"
#include "world/board_codec.h"
#include "world/board_pack.h"
#include "world/board_runs.h"
#include "world/vector_level.h"
#include "world/layout.h"
#include "world/model.h"
#include "world/stored_board_fixture.h"
#include "world/vector_level.h"

namespace yrk::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kCells = kBoardWidth * kBoardHeight;

Tile& CellAt(Board& board, int n) { return board.Tiles[1 + n % kBoardWidth][1 + n / kBoardWidth]; }
const Tile& CellAt(const Board& board, int n) {
  return board.Tiles[1 + n % kBoardWidth][1 + n / kBoardWidth];
}

// The plain reader: the stored format taken one field at a time, each read
// checked against the bytes left, repairs made in passes after the stats.
BoardDecodeResult PlainDecode(const Bytes& bytes, Board& board) {
  BoardDecodeResult result;
  std::size_t at = 0;
  const auto has = [&](std::size_t n) { return bytes.size() - at >= n; };
  if (has(51)) {
    board.Name.Load(&bytes[at]);
    at += 51;
  } else {
    board.Name = "";
    result.Truncated = true;
  }
  for (int cell = 0; cell < kCells;) {
    if (!has(3)) {
      result.Truncated = true;
      for (; cell < kCells; ++cell) CellAt(board, cell) = Tile{};
      break;
    }
    int count = bytes[at] == 0 ? 256 : bytes[at];
    const Tile tile{static_cast<std::uint8_t>(bytes[at + 1] > 53 ? int{TIGER} : int{bytes[at + 1]}),
                    bytes[at + 2]};
    at += 3;
    for (; count > 0 && cell < kCells; --count, ++cell) CellAt(board, cell) = tile;
  }
  if (has(kStoredBoardInfoSize)) {
    LoadBoardInfo(&bytes[at], board.Info);
    at += kStoredBoardInfoSize;
  } else {
    board.Info = BoardInfo{};
    result.Truncated = true;
  }
  int last = 0;
  if (has(2)) {
    last = GetInt16(&bytes[at]);
    at += 2;
    if (last < 0 || last > 255) {
      result.StatCountClamped = true;
      last = last < 0 ? 0 : 255;
    }
  } else {
    result.Truncated = true;
  }
  int read = last;
  for (int i = 0; i <= last; ++i) {
    Stat& stat = board.Stats[i];
    if (!has(kStoredStatSize)) {
      result.Truncated = true;
      read = i - 1;
      break;
    }
    LoadStat(&bytes[at], stat);
    at += kStoredStatSize;
    stat.Script = nullptr;
    if (stat.ScriptLen <= 0) continue;
    const auto len = static_cast<std::size_t>(stat.ScriptLen);
    if (!has(len)) {
      result.Truncated = true;
      stat.ScriptLen = 0;
      read = i;
      break;
    }
    stat.Script = ScriptText::Copy(reinterpret_cast<const char*>(&bytes[at]), len);
    at += len;
  }
  if (read < 0) {
    board.Stats[0] = DefaultStatTemplate();
    board.Stats[0].X = 30;
    board.Stats[0].Y = 12;
    board.Stats[0].Cycle = 1;
    read = 0;
  }
  board.StatCount = static_cast<std::int16_t>(read);
  for (int i = 0; i <= read; ++i) {
    Stat& stat = board.Stats[i];
    if (stat.ScriptLen >= 0) continue;
    const int j = -stat.ScriptLen;
    if (j >= 1 && j < i && board.Stats[j].Script != nullptr) {
      stat.Script = board.Stats[j].Script;
      stat.ScriptLen = board.Stats[j].ScriptLen;
    } else {
      stat.Script = nullptr;
      stat.ScriptLen = 0;
      result.BadSharedScript = true;
    }
  }
  for (int i = 0; i <= read; ++i) {
    Stat& stat = board.Stats[i];
    if (stat.X > kBoardWidth + 1 || stat.Y > kBoardHeight + 1) {
      stat.X = std::min<std::uint8_t>(stat.X, kBoardWidth + 1);
      stat.Y = std::min<std::uint8_t>(stat.Y, kBoardHeight + 1);
      result.StatOffGrid = true;
    }
  }
  result.UnreadBytes = bytes.size() - at;
  return result;
}

// The plain writer: records field by field, runs found cell by cell,
// sharers marked by comparing every stat with every lower one (the last
// holder j >= 1 wins; a stat whose length is 0 stores no text, so it holds
// nothing a sharer could name).
Bytes PlainEncode(const Board& board) {
  Bytes out(51);
  board.Name.Store(out.data());
  for (int cell = 0; cell < kCells;) {
    const Tile tile = CellAt(board, cell);
    int count = 1;
    while (cell + count < kCells && count < 255 && CellAt(board, cell + count) == tile) ++count;
    out.insert(out.end(), {static_cast<std::uint8_t>(count), tile.Element, tile.Colour});
    cell += count;
  }
  const std::size_t info = out.size();
  out.resize(info + kStoredBoardInfoSize + 2);
  StoreBoardInfoFields(board.Info, &out[info]);
  const int last = std::clamp<int>(board.StatCount, 0, 255);
  PutInt16(&out[info + kStoredBoardInfoSize], static_cast<std::int16_t>(last));
  for (int i = 0; i <= last; ++i) {
    Stat stat = board.Stats[i];
    if (stat.ScriptLen > 0) {
      for (int j = 1; j < i; ++j) {
        if (board.Stats[j].Script != nullptr && board.Stats[j].ScriptLen != 0 && board.Stats[j].Script == stat.Script)
          stat.ScriptLen = static_cast<std::int16_t>(-j);
      }
    }
    const std::size_t record = out.size();
    out.resize(record + kStoredStatSize);
    StoreStatFields(stat, &out[record]);
    for (int k = 0; k < stat.ScriptLen; ++k) {
      out.push_back(
          static_cast<std::size_t>(k) < stat.Script.size() ? static_cast<std::uint8_t>(stat.Script[k]) : 0);
    }
  }
  return out;
}

// The runs of the plain writer's bytes: from after the name, as many as
// cover the board.
Bytes PlainRuns(const Board& board) {
  const Bytes plain = PlainEncode(board);
  std::size_t end = 51;
  for (int cell = 0; cell < kCells; end += 3) cell += plain[end];
  return Bytes(plain.begin() + 51, plain.begin() + static_cast<long>(end));
}

// What a board holds, field by field, the ring included, and for each stat
// the lowest stat holding the same text (-1: none): two boards are the same
// when these are.
struct BoardSummary {
  Bytes Name;
  std::vector<std::uint8_t> Tiles;
  Bytes Info;
  int StatCount = 0;
  std::vector<Bytes> Stats;
  std::vector<std::string> Texts;
  std::vector<int> SharesWith;
};

BoardSummary Summary(const Board& board) {
  BoardSummary summary;
  summary.Name.resize(51);
  board.Name.Store(summary.Name.data());
  for (int x = 0; x <= kBoardWidth + 1; ++x) {
    for (int y = 0; y <= kBoardHeight + 1; ++y)
      summary.Tiles.insert(summary.Tiles.end(), {board.Tiles[x][y].Element, board.Tiles[x][y].Colour});
  }
  summary.Info.resize(kStoredBoardInfoSize);
  StoreBoardInfo(board.Info, summary.Info.data());
  summary.StatCount = board.StatCount;
  for (int i = 0; i <= board.StatCount; ++i) {
    const Stat& stat = board.Stats[i];
    Bytes record(kStoredStatSize);
    StoreStat(stat, record.data());
    summary.Stats.push_back(record);
    summary.Texts.push_back(
        stat.Script ? std::string(stat.Script.get(), static_cast<std::size_t>(stat.ScriptLen)) : "-");
    int shares = -1;
    for (int j = 0; j < i && shares < 0; ++j) {
      if (stat.Script != nullptr && board.Stats[j].Script == stat.Script) shares = j;
    }
    summary.SharesWith.push_back(shares);
  }
  return summary;
}

void ExpectSameBoard(const Board& a, const Board& b) {
  const BoardSummary sa = Summary(a), sb = Summary(b);
  EXPECT_EQ(sa.Name, sb.Name);
  EXPECT_TRUE(sa.Tiles == sb.Tiles) << "the cells differ";
  EXPECT_EQ(sa.Info, sb.Info);
  ASSERT_EQ(sa.StatCount, sb.StatCount);
  EXPECT_TRUE(sa.Stats == sb.Stats) << "the stat fields differ";
  EXPECT_EQ(sa.Texts, sb.Texts);
  EXPECT_EQ(sa.SharesWith, sb.SharesWith);
}

void ExpectSameResult(const BoardDecodeResult& a, const BoardDecodeResult& b) {
  EXPECT_EQ(a.Truncated, b.Truncated);
  EXPECT_EQ(a.StatCountClamped, b.StatCountClamped);
  EXPECT_EQ(a.BadSharedScript, b.BadSharedScript);
  EXPECT_EQ(a.StatOffGrid, b.StatOffGrid);
  EXPECT_EQ(a.UnreadBytes, b.UnreadBytes);
}

// Stored bytes put together by hand: runs as given (counts of 0 and element
// numbers past the table allowed), stats as given with their stored
// ScriptLen, and texts.
struct StoredStat {
  int X, Y;
  std::int16_t ScriptLen;
  std::string Text;  // stored after the record when ScriptLen > 0 (may be cut)
};
Bytes Stored(const Bytes& runs, std::int16_t stat_count, const std::vector<StoredStat>& stats) {
  Bytes out(51, 0);
  out[0] = 5;
  std::memcpy(&out[1], "Hands", 5);
  out.insert(out.end(), runs.begin(), runs.end());
  const std::size_t info = out.size();
  out.resize(info + kStoredBoardInfoSize + 2);
  BoardInfo board_info;
  board_info.Message = "by hand";
  StoreBoardInfo(board_info, &out[info]);
  PutInt16(&out[info + kStoredBoardInfoSize], stat_count);
  for (const StoredStat& s : stats) {
    Stat stat = DefaultStatTemplate();
    stat.X = static_cast<std::uint8_t>(s.X);
    stat.Y = static_cast<std::uint8_t>(s.Y);
    stat.ScriptLen = s.ScriptLen;
    const std::size_t record = out.size();
    out.resize(record + kStoredStatSize);
    StoreStat(stat, &out[record]);
    out.insert(out.end(), s.Text.begin(), s.Text.end());
  }
  return out;
}

// Boards as values: what the table below is built from.
std::unique_ptr<Board> NewBoard() {
  auto board = std::make_unique<Board>();
  ClearBoard(*board, 0x1F);
  board->Name = "Table";
  board->Info.Message = "a board of the table";
  board->Info.LocalCounters[3] = -300;
  return board;
}

std::unique_ptr<Board> FullBoard(int stats, int bound_every) {
  auto board = NewBoard();
  std::mt19937 random(static_cast<unsigned>(stats));
  for (int n = 0; n < kCells; ++n) {
    CellAt(*board, n) = Tile{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
  }
  board->StatCount = static_cast<std::int16_t>(stats);
  for (int i = 0; i <= stats; ++i) {
    Stat& stat = board->Stats[i];
    stat = DefaultStatTemplate();
    stat.X = static_cast<std::uint8_t>(1 + i % kBoardWidth);
    stat.Y = static_cast<std::uint8_t>(1 + i / kBoardWidth);
    stat.StepX = static_cast<std::int16_t>(i % 3 - 1);
    stat.ObjCounter4 = static_cast<std::int16_t>(-i);
    if (i == 0) continue;
    if (bound_every > 0 && i % bound_every == 0) {
      stat.Script = board->Stats[i - 1].Script;
      stat.ScriptLen = board->Stats[i - 1].ScriptLen;
      continue;
    }
    const std::string text =
        "@obj" + std::to_string(i) + "\r#walk n\r" + std::string(static_cast<std::size_t>(i % 40), '/');
    stat.Script = ScriptText::Copy(text);
    stat.ScriptLen = static_cast<std::int16_t>(text.size());
  }
  return board;
}

struct BoardCase {
  const char* what;
  std::function<std::unique_ptr<Board>()> make;
};

const std::vector<BoardCase>& BoardTable() {
  static const std::vector<BoardCase> table = {
      {"empty", [] { return NewBoard(); }},
      {"long runs across rows",
       [] {
         auto board = NewBoard();
         for (int n = 0; n < kCells; ++n)
           CellAt(*board, n) = Tile{static_cast<std::uint8_t>(n / 300 % 3 == 0 ? WATER : NORMAL), 0x0E};
         CellAt(*board, 59) = Tile{GEM, 0x0A};  // a row's last cell apart
         CellAt(*board, kCells - 1) = Tile{GEM, 0x0A};
         return board;
       }},
      {"runs of one to nine cells, so that neighbours match at every place of a row's blocks",
       [] {
         auto board = NewBoard();
         for (int n = 0, run = 0; n < kCells; ++run) {
           for (int k = 0; k < 1 + run % 9 && n < kCells; ++k, ++n)
             CellAt(*board, n) = Tile{static_cast<std::uint8_t>(run % 7), static_cast<std::uint8_t>(run % 5)};
         }
         return board;
       }},
      {"one tile everywhere: runs of 255 across rows, and one of 225",
       [] {
         auto board = NewBoard();
         for (int n = 0; n < kCells; ++n) CellAt(*board, n) = Tile{WATER, 0x19};
         return board;
       }},
      {"runs of 250 to 260 cells, so that a run reaches 255 at every place of a sixteen",
       [] {
         auto board = NewBoard();
         for (int n = 0, run = 0; n < kCells; ++run) {
           for (int k = 0; k < 250 + run * 7 % 11 && n < kCells; ++k, ++n)
             CellAt(*board, n) = Tile{static_cast<std::uint8_t>(run % 2 == 0 ? NORMAL : EMPTY), 0x0F};
         }
         return board;
       }},
      {"runs of one broken at every place of a sixteen by a pair, and by runs just short of 255",
       [] {
         auto board = NewBoard();
         for (int n = 0; n < kCells; ++n)
           CellAt(*board, n) = Tile{static_cast<std::uint8_t>(n % 54), static_cast<std::uint8_t>(n / 54)};
         for (int n = 5; n + 1 < kCells; n += 17) CellAt(*board, n + 1) = CellAt(*board, n);
         for (int n = 700; n < 700 + 254; ++n) CellAt(*board, n) = Tile{SOLID, 0x06};
         for (int n = 960; n < 960 + 241; ++n) CellAt(*board, n) = Tile{SOLID, 0x07};
         return board;
       }},
      {"cells alike but for the element or the colour",
       [] {
         auto board = NewBoard();
         for (int n = 0; n < kCells; ++n)
           CellAt(*board, n) = n % 3 == 0 ? Tile{GEM, 0x0A} : n % 3 == 1 ? Tile{GEM, 0x0B} : Tile{KEY, 0x0B};
         return board;
       }},
      {"a one-cell run at every cell, 151 stats, every fifth bound", [] { return FullBoard(150, 5); }},
      {"255 stats with their own texts", [] { return FullBoard(255, 0); }},
      {"the player holds a bound text",
       [] {
         auto board = FullBoard(4, 0);
         for (int i : {0, 2, 4}) {
           board->Stats[i].Script = board->Stats[1].Script;
           board->Stats[i].ScriptLen = board->Stats[1].ScriptLen;
         }
         return board;
       }},
      {"texts made in reverse order, bound to stats far below",
       [] {
         auto board = FullBoard(40, 0);
         for (int i = 40; i >= 1; --i) {
           const std::string text = "@late" + std::to_string(i) + "\r" + std::string(static_cast<std::size_t>(i), '.');
           board->Stats[i].Script = ScriptText::Copy(text);
           board->Stats[i].ScriptLen = static_cast<std::int16_t>(text.size());
         }
         for (const auto& [i, j] : {std::pair{9, 2}, {10, 9}, {20, 2}, {33, 1}, {34, 33}, {40, 20}}) {
           board->Stats[i].Script = board->Stats[j].Script;
           board->Stats[i].ScriptLen = board->Stats[j].ScriptLen;
         }
         return board;
       }},
      {"a text held by a stat without a length, shared by later stats",
       [] {
         auto board = FullBoard(8, 0);
         board->Stats[3].ScriptLen = 0;  // holds stat 3's text but stores none
         for (int i : {5, 7}) {
           board->Stats[i].Script = board->Stats[3].Script;
           board->Stats[i].ScriptLen = static_cast<std::int16_t>(board->Stats[3].Script.size());
         }
         return board;
       }},
      {"stats with negative lengths: a bad share, and a text with a negative length",
       [] {
         auto board = FullBoard(8, 0);
         board->Stats[2].Script = nullptr;
         board->Stats[2].ScriptLen = -7;
         board->Stats[4].ScriptLen = -1;  // keeps its text, stored as a sharer of stat 1
         board->Stats[6].Script = board->Stats[4].Script;
         board->Stats[6].ScriptLen = 12;
         return board;
       }},
      {"a length past the text is stored as zeros",
       [] {
         auto board = FullBoard(2, 0);
         board->Stats[2].ScriptLen = static_cast<std::int16_t>(board->Stats[2].Script.size() + 5);
         return board;
       }},
  };
  return table;
}

class BoardPathsTest : public StoredBoardTest {
 protected:
  void TearDown() override {
    LimitVectorLevel(MachineVectorLevel());
    StoredBoardTest::TearDown();
  }

  // Runs check once at every level of vector instructions this machine
  // has: each writes the same bytes.
  template <typename Check>
  static void AtEveryVectorLevel(Check check) {
    for (const VectorLevel level : {VectorLevel::None, VectorLevel::Sse2, VectorLevel::Ssse3, VectorLevel::Avx2}) {
      if (level > MachineVectorLevel()) continue;
      SCOPED_TRACE(static_cast<int>(level));
      LimitVectorLevel(level);
      check();
    }
  }

  // DecodeBoard and the plain reader over the same bytes, from a block of
  // exactly their length (the address sanitizer catches any read past it),
  // with each form of the vector loops this processor has.
  static void ExpectDecodesPlainly(const Bytes& bytes) {
    auto exact = std::make_unique<std::uint8_t[]>(bytes.size() + 1);
    if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
    auto plain = NewBoard();
    const BoardDecodeResult want = PlainDecode(bytes, *plain);
    for (const VectorLevel level : {VectorLevel::Sse2, VectorLevel::Ssse3, VectorLevel::Avx2}) {
      SCOPED_TRACE(static_cast<int>(level));
      LimitVectorLevel(level);
      auto engine = NewBoard();
      const BoardDecodeResult got = DecodeBoard(exact.get(), bytes.size(), *engine);
      ExpectSameResult(got, want);
      ExpectSameBoard(*engine, *plain);
      ReleaseBoardScripts(*engine);
    }
    LimitVectorLevel(VectorLevel::Avx2);
    // The check in place reports the same, and the same name.
    PString<50> name;
    name = "stale";
    {
      SCOPED_TRACE("checked");
      ExpectSameResult(CheckBoard(exact.get(), bytes.size(), name), want);
    }
    EXPECT_EQ(name.View(), plain->Name.View());
    ReleaseBoardScripts(*plain);
  }
};

TEST_F(BoardPathsTest, EncodingGivesThePlainWritersBytes) {
  AtEveryVectorLevel([] {
    for (const BoardCase& c : BoardTable()) {
      SCOPED_TRACE(c.what);
      const auto board = c.make();
      const Bytes plain = PlainEncode(*board);
      EXPECT_EQ(EncodeBoard(*board), plain);
      EXPECT_EQ(EncodedBoardSize(*board), plain.size());
      ReleaseBoardScripts(*board);
    }
  });
}

// Packed straight into an extended or heap block, or through the staging
// buffer into expanded pages: the same bytes in the slot, the scripts let go.
TEST_F(BoardPathsTest, PackBoardStoresThePlainWritersBytesInEveryKindOfSlot) {
  struct Kind {
    const char* what;
    BlockStoreConfig config;
    SlotKind kind;
  };
  const Kind kinds[] = {
      {"extended", {}, SlotKind::Extended},
      {"expanded", {0, 64}, SlotKind::Expanded},
      {"heap", {0, 0}, SlotKind::Heap},
  };
  AtEveryVectorLevel([&kinds] {
    for (const Kind& k : kinds) {
      SCOPED_TRACE(k.what);
      CloseBoardStore();
      OpenBoardStore(true, true);
      SetBlockStoreConfig(k.config);
      BlockStoreInit(true, true);
      for (const BoardCase& c : BoardTable()) {
        SCOPED_TRACE(c.what);
        const auto board = c.make();
        const Bytes plain = PlainEncode(*board);
        std::vector<std::int16_t> lens;
        for (int i = 0; i <= board->StatCount; ++i) lens.push_back(board->Stats[i].ScriptLen);
        MoveBoardInto(*board, TheWorld.Board);
        PackBoard();
        ASSERT_EQ(TheWorld.BoardSlots[0].Kind, k.kind);
        ASSERT_EQ(TheWorld.BoardLen[0], plain.size());
        Bytes stored(plain.size());
        BlockRead(TheWorld.BoardSlots[0], stored.data(), TheWorld.BoardLen[0]);
        EXPECT_EQ(stored, plain);
        for (int i = 0; i <= TheWorld.Board.StatCount; ++i) EXPECT_EQ(TheWorld.Board.Stats[i].Script, nullptr);
        if (k.kind == SlotKind::Extended && plain.size() % 2 != 0) {
          // The pad byte of an odd block is written as 0, as a copy in leaves it.
          EXPECT_EQ(
              BlockData(TheWorld.BoardSlots[0], static_cast<std::uint16_t>(plain.size() + 1))[plain.size()], 0);
        }
        // What a pack leaves: the same lengths, no texts.
        for (int i = 0; i <= TheWorld.Board.StatCount; ++i)
          EXPECT_EQ(TheWorld.Board.Stats[i].ScriptLen, lens[static_cast<std::size_t>(i)]) << i;
        // And back: the unpacked board is the plain reader's.
        auto want = NewBoard();
        EXPECT_EQ(UnpackBoard(0), PlainDecode(plain, *want).Sound());
        ExpectSameBoard(TheWorld.Board, *want);
        // A decoded board, whose texts are all parts of one block, packs to
        // what the plain writer makes of it.
        const Bytes again = PlainEncode(TheWorld.Board);
        PackBoard();
        ASSERT_EQ(TheWorld.BoardLen[0], again.size());
        Bytes repacked(again.size());
        BlockRead(TheWorld.BoardSlots[0], repacked.data(), TheWorld.BoardLen[0]);
        EXPECT_EQ(repacked, again);
        UnpackBoard(0);
        ReleaseBoardScripts(*want);
        ReleaseBoardScripts();
        TheWorld.Board.Stats.fill(Stat{});  // nothing left past StatCount for the next board
      }
    }
  });
}

// The runs alone, with room for no more than the runs and their slack (the
// address sanitizer catches a write past it).
TEST_F(BoardPathsTest, EveryVectorLevelFindsThePlainWritersRuns) {
  AtEveryVectorLevel([] {
    for (const BoardCase& c : BoardTable()) {
      SCOPED_TRACE(c.what);
      const auto board = c.make();
      const Bytes plain_runs = PlainRuns(*board);
      auto runs = std::make_unique<CellRuns>();
      FindCellRuns(*board, *runs);
      EXPECT_EQ(runs->Bytes, plain_runs.size());
      auto out = std::make_unique<std::uint8_t[]>(plain_runs.size() + kRunSlack);
      const std::size_t len = WriteCellRuns(*runs, out.get());
      EXPECT_EQ(Bytes(out.get(), out.get() + len), plain_runs);
      ReleaseBoardScripts(*board);
    }
  });
}

TEST_F(BoardPathsTest, DecodingGivesThePlainReadersBoardForEveryTableBoard) {
  for (const BoardCase& c : BoardTable()) {
    SCOPED_TRACE(c.what);
    const auto board = c.make();
    ExpectDecodesPlainly(EncodeBoard(*board));
    ReleaseBoardScripts(*board);
  }
}

// Bytes no encoder writes: counts of 0 (256 cells), element numbers past the
// table, sharers naming every kind of wrong stat, stats off the grid, stat
// counts outside the list, bytes left over.
TEST_F(BoardPathsTest, DecodingGivesThePlainReadersBoardForHandMadeBytes) {
  Bytes runs_of_256;
  for (int k = 0; k < 5; ++k)
    runs_of_256.insert(runs_of_256.end(), {0, static_cast<std::uint8_t>(50 + k), 7});
  runs_of_256.insert(runs_of_256.end(), {220, 200, 9});  // 1280 + 220 cells
  Bytes one_each;
  for (int n = 0; n < kCells; ++n)
    one_each.insert(one_each.end(), {1, static_cast<std::uint8_t>(n % 256), static_cast<std::uint8_t>(n)});
  // One-cell runs of elements in the table (the decoder takes sixteen such
  // at once), broken at every place of a block of sixteen by an element past
  // the table, a longer run, or a run that goes on into the next row.
  Bytes known_each;
  for (int n = 0, run = 0; n < kCells; ++run) {
    int count = 1;
    auto element = static_cast<std::uint8_t>(run * 7 % kElementCount);
    if (run % 17 == 5) element = static_cast<std::uint8_t>(kElementCount + run % 3);
    if (run % 23 == 11) count = 2 + run % 3;
    if (n % kBoardWidth == kBoardWidth - 2 && run % 2 == 0) count = 4;
    known_each.insert(known_each.end(), {static_cast<std::uint8_t>(count), element, static_cast<std::uint8_t>(run)});
    n += count;
  }
  Bytes known_plain;
  for (int n = 0; n < kCells; ++n)
    known_plain.insert(known_plain.end(), {1, static_cast<std::uint8_t>(n % kElementCount), static_cast<std::uint8_t>(n)});
  Bytes overlong = {0, NORMAL, 1, 0, WATER,  2, 0, GEM,   3,
                    0, EMPTY,  4, 0, NORMAL, 5, 0, WATER, 6};  // 1536 cells
  const std::vector<StoredStat> sharers = {
      {30, 12, 0, ""},      {3, 3, 4, "@one"}, {4, 4, -1, ""},     {5, 5, -2, ""},    {6, 6, 0, ""},
      {7, 7, -4, ""},       {8, 8, -6, ""},    {9, 9, -9, ""},     {10, 10, 0, ""},   {11, 11, -30, ""},
      {12, 12, 5, "@two!"}, {13, 13, -10, ""}, {14, 14, -100, ""}, {15, 15, -12, ""},
  };
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"runs of 256 and elements past the table", Stored(runs_of_256, 0, {{30, 12, 0, ""}})},
      {"a one-cell run at every cell", Stored(one_each, 0, {{30, 12, 0, ""}})},
      {"one-cell runs of known elements, broken at every place", Stored(known_each, 0, {{30, 12, 0, ""}})},
      {"a one-cell run of a known element at every cell", Stored(known_plain, 0, {{30, 12, 0, ""}})},
      {"runs past the last cell", Stored(overlong, 0, {{30, 12, 0, ""}})},
      {"sharers of every kind", Stored(runs_of_256, 13, sharers)},
      {"stats off the grid", Stored(runs_of_256, 2, {{62, 3, 0, ""}, {1, 27, 0, ""}, {255, 255, 0, ""}})},
      {"a stat count past the list", Stored(runs_of_256, 300, {{30, 12, 0, ""}, {2, 2, 0, ""}})},
      {"a negative stat count", Stored(runs_of_256, -5, {{30, 12, 0, ""}})},
      {"bytes left over", Stored(runs_of_256, 0, {{30, 12, 0, ""}, {1, 1, 3, "abcdef"}})},
      {"a text longer than the bytes", Stored(runs_of_256, 1, {{30, 12, 0, ""}, {1, 1, 300, "cut"}})},
      {"nothing at all", Bytes{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectDecodesPlainly(c.bytes);
  }
  // The last cell reached at each place of the blocks of runs the check adds
  // up at once: k one-cell runs, then runs of 255 and the rest, then bytes
  // that are not runs.
  for (int k = 0; k <= 70; ++k) {
    SCOPED_TRACE(::testing::Message() << k << " one-cell runs first");
    Bytes runs;
    for (int i = 0; i < k; ++i) runs.insert(runs.end(), {1, static_cast<std::uint8_t>(i % 60), 3});
    for (int left = kCells - k; left > 0; left -= 255)
      runs.insert(runs.end(), {static_cast<std::uint8_t>(std::min(left, 255)), WATER, 4});
    ExpectDecodesPlainly(Stored(runs, 0, {{30, 12, 0, ""}}));
  }
  // One stat at each place around the grid's limits (x 0..61, y 0..26).
  for (const auto& [x, y] :
       {std::pair{61, 26}, {62, 26}, {61, 27}, {0, 0}, {255, 0}, {0, 255}, {62, 27}, {60, 25}}) {
    SCOPED_TRACE(::testing::Message() << "a stat at " << x << ", " << y);
    ExpectDecodesPlainly(Stored(runs_of_256, 1, {{30, 12, 0, ""}, {x, y, 0, ""}}));
  }
}

// Every length the bytes could be cut to: through the name, the runs (the
// checked reading of a row's runs starts where less than a row of runs is
// left), the board info, the stat count, a record and a text.
TEST_F(BoardPathsTest, DecodingInputsCutShortGivesThePlainReadersBoard) {
  const auto small = FullBoard(6, 3);
  for (int n = 0; n < kCells; ++n) CellAt(*small, n) = Tile{static_cast<std::uint8_t>(n / 97 % 5), 0x0F};
  const Bytes small_bytes = EncodeBoard(*small);
  ReleaseBoardScripts(*small);
  for (std::size_t len = 0; len <= small_bytes.size(); ++len) {
    SCOPED_TRACE(len);
    ExpectDecodesPlainly(Bytes(small_bytes.begin(), small_bytes.begin() + static_cast<long>(len)));
    if (HasFailure()) return;
  }
  // One-cell runs of known elements cut at every length through the runs:
  // the runs read sixteen at once must stop where a row's worth is left.
  const auto known = FullBoard(3, 0);
  for (int n = 0; n < kCells; ++n) CellAt(*known, n) = Tile{static_cast<std::uint8_t>(n % kElementCount), 0x1E};
  const Bytes known_bytes = EncodeBoard(*known);
  ReleaseBoardScripts(*known);
  for (std::size_t len = 51; len <= 51 + 3 * kCells + 3; ++len) {
    SCOPED_TRACE(len);
    ExpectDecodesPlainly(Bytes(known_bytes.begin(), known_bytes.begin() + static_cast<long>(len)));
    if (HasFailure()) return;
  }
  const auto full = FullBoard(150, 5);
  const Bytes full_bytes = EncodeBoard(*full);
  ReleaseBoardScripts(*full);
  for (std::size_t len = 0; len <= full_bytes.size(); len += 61) {
    SCOPED_TRACE(len);
    ExpectDecodesPlainly(Bytes(full_bytes.begin(), full_bytes.begin() + static_cast<long>(len)));
    if (HasFailure()) return;
  }
}

// The check takes boards two at a time, stepping their stat records in
// turn: each board of a list, whatever its partner (longer, shorter, cut
// anywhere, damaged), is reported as the plain reader reads it alone.
TEST_F(BoardPathsTest, CheckingBoardsTwoAtATimeReportsEachAsThePlainReaderReadsIt) {
  std::vector<Bytes> inputs;
  for (const BoardCase& c : BoardTable()) {
    const auto board = c.make();
    inputs.push_back(EncodeBoard(*board));
    ReleaseBoardScripts(*board);
  }
  const auto full = FullBoard(150, 5);
  const Bytes full_bytes = EncodeBoard(*full);
  ReleaseBoardScripts(*full);
  for (std::size_t len = 0; len <= full_bytes.size(); len += 97)
    inputs.emplace_back(full_bytes.begin(), full_bytes.begin() + static_cast<long>(len));
  inputs.push_back(Stored({0, NORMAL, 1, 0, WATER, 2, 0, GEM, 3, 0, EMPTY, 4, 0, NORMAL, 5, 220, 7, 9}, 3,
                          {{30, 12, 0, ""}, {70, 3, 4, "@one"}, {4, 4, -1, ""}, {5, 5, -3, ""}}));
  std::vector<BoardDecodeResult> want;
  std::vector<std::string> want_names;
  for (const Bytes& bytes : inputs) {
    auto plain = NewBoard();
    want.push_back(PlainDecode(bytes, *plain));
    want_names.emplace_back(plain->Name.View());
    ReleaseBoardScripts(*plain);
  }
  // From the first board and from the second, so that each meets both neighbours.
  for (std::size_t first : {0u, 1u}) {
    std::vector<PString<50>> names(inputs.size());
    std::vector<BoardCheck> checks;
    for (std::size_t i = first; i < inputs.size(); ++i)
      checks.push_back(BoardCheck{inputs[i].data(), inputs[i].size(), &names[i], {}});
    CheckBoards(checks);
    for (std::size_t i = first; i < inputs.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "from " << first << ", board " << i);
      ExpectSameResult(checks[i - first].Result, want[i]);
      EXPECT_EQ(names[i].View(), want_names[i]);
    }
  }
}

}  // namespace
}  // namespace yrk::testing
