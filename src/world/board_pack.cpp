#include "world/board_pack.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "store/runtime_error.h"
#include "store/store.h"
#include "world/board_vocabulary.h"
#include "world/layout.h"
#include "world/model.h"

namespace yrk {

std::uint8_t* IoBuffer = nullptr;
std::uint16_t IoBufferSize = kIoBufferStartSize;

namespace {

constexpr int kCellCount = kBoardWidth * kBoardHeight;
constexpr std::size_t kNameBytes = 51;
// Name, the longest possible runs (one per cell), BoardInfo and StatCount.
constexpr std::uint16_t kMaxHeadBytes = kNameBytes + 3 * kCellCount + kStoredBoardInfoSize + 2;

int LastStat(const Board& board) { return std::clamp<int>(board.StatCount, 0, kMaxStats - 1); }
int SlotIndex(int board) { return std::clamp(board, 0, kMaxBoards - 1); }

// Writes name, runs, BoardInfo and StatCount; returns the bytes written.
std::size_t WriteHead(const Board& board, int last_stat) {
  std::uint8_t* out = IoBuffer;
  board.Name.Store(out);
  out += kNameBytes;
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
    *out++ = static_cast<std::uint8_t>(count);
    *out++ = run.Element;
    *out++ = run.Colour;
    if (y > kBoardHeight) break;
    run = board.Tiles[x][y];
    count = 1;
  }
  StoreBoardInfo(board.Info, out);
  out += kStoredBoardInfoSize;
  PutInt16(out, static_cast<std::int16_t>(last_stat));
  out += 2;
  return static_cast<std::size_t>(out - IoBuffer);
}

// Marks each script held by a lower stat j >= 1 as shared: ScriptLen = -j,
// the last such j winning.
void MarkSharedScripts(Board& board, int last_stat) {
  for (int i = 0; i <= last_stat; ++i) {
    Stat& stat = board.Stats[i];
    if (stat.ScriptLen <= 0 || stat.Script == nullptr) continue;
    for (int j = 1; j < i; ++j) {
      if (board.Stats[j].Script == stat.Script && board.Stats[j].ScriptLen != 0) {
        stat.ScriptLen = static_cast<std::int16_t>(-j);
      }
    }
  }
}

// A bounded cursor over the fetched bytes.
struct Cursor {
  const std::uint8_t* Bytes;
  std::size_t Len;
  std::size_t Pos = 0;
  const std::uint8_t* Take(std::size_t n) {
    if (n > Len - Pos) return nullptr;
    const std::uint8_t* at = Bytes + Pos;
    Pos += n;
    return at;
  }
};

// Decodes the runs; a short run list leaves the remaining cells EMPTY.
bool DecodeCells(Cursor& in, Board& board) {
  bool sound = true;
  int remaining = 0;
  Tile tile{};
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (remaining == 0) {
      const std::uint8_t* run = in.Take(3);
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
int DecodeStats(Cursor& in, Board& board, int last, bool& sound) {
  for (int i = 0; i <= last; ++i) {
    Stat& stat = board.Stats[i];
    const std::uint8_t* record = in.Take(kStoredStatSize);
    if (record == nullptr) {
      sound = false;
      return i - 1;
    }
    LoadStat(record, stat);
    stat.Script = nullptr;
    if (stat.ScriptLen <= 0) continue;
    const std::uint8_t* text = in.Take(static_cast<std::size_t>(stat.ScriptLen));
    if (text == nullptr) {
      sound = false;
      stat.ScriptLen = 0;
      return i;
    }
    stat.Script =
        ScriptText::Copy(reinterpret_cast<const char*>(text), static_cast<std::size_t>(stat.ScriptLen));
    if (stat.Script == nullptr) {
      RunTimeError(kHeapOverflow);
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

// Lets go of every script text of stats 0..last; a text shared by bound
// objects goes with its last holder.
void ReleaseDistinctScripts(Board& board, int last) {
  for (int i = 0; i <= last; ++i) board.Stats[i].Script = nullptr;
}

}  // namespace

void AllocateIoBuffer() {
  delete[] IoBuffer;
  IoBuffer = new (std::nothrow) std::uint8_t[IoBufferSize];
  if (IoBuffer == nullptr) RunTimeError(kHeapOverflow);
}

void ReleaseIoBuffer() {
  delete[] IoBuffer;
  IoBuffer = nullptr;
}

int EnsureIoBuffer(std::uint16_t needed) {
  if (needed > kMaxBoardLen) return 2;
  std::uint32_t size = IoBufferSize;
  while (size < needed) size += kIoBufferStep;
  size = std::min<std::uint32_t>(size, std::max<std::uint32_t>(kMaxBoardLen, IoBufferSize));
  if (size == IoBufferSize) {
    // A buffer not yet allocated is made here rather than written through null.
    if (IoBuffer == nullptr) AllocateIoBuffer();
    return 0;
  }
  delete[] IoBuffer;
  IoBufferSize = static_cast<std::uint16_t>(size);
  IoBuffer = nullptr;
  AllocateIoBuffer();
  return 1;
}

void PackBoard() {
  Board& board = TheWorld.Board;
  const int last = LastStat(board);
  MarkSharedScripts(board, last);

  std::uint32_t script_bytes = 0;
  for (int i = 0; i <= last; ++i) {
    if (board.Stats[i].ScriptLen > 0) script_bytes += static_cast<std::uint32_t>(board.Stats[i].ScriptLen);
  }
  if (EnsureIoBuffer(kMaxHeadBytes) == 2) return;
  std::size_t pos = 0;
  for (;;) {
    pos = WriteHead(board, last);
    const std::uint32_t total = static_cast<std::uint32_t>(pos) + kStoredStatSize * (last + 1) + script_bytes;
    if (total > kMaxBoardLen) {
      RunTimeError(kHeapOverflow);
      return;
    }
    if (EnsureIoBuffer(static_cast<std::uint16_t>(total)) == 0) break;
    // The buffer moved and lost its content: write again from the start.
  }

  for (int i = 0; i <= last; ++i) {
    Stat& stat = board.Stats[i];
    StoreStat(stat, IoBuffer + pos);
    pos += kStoredStatSize;
    if (stat.ScriptLen <= 0) continue;
    const auto len = static_cast<std::size_t>(stat.ScriptLen);
    // Bytes the text does not hold (none while ScriptLen stays within it) are 0.
    const std::size_t held = std::min(len, stat.Script.size());
    if (held > 0) std::memcpy(IoBuffer + pos, stat.Script.get(), held);
    std::memset(IoBuffer + pos + held, 0, len - held);
    pos += len;
  }
  // Released only after all are written: a block also held by stat 0 (never a
  // sharing target) is stored twice but released once. The husk keeps no
  // pointers to released blocks.
  ReleaseDistinctScripts(board, last);

  const int n = SlotIndex(TheWorld.Info.CurrentBoard);
  BoardSlot& slot = TheWorld.BoardSlots[n];
  BlockFree(slot, TheWorld.BoardLen[n]);
  TheWorld.BoardLen[n] = static_cast<std::uint16_t>(pos);
  if (!BlockAlloc(slot, TheWorld.BoardLen[n])) {
    TheWorld.BoardLen[n] = 0;
    RunTimeError(kHeapOverflow);
    return;
  }
  BlockWrite(slot, IoBuffer, TheWorld.BoardLen[n]);
}

bool DecodeBoard(const std::uint8_t* bytes, std::size_t len) {
  Board& board = TheWorld.Board;
  Cursor in{bytes, len};
  bool sound = true;

  if (const std::uint8_t* name = in.Take(kNameBytes)) {
    board.Name.Load(name);
  } else {
    board.Name = "";
    sound = false;
  }
  sound = DecodeCells(in, board) && sound;
  if (const std::uint8_t* info = in.Take(kStoredBoardInfoSize)) {
    LoadBoardInfo(info, board.Info);
  } else {
    board.Info = BoardInfo{};
    sound = false;
  }
  int last = 0;
  if (const std::uint8_t* count = in.Take(2)) {
    last = GetInt16(count);
  } else {
    sound = false;
  }
  if (last < 0 || last >= kMaxStats) {
    last = std::clamp(last, 0, kMaxStats - 1);
    sound = false;
  }
  last = DecodeStats(in, board, last, sound);
  if (last < 0) {
    // Stat 0 always exists: a missing one is the empty board's player.
    board.Stats[0] = DefaultStatTemplate();
    board.Stats[0].X = 30;
    board.Stats[0].Y = 12;
    board.Stats[0].Cycle = 1;
    last = 0;
  }
  board.StatCount = static_cast<std::int16_t>(last);
  sound = ResolveSharedScripts(board) && sound;
  sound = ClampStatPositions(board) && sound;
  return sound;
}

bool UnpackBoard(std::int16_t n) {
  // A number outside 0..BoardCount reloads the current board.
  int board = n;
  if (board > TheWorld.BoardCount || board < 0) board = TheWorld.Info.CurrentBoard;
  board = SlotIndex(board);
  const std::uint16_t len = TheWorld.BoardLen[board];
  if (EnsureIoBuffer(len) == 2) {
    RunTimeError(kHeapOverflow);
    return false;
  }
  BlockRead(TheWorld.BoardSlots[board], IoBuffer, len);
  const bool sound = DecodeBoard(IoBuffer, len);
  TheWorld.Info.CurrentBoard = static_cast<std::int16_t>(board);
  return sound;
}

bool SwitchBoard(std::int16_t n) {
  PackBoard();
  return UnpackBoard(n);
}

void FreeBoardSlots() {
  PackBoard();
  const int last = std::clamp<int>(TheWorld.BoardCount, 0, kMaxBoards - 1);
  const std::span<const BoardSlot> slots(TheWorld.BoardSlots.data(), static_cast<std::size_t>(last) + 1);
  for (const int i : BlockFreeOrder(slots)) {
    const auto n = static_cast<std::size_t>(i);
    BlockFree(TheWorld.BoardSlots[n], TheWorld.BoardLen[n]);
    TheWorld.BoardLen[n] = 0;  // an empty slot has no bytes to read
  }
}

void ReleaseBoardScripts() {
  Board& board = TheWorld.Board;
  const int last = LastStat(board);
  ReleaseDistinctScripts(board, last);
  for (int i = 0; i <= last; ++i) board.Stats[i].ScriptLen = 0;
}

}  // namespace yrk
