#include "world/board_pack.h"

#include <algorithm>
#include <new>

#include "store/runtime_error.h"
#include "store/store.h"
#include "world/board_codec.h"
#include "world/model.h"

namespace yrk {

std::uint8_t* IoBuffer = nullptr;
std::uint16_t IoBufferSize = kIoBufferStartSize;

namespace {

int SlotIndex(int board) { return std::clamp(board, 0, kMaxBoards - 1); }

// Makes board n's slot hold len bytes, replacing the old block; false
// (run-time error 203 reported, no slot) when the store has no room.
bool ResizeSlot(int n, std::uint16_t len) {
  const std::uint16_t old_len = TheWorld.BoardLen[n];
  TheWorld.BoardLen[n] = len;
  if (BlockResize(TheWorld.BoardSlots[n], old_len, len)) return true;
  TheWorld.BoardLen[n] = 0;
  RunTimeError(kHeapOverflow);
  return false;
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
  // The length is known before writing, so room is made once and the board
  // written once, straight into its slot where the block lies in memory.
  BoardEncoding encoding;
  PrepareEncoding(board, encoding);
  if (encoding.Size > kMaxBoardLen) {
    RunTimeError(kHeapOverflow);
    return;
  }
  const auto len = static_cast<std::uint16_t>(encoding.Size);
  EnsureIoBuffer(len);
  const int n = SlotIndex(TheWorld.Info.CurrentBoard);
  // Each script is let go of as it is written; a text held by several stats
  // goes with the last of them, by when it has been written for each. The
  // husk keeps no pointers to released blocks.
  if (!ResizeSlot(n, len)) {
    ReleaseScriptBlocks(board, encoding.LastStat);
    return;
  }
  BoardSlot& slot = TheWorld.BoardSlots[n];
  if (std::uint8_t* bytes = BlockDataForWrite(slot, len)) {
    WriteEncodingReleasing(encoding, board, bytes);
  } else {
    WriteEncodingReleasing(encoding, board, IoBuffer);
    BlockWrite(slot, IoBuffer, len);
  }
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
  // A block lying whole in memory is decoded where it lies (decoding leaves
  // the store alone); an expanded one is gathered from its pages first.
  const std::uint8_t* bytes = BlockData(TheWorld.BoardSlots[board], len);
  if (bytes == nullptr) {
    BlockRead(TheWorld.BoardSlots[board], IoBuffer, len);
    bytes = IoBuffer;
  }
  const bool sound = DecodeBoard(bytes, len, TheWorld.Board).Sound();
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

void ReleaseBoardScripts() { ReleaseBoardScripts(TheWorld.Board); }

}  // namespace yrk
