#pragma once
// The switch between boards: the live board is packed into its slot of the
// block store and the next one unpacked from its slot. A block that lies
// whole in memory is written and read where it lies; an expanded one, whose
// pages need not be adjacent, goes through the staging buffer IoBuffer. The
// stored form itself is board_codec.h.
#include <cstddef>
#include <cstdint>

#include "world/board_codec.h"

namespace yrk {

constexpr std::uint16_t kIoBufferStartSize = 20000;
constexpr std::uint16_t kIoBufferStep = 500;

extern std::uint8_t* IoBuffer;      // null until allocated
extern std::uint16_t IoBufferSize;  // only grows, in kIoBufferStep steps

// The program frame's allocation and release of IoBuffer (IoBufferSize bytes).
void AllocateIoBuffer();
void ReleaseIoBuffer();

// 2: needed exceeds kMaxBoardLen (buffer untouched); 0: already big enough;
// 1: replaced by a larger block whose content is undefined.
int EnsureIoBuffer(std::uint16_t needed);

// Packs the live board into the slot of CurrentBoard and releases its scripts;
// the live board must then be unpacked before it is used again.
void PackBoard();
// Makes board n live (n above BoardCount: the current board) and sets
// CurrentBoard. False when the stored bytes were damaged; the live board is
// then the sound part of them, repaired as DecodeBoard describes.
bool UnpackBoard(std::int16_t n);
bool SwitchBoard(std::int16_t n);
// Packs the live board, then releases the slots of boards 0..BoardCount.
void FreeBoardSlots();

// ReleaseBoardScripts of the live board.
void ReleaseBoardScripts();

}  // namespace yrk
