#include "world/board_codec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "store/runtime_error.h"
#include "world/board_vocabulary.h"
#include "world/byte_cursor.h"
#include "world/layout.h"

namespace yrk {

namespace {

constexpr int kCellCount = kBoardWidth * kBoardHeight;
constexpr std::size_t kNameBytes = 51;
constexpr std::size_t kRunBytes = 3;

std::uint64_t decoded_boards = 0;

int LastStat(const Board& board) { return std::clamp<int>(board.StatCount, 0, kMaxStats - 1); }

// Calls emit(count, tile) for each run of equal cells, counts 1..255, in the
// stored order of the cells.
template <typename Emit>
void ForEachRun(const Board& board, Emit emit) {
  int x = 1, y = 1;
  Tile run = board.Tiles[x][y];
  int count = 1;
  for (;;) {
    if (++x > kBoardWidth) {
      x = 1;
      ++y;
    }
    if (y <= kBoardHeight && board.Tiles[x][y] == run && count < 255) {
      ++count;
      continue;
    }
    emit(count, run);
    if (y > kBoardHeight) break;
    run = board.Tiles[x][y];
    count = 1;
  }
}

using StoredLens = std::array<std::int16_t, kMaxStats>;

// The ScriptLen each stat 0..last is stored with: -j for the last lower stat
// j >= 1 holding the same block (stat 0 is never a sharing target), else its
// own. Holders are sorted by block and index, so a stat's sharing target is
// the holder just before it.
void StoredScriptLens(const Board& board, int last, StoredLens& lens) {
  std::array<std::pair<const char*, int>, kMaxStats> holders;
  int count = 0;
  for (int i = 0; i <= last; ++i) {
    const Stat& stat = board.Stats[i];
    lens[i] = stat.ScriptLen;
    if (i >= 1 && stat.Script != nullptr && stat.ScriptLen != 0) holders[count++] = {stat.Script.get(), i};
  }
  std::sort(holders.begin(), holders.begin() + count, [](const auto& a, const auto& b) {
    if (a.first != b.first) return std::less<const char*>()(a.first, b.first);
    return a.second < b.second;
  });
  for (int k = 1; k < count; ++k) {
    const int i = holders[k].second;
    if (holders[k - 1].first == holders[k].first && board.Stats[i].ScriptLen > 0) {
      lens[i] = static_cast<std::int16_t>(-holders[k - 1].second);
    }
  }
}

std::size_t HeadSize(const Board& board) {
  std::size_t runs = 0;
  ForEachRun(board, [&](int, Tile) { ++runs; });
  return kNameBytes + kRunBytes * runs + kStoredBoardInfoSize + 2;
}

using Cursor = ByteCursor;

// Decodes the runs; a short run list leaves the remaining cells EMPTY.
bool DecodeCells(Cursor& in, Board& board) {
  bool sound = true;
  int remaining = 0;
  Tile tile{};
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (remaining == 0) {
      const std::uint8_t* run = in.Take(kRunBytes);
      if (run == nullptr) {
        sound = false;
        remaining = kCellCount;
        tile = Tile{};
      } else {
        remaining = run[0] == 0 ? 256 : run[0];
        // An element number past the table is read as a TIGER.
        tile.Element = run[1] >= kElementCount ? ElementId{TIGER} : run[1];
        tile.Colour = run[2];
      }
    }
    board.Tiles[1 + cell % kBoardWidth][1 + cell / kBoardWidth] = tile;
    --remaining;
  }
  return sound;
}

// Reads stats 0..last; returns the last stat read whole (-1 if none).
int DecodeStats(Cursor& in, Board& board, int last, BoardDecodeResult& result) {
  for (int i = 0; i <= last; ++i) {
    Stat& stat = board.Stats[i];
    const std::uint8_t* record = in.Take(kStoredStatSize);
    if (record == nullptr) {
      result.Truncated = true;
      return i - 1;
    }
    LoadStat(record, stat);
    stat.Script = nullptr;
    if (stat.ScriptLen <= 0) continue;
    const std::uint8_t* text = in.Take(static_cast<std::size_t>(stat.ScriptLen));
    if (text == nullptr) {
      result.Truncated = true;
      stat.ScriptLen = 0;
      return i;
    }
    stat.Script =
        ScriptText::Copy(reinterpret_cast<const char*>(text), static_cast<std::size_t>(stat.ScriptLen));
    if (stat.Script == nullptr) {
      RunTimeError(kHeapOverflow);
      result.ScriptAllocFailed = true;
      stat.ScriptLen = 0;
      return i;
    }
  }
  return last;
}

// A sharer names a lower stat j >= 1 that has a script; anything else (a
// faithful copy follows any index) becomes "no script".
bool ResolveSharedScripts(Board& board) {
  bool sound = true;
  for (int i = 0; i <= board.StatCount; ++i) {
    Stat& stat = board.Stats[i];
    if (stat.ScriptLen >= 0) continue;
    const int j = -static_cast<int>(stat.ScriptLen);
    if (j >= 1 && j < i && board.Stats[j].Script != nullptr) {
      stat.Script = board.Stats[j].Script;
      stat.ScriptLen = board.Stats[j].ScriptLen;
    } else {
      stat.Script = nullptr;
      stat.ScriptLen = 0;
      sound = false;
    }
  }
  return sound;
}

// Keeps every stat on the 62 x 27 tile grid.
bool ClampStatPositions(Board& board) {
  bool sound = true;
  for (int i = 0; i <= board.StatCount; ++i) {
    Stat& stat = board.Stats[i];
    if (!OnGrid(stat.X, stat.Y)) {
      stat.X = std::min<std::uint8_t>(stat.X, kBoardWidth + 1);
      stat.Y = std::min<std::uint8_t>(stat.Y, kBoardHeight + 1);
      sound = false;
    }
  }
  return sound;
}

// The stat count as stored, clamped to the stat list.
int DecodeStatCount(Cursor& in, BoardDecodeResult& result) {
  const std::uint8_t* count = in.Take(2);
  if (count == nullptr) {
    result.Truncated = true;
    return 0;
  }
  const int last = GetInt16(count);
  if (last < 0 || last >= kMaxStats) {
    result.StatCountClamped = true;
    return std::clamp(last, 0, kMaxStats - 1);
  }
  return last;
}

// Steps over the runs as DecodeCells reads them; false when they end early.
bool SkipCells(Cursor& in) {
  for (int cell = 0; cell < kCellCount;) {
    const std::uint8_t* run = in.Take(kRunBytes);
    if (run == nullptr) return false;
    cell += run[0] == 0 ? 256 : run[0];
  }
  return true;
}

// What a stat contributes to the repairs of its sharers: its stored
// ScriptLen and whether it ends up holding a script.
struct CheckedStat {
  std::int16_t ScriptLen = 0;
  bool Scripted = false;
};

// Steps over stats 0..last as DecodeStats reads them; returns the last stat
// read whole (-1 if none).
int CheckStats(Cursor& in, int last, std::array<CheckedStat, kMaxStats>& stats, BoardDecodeResult& result) {
  for (int i = 0; i <= last; ++i) {
    const std::uint8_t* record = in.Take(kStoredStatSize);
    if (record == nullptr) {
      result.Truncated = true;
      return i - 1;
    }
    if (!OnGrid(record[kStoredStatX], record[kStoredStatY])) result.StatOffGrid = true;
    CheckedStat& stat = stats[static_cast<std::size_t>(i)];
    stat.ScriptLen = GetInt16(record + kStoredStatScriptLen);
    stat.Scripted = false;
    if (stat.ScriptLen <= 0) continue;
    if (in.Take(static_cast<std::size_t>(stat.ScriptLen)) == nullptr) {
      result.Truncated = true;
      return i;
    }
    stat.Scripted = true;
  }
  return last;
}

// ResolveSharedScripts over the checked stats.
bool CheckSharedScripts(std::array<CheckedStat, kMaxStats>& stats, int last) {
  bool sound = true;
  for (int i = 0; i <= last; ++i) {
    CheckedStat& stat = stats[static_cast<std::size_t>(i)];
    if (stat.ScriptLen >= 0) continue;
    const int j = -static_cast<int>(stat.ScriptLen);
    stat.Scripted = j >= 1 && j < i && stats[static_cast<std::size_t>(j)].Scripted;
    if (!stat.Scripted) sound = false;
  }
  return sound;
}

}  // namespace

BoardDecodeResult CheckBoard(const std::uint8_t* bytes, std::size_t len, PString<50>& name) {
  Cursor in{bytes, len};
  BoardDecodeResult result;
  if (const std::uint8_t* stored = in.Take(kNameBytes)) {
    name.Load(stored);
  } else {
    name = "";
    result.Truncated = true;
  }
  if (!SkipCells(in)) result.Truncated = true;
  if (in.Take(kStoredBoardInfoSize) == nullptr) result.Truncated = true;
  std::array<CheckedStat, kMaxStats> stats;
  // No stat read: the empty board's player, on the grid and without a script.
  const int last = std::max(0, CheckStats(in, DecodeStatCount(in, result), stats, result));
  if (!CheckSharedScripts(stats, last)) result.BadSharedScript = true;
  result.UnreadBytes = len - in.Pos;
  return result;
}

std::vector<std::string_view> RepairNotes(const BoardDecodeResult& result) {
  std::vector<std::string_view> notes;
  if (result.Truncated) notes.emplace_back("the stored bytes end early; what is missing is left empty");
  if (result.StatCountClamped) notes.emplace_back("the stat count lies outside 0..255 and was clamped");
  if (result.BadSharedScript)
    notes.emplace_back("a shared script names no lower stat with a script; it was dropped");
  if (result.StatOffGrid) notes.emplace_back("a stat lies off the board's grid and was moved onto it");
  if (result.ScriptAllocFailed) notes.emplace_back("a script found no memory and was dropped");
  return notes;
}

std::uint64_t DecodedBoardCount() { return decoded_boards; }

BoardDecodeResult DecodeBoard(const std::uint8_t* bytes, std::size_t len, Board& board) {
  ++decoded_boards;
  Cursor in{bytes, len};
  BoardDecodeResult result;

  if (const std::uint8_t* name = in.Take(kNameBytes)) {
    board.Name.Load(name);
  } else {
    board.Name = "";
    result.Truncated = true;
  }
  if (!DecodeCells(in, board)) result.Truncated = true;
  if (const std::uint8_t* info = in.Take(kStoredBoardInfoSize)) {
    LoadBoardInfo(info, board.Info);
  } else {
    board.Info = BoardInfo{};
    result.Truncated = true;
  }
  int last = DecodeStats(in, board, DecodeStatCount(in, result), result);
  if (last < 0) {
    // Stat 0 always exists: a missing one is the empty board's player.
    board.Stats[0] = DefaultStatTemplate();
    board.Stats[0].X = 30;
    board.Stats[0].Y = 12;
    board.Stats[0].Cycle = 1;
    last = 0;
  }
  board.StatCount = static_cast<std::int16_t>(last);
  if (!ResolveSharedScripts(board)) result.BadSharedScript = true;
  if (!ClampStatPositions(board)) result.StatOffGrid = true;
  result.UnreadBytes = len - in.Pos;
  return result;
}

std::uint32_t EncodedBoardSize(const Board& board) {
  const int last = LastStat(board);
  StoredLens lens;
  StoredScriptLens(board, last, lens);
  std::uint32_t size = static_cast<std::uint32_t>(HeadSize(board)) + kStoredStatSize * (last + 1);
  for (int i = 0; i <= last; ++i) {
    if (lens[i] > 0) size += static_cast<std::uint32_t>(lens[i]);
  }
  return size;
}

std::size_t EncodeBoard(const Board& board, std::uint8_t* out) {
  std::uint8_t* at = out;
  board.Name.Store(at);
  at += kNameBytes;
  ForEachRun(board, [&](int count, Tile tile) {
    *at++ = static_cast<std::uint8_t>(count);
    *at++ = tile.Element;
    *at++ = tile.Colour;
  });
  StoreBoardInfo(board.Info, at);
  at += kStoredBoardInfoSize;
  const int last = LastStat(board);
  PutInt16(at, static_cast<std::int16_t>(last));
  at += 2;

  StoredLens lens;
  StoredScriptLens(board, last, lens);
  for (int i = 0; i <= last; ++i) {
    Stat stat = board.Stats[i];
    stat.ScriptLen = lens[i];
    StoreStat(stat, at);
    at += kStoredStatSize;
    if (stat.ScriptLen <= 0) continue;
    const auto len = static_cast<std::size_t>(stat.ScriptLen);
    // Bytes the text does not hold (none while ScriptLen stays within it) are 0.
    const std::size_t held = std::min(len, stat.Script.size());
    if (held > 0) std::memcpy(at, stat.Script.get(), held);
    std::memset(at + held, 0, len - held);
    at += len;
  }
  return static_cast<std::size_t>(at - out);
}

std::vector<std::uint8_t> EncodeBoard(const Board& board) {
  std::vector<std::uint8_t> bytes(EncodedBoardSize(board));
  bytes.resize(EncodeBoard(board, bytes.data()));
  return bytes;
}

void ReleaseScriptBlocks(Board& board, int last) {
  // A text shared by bound objects goes with its last holder.
  for (int i = 0; i <= last; ++i) board.Stats[i].Script = nullptr;
}

void ReleaseBoardScripts(Board& board) {
  const int last = LastStat(board);
  ReleaseScriptBlocks(board, last);
  for (int i = 0; i <= last; ++i) board.Stats[i].ScriptLen = 0;
}

void MoveBoardInto(Board& from, Board& to) {
  to.Name = from.Name;
  for (int x = 1; x <= kBoardWidth; ++x) {
    for (int y = 1; y <= kBoardHeight; ++y) to.Tiles[x][y] = from.Tiles[x][y];
  }
  const int last = LastStat(from);
  to.StatCount = static_cast<std::int16_t>(last);
  for (int i = 0; i <= last; ++i) {
    to.Stats[i] = from.Stats[i];
    from.Stats[i].Script = nullptr;
    from.Stats[i].ScriptLen = 0;
  }
  to.Info = from.Info;
}

}  // namespace yrk
