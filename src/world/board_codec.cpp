#include "world/board_codec.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <span>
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
// The counts less one (wrapping) of the 16 runs at at, summed in the two
// 64-bit halves: each is 0 to 255 whatever it stands for (a 0 is 256
// cells), so their sum plus one a run is the cells the runs cover.
inline __m128i RunBlockSums(const std::uint8_t* at) {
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
  return _mm_sad_epu8(_mm_add_epi8(counts, ones), _mm_setzero_si128());
}
int CellsOf(__m128i sums, int runs) { return _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4) + runs; }
int RunBlockCells(const std::uint8_t* at) { return CellsOf(RunBlockSums(at), kRunBlock); }
// The cells that the 32 runs at at cover.
int RunPairCells(const std::uint8_t* at) {
  return CellsOf(_mm_add_epi64(RunBlockSums(at), RunBlockSums(at + kRunBlockBytes)), 2 * kRunBlock);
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
int RunPairCells(const std::uint8_t* at) { return RunBlockCells(at) + RunBlockCells(at + kRunBlockBytes); }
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
struct StatReading {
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
[[gnu::noinline]] bool ReadStat(StatReading& walk, Board& board, Take& take) {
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
[[gnu::noinline]] void ReadPlainStats(StatReading& walk, Board& board, ScriptText::Cutter::Batch& cuts) {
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
  StatReading walk{in.Bytes + in.Pos, in.Bytes + in.Len, 0, last, -1};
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
  // parallel, two blocks a round while they fall short; the run that reaches
  // the last cell is found one run at a time.
  while (end - at >= 2 * kRunBlockBytes) {
    const int sum = RunPairCells(at);
    if (cell + sum >= kCellCount) break;
    cell += sum;
    at += 2 * kRunBlockBytes;
  }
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

// The ScriptLen of each stat as stored. Left uninitialised in bulk: the
// walk writes each one it reads.
using StoredLens = std::array<std::int16_t, kMaxStats>;

// How far ahead of the stat records the check asks for bytes. Each record's
// text length gives the next record's place, so a record not yet in the
// cache stalls the walk; lines asked for this far ahead have arrived by the
// time the walk reaches them.
constexpr std::ptrdiff_t kPrefetchAhead = 2048;
constexpr std::uintptr_t kCacheLine = 64;
constexpr auto kRecord = static_cast<std::ptrdiff_t>(kStoredStatSize);

// A board's stats 0..Last as the check steps over them, one record a step.
// Each step waits on the record before it (its text length gives the next
// one's place), so the walks of two boards are stepped in turn, each running
// while the other waits. What every step changes (WalkStep) is kept apart
// from the rest, so that it stays in registers.
struct StatWalk {
  const std::uint8_t* End = nullptr;
  int Last = 0;
  int Read = -1;  // the last stat read whole once the walk is over
  bool Truncated = false;
  StoredLens Lens;
};
struct WalkStep {
  const std::uint8_t* At;  // the next record
  std::uintptr_t Ahead;    // the first byte not yet asked for
  int Next;
  // Or-ed over the records: X + 194 and Y + 229 reach bit 8 for a stat off
  // the grid (X above 61, Y above 26), and a sharer's ScriptLen is negative.
  unsigned OffGrid;
  int Sharers;
};
constexpr unsigned kOffGridBit = 0x100;

// Asks for every line from ahead up to kPrefetchAhead past at, and moves
// ahead past them. A warm board loses nothing by it, a cold one checks in
// half the time. Past the board's end lie the next board's bytes, and an
// address past the file's is only a hint (a prefetch never faults), so the
// limit is not clamped to the bytes.
inline void PrefetchAhead(std::uintptr_t& ahead, const std::uint8_t* at) {
  const std::uintptr_t limit = reinterpret_cast<std::uintptr_t>(at) + kPrefetchAhead;
  for (; ahead < limit; ahead += kCacheLine)
    __builtin_prefetch(reinterpret_cast<const void*>(ahead));  // NOLINT(performance-no-int-to-ptr): a hint only
}

// Steps over stat step.Next as DecodeStats reads it; false once the walk is
// over (walk.Read then says how far it got).
inline bool StepStat(StatWalk& walk, WalkStep& step) {
  const std::uint8_t* const at = step.At;
  PrefetchAhead(step.Ahead, at);
  const std::ptrdiff_t left = walk.End - at;
  if (left < kRecord) {
    walk.Truncated = true;
    walk.Read = step.Next - 1;
    return false;
  }
  step.OffGrid |= (at[kStoredStatX] + (kOffGridBit - 1 - (kBoardWidth + 1))) |
                  (at[kStoredStatY] + (kOffGridBit - 1 - (kBoardHeight + 1)));
  const std::int16_t len = GetInt16(at + kStoredStatScriptLen);
  walk.Lens[static_cast<std::size_t>(step.Next)] = len;
  step.Sharers |= len;
  const std::ptrdiff_t text = len > 0 ? len : 0;
  if (left - kRecord < text) {
    // Its text is cut: it holds no script, and no stat after it is read.
    walk.Truncated = true;
    walk.Lens[static_cast<std::size_t>(step.Next)] = 0;
    walk.Read = step.Next;
    step.At = at + kRecord;
    return false;
  }
  step.At = at + kRecord + text;
  if (step.Next == walk.Last) {
    walk.Read = walk.Last;
    return false;
  }
  ++step.Next;
  return true;
}

// ResolveSharedScripts over the stored lengths of stats 0..last: a sharer's
// length becomes 1 when it holds a script and 0 when not, as a later sharer
// naming it sees it. False when a sharer holds none.
bool CheckSharedScripts(StoredLens& lens, int last) {
  bool sound = true;
  for (int i = 0; i <= last; ++i) {
    std::int16_t& len = lens[static_cast<std::size_t>(i)];
    if (len >= 0) continue;
    const int j = -static_cast<int>(len);
    const bool scripted = j >= 1 && j < i && lens[static_cast<std::size_t>(j)] > 0;
    len = scripted ? 1 : 0;
    sound = sound && scripted;
  }
  return sound;
}

// The name, the runs, the info and the stat count of check.Bytes; the walk
// over its stats made ready.
WalkStep BeginCheck(BoardCheck& check, StatWalk& walk) {
  Cursor in{check.Bytes, check.Len};
  BoardDecodeResult& result = check.Result;
  result = BoardDecodeResult{};
  if (const std::uint8_t* stored = in.Take(kNameBytes)) {
    check.Name->Load(stored);
  } else {
    *check.Name = "";
    result.Truncated = true;
  }
  if (!SkipCells(in)) result.Truncated = true;
  if (in.Take(kStoredBoardInfoSize) == nullptr) result.Truncated = true;
  walk.Last = DecodeStatCount(in, result);
  walk.End = in.Bytes + in.Len;
  walk.Read = -1;
  walk.Truncated = false;
  const std::uint8_t* const stats = in.Bytes + in.Pos;
  return WalkStep{stats, reinterpret_cast<std::uintptr_t>(stats), 0, 0, 0};
}

// What the walk found, into check.Result.
void FinishCheck(BoardCheck& check, StatWalk& walk, const WalkStep& step) {
  BoardDecodeResult& result = check.Result;
  if (walk.Truncated) result.Truncated = true;
  if ((step.OffGrid & kOffGridBit) != 0) result.StatOffGrid = true;
  if (step.Sharers < 0 && !CheckSharedScripts(walk.Lens, walk.Read)) result.BadSharedScript = true;
  result.UnreadBytes = static_cast<std::size_t>(walk.End - step.At);
}

}  // namespace

void CheckBoards(std::span<BoardCheck> boards) {
  std::array<StatWalk, 2> walks;
  StatWalk& a = walks[0];
  StatWalk& b = walks[1];
  std::size_t i = 0;
  for (; i + 2 <= boards.size(); i += 2) {
    WalkStep sa = BeginCheck(boards[i], a);
    WalkStep sb = BeginCheck(boards[i + 1], b);
    bool a_more = true;
    bool b_more = true;
    while (a_more && b_more) {
      a_more = StepStat(a, sa);
      b_more = StepStat(b, sb);
    }
    while (a_more) a_more = StepStat(a, sa);
    while (b_more) b_more = StepStat(b, sb);
    FinishCheck(boards[i], a, sa);
    FinishCheck(boards[i + 1], b, sb);
  }
  if (i < boards.size()) {
    WalkStep sa = BeginCheck(boards[i], a);
    while (StepStat(a, sa)) {
    }
    FinishCheck(boards[i], a, sa);
  }
}

BoardDecodeResult CheckBoard(const std::uint8_t* bytes, std::size_t len, PString<50>& name) {
  BoardCheck check{bytes, len, &name, {}};
  CheckBoards(std::span<BoardCheck>(&check, 1));
  return check.Result;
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
