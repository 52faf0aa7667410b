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

// Element numbers as a board is read: one past the table is a TIGER.
constexpr std::array<std::uint8_t, 256> kReadElement = [] {
  std::array<std::uint8_t, 256> table{};
  for (int e = 0; e < 256; ++e)
    table[static_cast<std::size_t>(e)] = static_cast<std::uint8_t>(e < kElementCount ? e : TIGER);
  return table;
}();

constexpr int kColumn = kBoardHeight + 2;  // from one x to the next in Tiles

// Empties the cells from cell (in row y, which ends at row_end) to the end
// of the board, as a run list that ends early leaves them.
void EmptyCellsFrom(Board& board, Tile* cell, Tile* row_end, int y) {
  for (; cell != row_end; cell += kColumn) *cell = Tile{};
  for (int row = y + 1; row <= kBoardHeight; ++row) {
    for (int x = 1; x <= kBoardWidth; ++x) board.Tiles[x][row] = Tile{};
  }
}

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

// Whether the 16 runs at at are one cell each of an element in the table, so
// that each run's last two bytes are its cell as it lies in memory.
#ifdef __SSE2__
bool PlainRunBlock(const std::uint8_t* at) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
  const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 32));
  // Counts sit at lanes 0, 3 .. 15 of the first third, 2 .. 14 of the second
  // and 1 .. 13 of the third; the elements one lane on, so the same three
  // masks pick them from the next third round.
  const __m128i mask_a = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1);
  const __m128i mask_b = _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0);
  const __m128i mask_c = _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0);
  const __m128i counts = _mm_or_si128(_mm_or_si128(_mm_and_si128(first, mask_a), _mm_and_si128(second, mask_b)),
                                      _mm_and_si128(third, mask_c));
  const __m128i elements = _mm_or_si128(_mm_or_si128(_mm_and_si128(first, mask_c), _mm_and_si128(second, mask_a)),
                                        _mm_and_si128(third, mask_b));
  const __m128i last_element = _mm_set1_epi8(static_cast<char>(kElementCount - 1));
  const __m128i ones = _mm_cmpeq_epi8(counts, _mm_set1_epi8(1));
  const __m128i known = _mm_cmpeq_epi8(_mm_max_epu8(elements, last_element), last_element);
  return _mm_movemask_epi8(_mm_and_si128(ones, known)) == 0xFFFF;
}
#else
bool PlainRunBlock(const std::uint8_t* at) {
  bool plain = true;
  for (int k = 0; k < kRunBlock; ++k) plain &= (at[k * kRunBytes] == 1) & (at[k * kRunBytes + 1] < kElementCount);
  return plain;
}
#endif

// Writes the cells of 16 plain runs (PlainRunBlock), one column apart.
void CopyRunBlock(const std::uint8_t* at, Tile* cell) {
  static_assert(sizeof(Tile) == 2 && offsetof(Tile, Element) == 0 && offsetof(Tile, Colour) == 1);
  for (int k = 0; k < kRunBlock; ++k) std::memcpy(&cell[k * kColumn], at + k * kRunBytes + 1, sizeof(Tile));
}

// Where DecodeCells stands: the next run, and the cells of the last run
// read that go on into the next row.
struct RunReader {
  const std::uint8_t* At;
  const std::uint8_t* End;
  Tile Carried{};
  int Left = 0;
};

// Reads runs into one row's cells from cell to row_end. Checked: each run
// is bounded by the end of the bytes (false when they end first, with cell
// at the first cell not written); unchecked when a row's worth of runs
// remains.
template <bool kChecked>
bool DecodeRow(RunReader& runs, Tile*& row_cell, Tile* const row_end) {
  const std::uint8_t* at = runs.At;
  Tile* cell = row_cell;
  bool whole = true;
  while (cell != row_end) {
    if constexpr (!kChecked) {
      // Sixteen plain runs at once while sixteen cells of the row remain (as
      // below, the bytes of a run for every cell left are at hand).
      while (row_end - cell >= kRunBlock * kColumn && PlainRunBlock(at)) {
        CopyRunBlock(at, cell);
        cell += kRunBlock * kColumn;
        at += kRunBlockBytes;
      }
      // Four one-cell runs at once while four cells of the row remain: each
      // run read so far covered a cell of the row, so the bytes of a run for
      // every cell left are at hand.
      while (row_end - cell >= 4 * kColumn &&
             ((at[0] == 1) & (at[3] == 1) & (at[6] == 1) & (at[9] == 1))) {
        for (int k = 0; k < 4; ++k) {
          cell[k * kColumn].Element = kReadElement[at[3 * k + 1]];
          cell[k * kColumn].Colour = at[3 * k + 2];
        }
        cell += 4 * kColumn;
        at += 4 * kRunBytes;
      }
      if (cell == row_end) break;
    }
    if (kChecked && runs.End - at < static_cast<std::ptrdiff_t>(kRunBytes)) {
      whole = false;
      break;
    }
    // Every run covers a cell; most runs of a busy board cover one.
    const std::uint8_t count = at[0];
    cell->Element = kReadElement[at[1]];
    cell->Colour = at[2];
    at += kRunBytes;
    cell += kColumn;
    if (count != 1) {
      const Tile tile = cell[-kColumn];
      const int more = (count == 0 ? 256 : count) - 1;
      const int here = std::min<int>(more, static_cast<int>((row_end - cell) / kColumn));
      for (int k = 0; k < here; ++k, cell += kColumn) *cell = tile;
      runs.Carried = tile;
      runs.Left = more - here;
    }
  }
  runs.At = at;
  row_cell = cell;
  return whole;
}

// Decodes the runs straight into the cells, x fastest along each row (a
// run may go on into the next row); a short run list leaves the remaining
// cells EMPTY. Every run read is bounded by the end of the bytes: a row
// has at most one run a cell, so while a row's worth of runs remains, the
// row's runs are read without a check each.
bool DecodeCells(Cursor& in, Board& board) {
  constexpr std::ptrdiff_t kRowOfRuns = kRunBytes * kBoardWidth;
  RunReader runs{in.Bytes + in.Pos, in.Bytes + in.Len};
  bool sound = true;
  for (int y = 1; y <= kBoardHeight && sound; ++y) {
    Tile* cell = &board.Tiles[1][y];
    Tile* const row_end = cell + kBoardWidth * kColumn;
    for (; runs.Left > 0 && cell != row_end; --runs.Left, cell += kColumn) *cell = runs.Carried;
    if (runs.End - runs.At >= kRowOfRuns) {
      DecodeRow<false>(runs, cell, row_end);
    } else if (!DecodeRow<true>(runs, cell, row_end)) {
      EmptyCellsFrom(board, cell, row_end, y);
      sound = false;
    }
  }
  in.Pos = static_cast<std::size_t>(runs.At - in.Bytes);
  return sound;
}

// Where the stats 0..last lie as DecodeStats reads them: each record read
// whole, and the stretch of the stored bytes from the first script text to
// the end of the last of the texts lying whole within the bytes (the records
// between them included; empty when there is none). Found in one walk, so
// the decoder's own loop reads each record from its place instead of
// following the chain of lengths again.
struct StatPlaces {
  const std::uint8_t* TextsBegin = nullptr;
  std::size_t TextsLen = 0;
  int Records = 0;  // records 0..Records-1 lie whole
  // Each one's offset in the bytes (any length: a tool may decode more than
  // a slot holds); left uninitialised in bulk, written as each is found.
  std::array<std::size_t, kMaxStats> Record;
};
void FindStats(Cursor in, int last, StatPlaces& places) {
  const std::uint8_t* begin = nullptr;
  const std::uint8_t* end = nullptr;
  for (int i = 0; i <= last; ++i) {
    const std::size_t at = in.Pos;
    const std::uint8_t* record = in.Take(kStoredStatSize);
    if (record == nullptr) break;
    places.Record[static_cast<std::size_t>(i)] = at;
    places.Records = i + 1;
    const std::int16_t len = GetInt16(record + kStoredStatScriptLen);
    if (len <= 0) continue;
    const std::uint8_t* text = in.Take(static_cast<std::size_t>(len));
    if (text == nullptr) break;
    if (begin == nullptr) begin = text;
    end = text + len;
  }
  places.TextsBegin = begin;
  places.TextsLen = begin == nullptr ? 0 : static_cast<std::size_t>(end - begin);
}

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

// Reads stats 0..last; returns the last stat read whole (-1 if none). The
// texts are copied at once into one block for the board, each text its own
// range of it; without room for it, each text is allocated on its own, so a
// shortage is met as text by text. Shared scripts are bound and positions
// clamped as each stat is read.
int DecodeStats(Cursor& in, Board& board, int last, BoardDecodeResult& result) {
  StatPlaces places;
  FindStats(in, last, places);
  const ScriptText block = ScriptText::Block(places.TextsLen);
  if (block) std::memcpy(block.get(), places.TextsBegin, places.TextsLen);
  for (int i = 0; i <= last; ++i) {
    Stat& stat = board.Stats[i];
    if (i >= places.Records) {
      result.Truncated = true;
      return i - 1;
    }
    in.Pos = places.Record[static_cast<std::size_t>(i)];
    const std::uint8_t* record = in.Take(kStoredStatSize);
    LoadStat(record, stat);
    stat.Script = nullptr;
    if (!ClampStatPosition(stat)) result.StatOffGrid = true;
    if (stat.ScriptLen < 0 && !ResolveSharedScript(board, i)) result.BadSharedScript = true;
    if (stat.ScriptLen <= 0 || stat.Script != nullptr) continue;
    const auto len = static_cast<std::size_t>(stat.ScriptLen);
    const std::uint8_t* text = in.Take(len);
    if (text == nullptr) {
      result.Truncated = true;
      stat.ScriptLen = 0;
      return i;
    }
    if (block) {
      stat.Script = ScriptText::Part(block, block.get() + (text - places.TextsBegin), len);
    } else {
      stat.Script = ScriptText::Copy(reinterpret_cast<const char*>(text), len);
    }
    if (stat.Script == nullptr) {
      RunTimeError(kHeapOverflow);
      result.ScriptAllocFailed = true;
      stat.ScriptLen = 0;
      return i;
    }
  }
  return last;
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
