// Writing a board in its stored form (board_codec.h).
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <utility>

#include "world/board_codec.h"
#include "world/layout.h"

namespace yrk {

namespace {

constexpr std::size_t kNameBytes = 51;
constexpr std::size_t kRunBytes = 3;
constexpr int kMaxRun = 255;

constexpr int kColumn = kBoardHeight + 2;  // from one x to the next in Tiles
constexpr int kBlock = 8;                  // cells of a row looked at together

// A tile as one number, element and colour, to compare cells at once.
unsigned Key(const Tile& tile) { return unsigned{tile.Element} | unsigned{tile.Colour} << 8; }

// Where GatherRuns stands: the next run's bytes and the run in progress.
struct RunWriter {
  std::uint8_t* Out;
  unsigned Run;
  unsigned Count;
  void Emit(unsigned count, unsigned run) {
    Out[0] = static_cast<std::uint8_t>(count);
    Out[1] = static_cast<std::uint8_t>(run);
    Out[2] = static_cast<std::uint8_t>(run >> 8);
    Out += kRunBytes;
  }
  // The next cell: it goes on with the run in progress or starts a new one.
  void Add(unsigned tile) {
    if (tile == Run && Count < kMaxRun) {
      ++Count;
      return;
    }
    Emit(Count, Run);
    Run = tile;
    Count = 1;
  }
  // Whether the kBlock cells of a row from cell all go on with the run in
  // progress without filling it.
  bool GoesOn(const Tile* cell) const {
    if (Key(*cell) != Run || Count + kBlock > kMaxRun) return false;
    bool same = true;
    for (int k = 1; k < kBlock; ++k) same &= Key(cell[k * kColumn]) == Run;
    return same;
  }
  // The next kBlock cells of a row from cell, without a test each in the
  // two common cases: all of them go on with the run in progress (the long
  // runs of a sparse board), or each is a run of its own because no two
  // neighbours match (most cells of a busy board).
  void AddBlock(const Tile* cell) {
    if (GoesOn(cell)) {
      Count += kBlock;
      return;
    }
    std::array<unsigned, kBlock> tiles;
    bool joined = false;
    unsigned last = Run;
    for (int k = 0; k < kBlock; ++k) {
      tiles[static_cast<std::size_t>(k)] = Key(cell[k * kColumn]);
      joined |= tiles[static_cast<std::size_t>(k)] == last;
      last = tiles[static_cast<std::size_t>(k)];
    }
    if (joined) {
      for (const unsigned tile : tiles) Add(tile);
      return;
    }
    Emit(Count, Run);
    for (int k = 0; k < kBlock - 1; ++k) Emit(1, tiles[static_cast<std::size_t>(k)]);
    Run = last;
    Count = 1;
  }
};

// Writes the runs of equal cells, counts 1..255, in stored order (x
// fastest, row after row; runs cross rows) to encoding.Runs.
void GatherRuns(const Board& board, BoardEncoding& encoding) {
  // The first cell starts the first run (Count 0 never reaches Emit: a
  // first cell equal to itself goes on with it).
  RunWriter runs{encoding.Runs.data(), Key(board.Tiles[1][1]), 0};
  runs.Add(runs.Run);
  for (int y = 1; y <= kBoardHeight; ++y) {
    const Tile* cell = &board.Tiles[1][y] + (y == 1 ? kColumn : 0);
    const Tile* const row_end = &board.Tiles[1][y] + kBoardWidth * kColumn;
    for (; row_end - cell >= kBlock * kColumn; cell += kBlock * kColumn) runs.AddBlock(cell);
    for (; cell != row_end; cell += kColumn) runs.Add(Key(*cell));
  }
  runs.Emit(runs.Count, runs.Run);
  encoding.RunBytes = static_cast<std::uint32_t>(runs.Out - encoding.Runs.data());
}

// The ScriptLen each stat 0..last is stored with: -j for the last lower stat
// j >= 1 holding the same block (stat 0 is never a sharing target), else its
// own. The stats are visited in order, and a table keyed by block holds the
// last holder of each block seen so far (0: none, as stat 0 never is one).
void StoredScriptLens(const Board& board, int last, std::array<std::int16_t, kMaxStats>& lens) {
  constexpr std::size_t kSlots = 2 * kMaxStats;  // at most half full: probes stay short
  static_assert(kSlots == std::size_t{1} << 9, "the hash below keeps 9 bits");
  std::array<std::uint8_t, kSlots> holders{};
  lens[0] = board.Stats[0].ScriptLen;
  for (int i = 1; i <= last; ++i) {
    const Stat& stat = board.Stats[i];
    lens[i] = stat.ScriptLen;
    if (stat.Script == nullptr || stat.ScriptLen == 0) continue;
    const char* block = stat.Script.get();
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(block) >> 3) * 0x9E3779B97F4A7C15u >> 55;
    while (holders[slot] != 0 && board.Stats[holders[slot]].Script.get() != block) slot = (slot + 1) % kSlots;
    if (holders[slot] != 0 && stat.ScriptLen > 0) lens[i] = static_cast<std::int16_t>(-holders[slot]);
    holders[slot] = static_cast<std::uint8_t>(i);
  }
}

}  // namespace

void PrepareEncoding(const Board& board, BoardEncoding& encoding) {
  encoding.Source = &board;
  encoding.LastStat = std::clamp<int>(board.StatCount, 0, kMaxStats - 1);
  GatherRuns(board, encoding);
  StoredScriptLens(board, encoding.LastStat, encoding.StoredLens);
  std::uint32_t size = kNameBytes + encoding.RunBytes + kStoredBoardInfoSize + 2 +
                       kStoredStatSize * static_cast<std::uint32_t>(encoding.LastStat + 1);
  for (int i = 0; i <= encoding.LastStat; ++i) {
    if (encoding.StoredLens[i] > 0) size += static_cast<std::uint32_t>(encoding.StoredLens[i]);
  }
  encoding.Size = size;
}

std::size_t WriteEncoding(const BoardEncoding& encoding, std::uint8_t* out) {
  const Board& board = *encoding.Source;
  std::uint8_t* at = out;
  board.Name.Store(at);
  at += kNameBytes;
  std::memcpy(at, encoding.Runs.data(), encoding.RunBytes);
  at += encoding.RunBytes;
  StoreBoardInfo(board.Info, at);
  at += kStoredBoardInfoSize;
  PutInt16(at, static_cast<std::int16_t>(encoding.LastStat));
  at += 2;
  for (int i = 0; i <= encoding.LastStat; ++i) {
    const Stat& stat = board.Stats[i];
    const std::int16_t len = encoding.StoredLens[i];
    StoreStat(stat, at);
    PutInt16(at + kStoredStatScriptLen, len);
    at += kStoredStatSize;
    if (len <= 0) continue;
    const auto bytes = static_cast<std::size_t>(len);
    // Bytes the text does not hold (none while ScriptLen stays within it) are 0.
    const std::size_t held = std::min(bytes, stat.Script.size());
    if (held > 0) std::memcpy(at, stat.Script.get(), held);
    if (held < bytes) std::memset(at + held, 0, bytes - held);
    at += bytes;
  }
  return static_cast<std::size_t>(at - out);
}

std::uint32_t EncodedBoardSize(const Board& board) {
  BoardEncoding encoding;
  PrepareEncoding(board, encoding);
  return encoding.Size;
}

std::size_t EncodeBoard(const Board& board, std::uint8_t* out) {
  BoardEncoding encoding;
  PrepareEncoding(board, encoding);
  return WriteEncoding(encoding, out);
}

std::vector<std::uint8_t> EncodeBoard(const Board& board) {
  BoardEncoding encoding;
  PrepareEncoding(board, encoding);
  std::vector<std::uint8_t> bytes(encoding.Size);
  bytes.resize(WriteEncoding(encoding, bytes.data()));
  return bytes;
}

}  // namespace yrk
