#pragma once
// The stored form of a board, converted to and from any Board value: the live
// board (through board_pack.h), or boards held by a tool or an editor with the
// world in memory untouched. Neither direction touches the block store.
//
// Stored form: the name (51 bytes), cell runs of (count, element, colour)
// over the 1500 playfield cells x fastest, BoardInfo (86), StatCount (2),
// then per stat its 33 bytes and, for a positive ScriptLen, the script text.
// A stat whose script is held by a lower stat j >= 1 is stored with
// ScriptLen -j and no text. The ring cells are not stored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "world/model.h"

namespace yrk {

// What DecodeBoard had to repair; all false for a board that reads soundly.
struct BoardDecodeResult {
  bool Truncated = false;          // the bytes ended early: what was missing is empty
  bool StatCountClamped = false;   // StatCount outside 0..255, clamped
  bool BadSharedScript = false;    // a sharer naming no lower stat with a script: no script
  bool StatOffGrid = false;        // a stat outside the 62 x 27 grid, clamped onto it
  bool ScriptAllocFailed = false;  // no memory for a script (run-time error 203 reported)
  std::size_t UnreadBytes = 0;     // bytes after the last stat, ignored (not a fault)

  bool Sound() const { return !Truncated && !StatCountClamped && !BadSharedScript && !StatOffGrid; }
};

// One line per repair, for tools that report them; empty for a sound board.
std::vector<std::string_view> RepairNotes(const BoardDecodeResult& result);

// Reads a stored board from exactly len bytes into board, never past them.
// Name, playfield cells, BoardInfo, StatCount and stats 0..StatCount are
// written; the ring and the stats past StatCount keep their values. Scripts
// are allocated for the board (released by ReleaseBoardScripts). What could
// not be read is filled with an empty value, and stat 0 always exists.
BoardDecodeResult DecodeBoard(const std::uint8_t* bytes, std::size_t len, Board& board);

// What DecodeBoard would report for the same len bytes, found without
// building a board or allocating a script (so ScriptAllocFailed stays false),
// and the board's name. A loader checks every board this way and decodes only
// the one it makes live.
BoardDecodeResult CheckBoard(const std::uint8_t* bytes, std::size_t len, PString<50>& name);

// One board for CheckBoards: its Len bytes, where its name goes, and what
// CheckBoard reports for them.
struct BoardCheck {
  const std::uint8_t* Bytes = nullptr;
  std::size_t Len = 0;
  PString<50>* Name = nullptr;
  BoardDecodeResult Result;
};
// CheckBoard of each board, two at a time: the walk over a board's stat
// records waits on memory at every record, so two walks taken in turn
// overlap their waits.
void CheckBoards(std::span<BoardCheck> boards);

// How many boards DecodeBoard has read in this process, for the tests and
// benchmarks that check how often a load or a switch decodes.
std::uint64_t DecodedBoardCount();

// The stored length of board (StatCount clamped to 0..255). A board longer
// than kMaxBoardLen cannot be stored.
std::uint32_t EncodedBoardSize(const Board& board);
// Writes the stored form of board, EncodedBoardSize(board) bytes, to out and
// returns its length. A script held by a lower stat j >= 1 (the last such j)
// is stored as -j; a positive ScriptLen without text is stored as zeros.
std::size_t EncodeBoard(const Board& board, std::uint8_t* out);
std::vector<std::uint8_t> EncodeBoard(const Board& board);

// A board made ready to store, for a caller that needs its length before
// the bytes (to make room once): the cell runs as stored, the script
// lengths as stored, and the length. Valid while board is unchanged.
struct BoardEncoding {
  const Board* Source = nullptr;
  std::array<std::uint8_t, 3 * kBoardWidth * kBoardHeight> Runs;  // at most one run a cell
  std::uint32_t RunBytes = 0;
  std::array<std::int16_t, kMaxStats> StoredLens;
  int LastStat = 0;
  std::uint32_t Size = 0;
};
void PrepareEncoding(const Board& board, BoardEncoding& encoding);
// Writes encoding.Size bytes to out; returns how many.
std::size_t WriteEncoding(const BoardEncoding& encoding, std::uint8_t* out);

// Releases each distinct script block of board once; every stat is left
// without a script (Script null, ScriptLen 0).
void ReleaseBoardScripts(Board& board);
// Releases each distinct block of stats 0..last once and clears the script
// pointers, leaving ScriptLen as it was.
void ReleaseScriptBlocks(Board& board, int last);

// Moves a decoded board into to: name, playfield cells, StatCount, stats
// 0..StatCount and info. The ring of to and its stats past StatCount keep
// their values; from is left without scripts.
void MoveBoardInto(Board& from, Board& to);

}  // namespace yrk
