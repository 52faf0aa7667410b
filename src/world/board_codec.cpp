#include "world/board_codec.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "store/runtime_error.h"
#include "world/board_cells.h"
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

using Cursor = ByteCursor;

constexpr int kRunBlock = 16;
constexpr std::ptrdiff_t kRunBlockBytes = kRunBlock * static_cast<std::ptrdiff_t>(kRunBytes);

// The cells that the 16 runs at at cover (a count of 0 is 256).
#ifdef __SSE2__
int RunBlockCells(const std::uint8_t* at) {
  // The counts are every third byte; in the three 16-byte thirds of the
  // block they sit at distinct lanes, so masking and or-ing packs them into
  // one vector.
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
  const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 32));
  const __m128i ones = _mm_set1_epi8(-1);
  const __m128i first_mask = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1);
  const __m128i second_mask = _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0);
  const __m128i third_mask = _mm_xor_si128(ones, _mm_or_si128(first_mask, second_mask));
  const __m128i counts = _mm_or_si128(_mm_or_si128(_mm_and_si128(first, first_mask), _mm_and_si128(second, second_mask)),
                                      _mm_and_si128(third, third_mask));
  // Each count less one, wrapping, is 0 to 255 whatever it stands for (a
  // 0 is 256 cells): the sum of those plus one a run.
  const __m128i sums = _mm_sad_epu8(_mm_add_epi8(counts, ones), _mm_setzero_si128());
  return _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4) + kRunBlock;
}
#else
int RunBlockCells(const std::uint8_t* at) {
  int sum = 0;
  for (int k = 0; k < kRunBlock; ++k) {
    const int count = at[k * kRunBytes];
    sum += count == 0 ? 256 : count;
  }
  return sum;
}
#endif

// A stat's script held by a lower stat: a sharer names a lower stat
// j >= 1 that has a script, and takes that stat's text and length (j is
// already resolved, so a chain of sharers ends at the owner); anything else
// (a faithful copy follows any index) becomes "no script". False then.
bool ResolveSharedScript(Board& board, int i) {
  Stat& stat = board.Stats[i];
  const int j = -static_cast<int>(stat.ScriptLen);
  if (j >= 1 && j < i && board.Stats[j].Script != nullptr) {
    stat.Script = board.Stats[j].Script;
    stat.ScriptLen = board.Stats[j].ScriptLen;
    return true;
  }
  stat.ScriptLen = 0;
  return false;
}

// Keeps a stat on the 62 x 27 tile grid; false when it had to be moved.
bool ClampStatPosition(Stat& stat) {
  if (OnGrid(stat.X, stat.Y)) return true;
  stat.X = std::min<std::uint8_t>(stat.X, kBoardWidth + 1);
  stat.Y = std::min<std::uint8_t>(stat.Y, kBoardHeight + 1);
  return false;
}

// Where DecodeStats stands in its walk over the records, and the repairs
// made so far (kept here, not in the result, which a stat's bytes could
// alias: a flag set there would be stored again at every stat).
struct StatWalk {
  const std::uint8_t* At;  // the next record
  const std::uint8_t* End;
  int Next;  // its stat
  int Last;
  int Read;  // the last stat read whole
  bool Stopped = false;  // by the end of the bytes or a failed allocation
  bool Truncated = false;
  bool OffGrid = false;
  bool BadShare = false;
  bool AllocFailed = false;

  bool Going() const { return !Stopped && Next <= Last; }
};

// Reads stat walk.Next in full, whatever it needs: the record, the position
// clamped, a shared script bound, its text given to take(script, text, len)
// (false: no memory for it). False when the walk stops at it.
template <typename Take>
[[gnu::noinline]] bool ReadStat(StatWalk& walk, Board& board, Take& take) {
  const int i = walk.Next;
  if (walk.End - walk.At < static_cast<std::ptrdiff_t>(kStoredStatSize)) {
    walk.Truncated = walk.Stopped = true;
    walk.Read = i - 1;
    return false;
  }
  const std::uint8_t* const record = walk.At;
  walk.At += kStoredStatSize;
  Stat& stat = board.Stats[i];
  LoadStat(record, stat);
  if (!ClampStatPosition(stat)) walk.OffGrid = true;
  const std::int16_t len = GetInt16(record + kStoredStatScriptLen);
  if (len <= 0) {
    stat.Script = nullptr;
    if (len < 0 && !ResolveSharedScript(board, i)) walk.BadShare = true;
  } else if (walk.End - walk.At < len) {
    walk.Truncated = walk.Stopped = true;
    stat.Script = nullptr;
    stat.ScriptLen = 0;
    walk.Read = i;
    return false;
  } else {
    const bool taken = take(stat.Script, walk.At, static_cast<std::size_t>(len));
    walk.At += len;
    if (!taken) {
      walk.AllocFailed = walk.Stopped = true;
      stat.ScriptLen = 0;
      walk.Read = i;
      return false;
    }
  }
  walk.Read = i;
  ++walk.Next;
  return true;
}

// Reads stats from walk.Next while each needs nothing but its record and its
// text cut from the block: it lies whole in the bytes, on the grid, held no
// text before, and is no sharer of a stat without one. Stops before the
// first that needs more, which ReadStat reads. Each record's ScriptLen gives
// the next record's place, so the walk is a chain of loads; the work on each
// stat does not lie on it and runs alongside, as long as the loop is short
// and calls nothing (its state is kept in registers).
[[gnu::noinline]] void ReadPlainStats(StatWalk& walk, Board& board, ScriptText::Cutter::Batch& cuts) {
  // A copy, which no store to a stat's bytes can touch: the loop keeps it in
  // registers instead of loading it again after every record.
  ScriptText::Cutter::Batch batch = cuts;
  // The block reaches to the end of the bytes, so bounding each text by its
  // end is the test the cut makes too, which then drops out.
  if (!batch || batch.End() != walk.End) return;
  const std::uint8_t* at = walk.At;
  const std::uint8_t* const end = batch.End();
  const int last = walk.Last;
  int i = walk.Next;
  for (; i <= last; ++i) {
    if (end - at < static_cast<std::ptrdiff_t>(kStoredStatSize)) break;
    const std::uint8_t* const record = at;
    const std::uint8_t* const text = at + kStoredStatSize;
    Stat& stat = board.Stats[i];
    // Loaded first, so that the test of the script is the last word on it
    // before it is set (and the release an assignment makes drops out); a
    // stat left here is loaded again, the same, by ReadStat.
    LoadStat(record, stat);
    if (!OnGrid(record[kStoredStatX], record[kStoredStatY]) || stat.Script != nullptr) break;
    const std::int16_t len = GetInt16(record + kStoredStatScriptLen);
    if (len > 0) {
      if (end - text < len || !batch.CutInto(stat.Script, text, static_cast<std::size_t>(len))) break;
      at = text + len;
    } else if (len == 0) {
      at = text;
    } else {
      const int j = -len;
      if (j >= i) break;
      const Stat& owner = board.Stats[j];
      if (owner.Script == nullptr) break;
      stat.Script = owner.Script;
      stat.ScriptLen = owner.ScriptLen;
      at = text;
    }
  }
  if (i > walk.Next) walk.Read = i - 1;
  walk.At = at;
  walk.Next = i;
  cuts = batch;
}

// A text allocated on its own, for the stats read after the board's block
// could not be had.
bool CopyText(ScriptText& to, const std::uint8_t* text, std::size_t len) {
  to = ScriptText::Copy(reinterpret_cast<const char*>(text), len);
  return to != nullptr;
}

// Reads stats 0..last; returns the last stat read whole (-1 if none). The
// texts are copied at once, at the first: the bytes from it to the end go
// into one block for the board, and each text is its own range of it;
// without room for it, each text is allocated on its own, so a shortage is
// met as text by text. Shared scripts are bound and positions clamped as
// each stat is read.
int DecodeStats(Cursor& in, Board& board, int last, BoardDecodeResult& result) {
  StatWalk walk{in.Bytes + in.Pos, in.Bytes + in.Len, 0, last, -1};
  ScriptText::Cutter texts;
  // Up to the first text each stat is read in full; the block is made there.
  bool started = false;
  auto first = [&texts, &walk, &started](ScriptText& to, const std::uint8_t* text, std::size_t len) {
    started = true;
    texts.Start(text, walk.End);
    return texts ? texts.CutInto(to, text, len) : CopyText(to, text, len);
  };
  while (walk.Going() && !started) ReadStat(walk, board, first);
  if (texts) {
    ScriptText::Cutter::Batch batch = texts.Begin();
    auto cut = [&batch](ScriptText& to, const std::uint8_t* text, std::size_t len) {
      return batch.CutInto(to, text, len);
    };
    while (walk.Going()) {
      ReadPlainStats(walk, board, batch);
      if (walk.Going()) ReadStat(walk, board, cut);
    }
    texts.Finish(batch);
  } else {
    while (walk.Going()) ReadStat(walk, board, CopyText);
  }
  in.Pos = static_cast<std::size_t>(walk.At - in.Bytes);
  if (walk.Truncated) result.Truncated = true;
  if (walk.OffGrid) result.StatOffGrid = true;
  if (walk.BadShare) result.BadSharedScript = true;
  if (walk.AllocFailed) {
    RunTimeError(kHeapOverflow);
    result.ScriptAllocFailed = true;
  }
  return walk.Read;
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
  const std::uint8_t* at = in.Bytes + in.Pos;
  const std::uint8_t* const end = in.Bytes + in.Len;
  int cell = 0;
  // Whole blocks of runs that end short of the last cell are stepped over at
  // once: their counts are independent of one another, so they add up in
  // parallel; the run that reaches the last cell is found one run at a time.
  while (end - at >= kRunBlockBytes) {
    const int sum = RunBlockCells(at);
    if (cell + sum >= kCellCount) break;
    cell += sum;
    at += kRunBlockBytes;
  }
  for (; cell < kCellCount && end - at >= static_cast<std::ptrdiff_t>(kRunBytes); at += kRunBytes) {
    cell += at[0] == 0 ? 256 : at[0];
  }
  in.Pos = static_cast<std::size_t>(at - in.Bytes);
  return cell >= kCellCount;
}

// What a stat contributes to the repairs of its sharers: its stored
// ScriptLen and whether it ends up holding a script.
// Left uninitialised in bulk: CheckStats writes each one it reads.
struct CheckedStat {
  std::int16_t ScriptLen;
  bool Scripted;
};

// Asks for the bytes a little way past a stretch the check is stepping over:
// each record's text length gives the next record's place, so without this
// the check waits on memory at every record of a board not in the cache.
void PrefetchAhead(const Cursor& in, std::size_t from, std::size_t to) {
  constexpr std::size_t kAhead = 2048;
  constexpr std::size_t kLine = 64;
  const std::size_t end = std::min(in.Len, to + kAhead);
  for (std::size_t at = (from + kAhead) & ~(kLine - 1); at < end; at += kLine) __builtin_prefetch(in.Bytes + at);
}

// Steps over stats 0..last as DecodeStats reads them; returns the last stat
// read whole (-1 if none).
int CheckStats(Cursor& in, int last, std::array<CheckedStat, kMaxStats>& stats, BoardDecodeResult& result) {
  for (int i = 0; i <= last; ++i) {
    PrefetchAhead(in, in.Pos, in.Pos + kStoredStatSize + 1);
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
    PrefetchAhead(in, in.Pos + 1, in.Pos + static_cast<std::size_t>(stat.ScriptLen));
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
  stats[0] = CheckedStat{0, false};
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
  result.UnreadBytes = len - in.Pos;
  return result;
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
