#pragma once
// A world file or saved game read from its bytes into values (the header,
// WorldInfo and every board as a Board, with what was wrong with each) and
// written back from them. Pure: the block store, the live board and the
// screen are not touched, so tools and an editor can read and write worlds
// without a running game; LoadWorld checks boards in place (CheckWorldFile).
//
// Layout: a 512-byte header (world type -1, BoardCount, WorldInfo; an older
// header has BoardCount first and WorldInfo at offset 2), then per board a
// 2-byte length and the board's stored bytes (board_codec.h).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "world/board_codec.h"
#include "world/model.h"

namespace yrk {

constexpr std::size_t kWorldHeaderSize = 512;
constexpr std::int16_t kWorldTypeCurrent = -1;  // written into every file

enum class WorldHeaderFault : std::uint8_t {
  kNone,
  kTooShort,       // fewer than kWorldHeaderSize bytes
  kNewerFormat,    // a world type below -1
  kTooManyBoards,  // a board count outside 0..250
};

struct WorldHeader {
  WorldHeaderFault Fault = WorldHeaderFault::kNone;
  std::int16_t FirstWord = 0;   // the world type, or BoardCount of an older header
  std::int16_t BoardCount = 0;  // as stored
  std::size_t InfoOffset = 4;   // where WorldInfo starts
  bool Sound() const { return Fault == WorldHeaderFault::kNone; }
};

// The header of the len bytes at bytes.
WorldHeader ReadHeader(const std::uint8_t* bytes, std::size_t len);

enum class BoardFault : std::uint8_t {
  kNone,
  kNoLength,  // the file ends before the board's length word
  kPastEnd,   // the length runs past the end of the file
  kTooLong,   // the length exceeds kMaxBoardLen
  kDamaged,   // the bytes do not read back as a sound board (Repairs says how)
};

struct DecodedBoard {
  Board Value;               // its ring is EDGE, as on every board
  std::size_t Offset = 0;    // where the stored bytes start in the file
  std::uint16_t Length = 0;  // how many there are
  BoardFault Fault = BoardFault::kNone;
  BoardDecodeResult Repairs;
};

// Owns the scripts of its boards: it releases them when it goes, so it is
// moved, never copied.
struct DecodedWorld {
  WorldHeader Header;
  WorldInfo Info;  // as stored (default when the header is not sound)
  // The boards in file order, up to the last one listed or the first whose
  // bytes cannot be found (a kNoLength, kPastEnd or kTooLong board, kept as
  // the last entry); a damaged board does not stop the list.
  std::vector<DecodedBoard> Boards;

  DecodedWorld() = default;
  DecodedWorld(DecodedWorld&&) = default;
  DecodedWorld& operator=(DecodedWorld&&) = default;
  DecodedWorld(const DecodedWorld&) = delete;
  DecodedWorld& operator=(const DecodedWorld&) = delete;
  ~DecodedWorld();

  // The first board with a fault, or -1 when every listed board is sound.
  int FirstBadBoard() const;
  // CurrentBoard of Info names one of the boards.
  bool CurrentBoardListed() const;
  // A world LoadWorld takes: sound header, every board sound, current board listed.
  bool Sound() const;
};

// Decodes the len bytes of a world file or saved game; bytes past the last
// board are ignored.
DecodedWorld DecodeWorldFile(const std::uint8_t* bytes, std::size_t len);
DecodedWorld DecodeWorldFile(const std::vector<std::uint8_t>& bytes);

// A board of a file as a loader checks it: where its bytes lie, what a
// decode of them would report (CheckBoard) and its name.
struct CheckedBoard {
  std::size_t Offset = 0;
  std::uint16_t Length = 0;
  BoardFault Fault = BoardFault::kNone;
  BoardDecodeResult Repairs;
  PString<50> Name;
};

// DecodeWorldFile without the boards' values: the same header, info, list of
// boards, faults and repairs (Sound() agrees), at a fraction of the memory.
struct CheckedWorld {
  WorldHeader Header;
  WorldInfo Info;
  std::vector<CheckedBoard> Boards;

  int FirstBadBoard() const;
  bool CurrentBoardListed() const;
  bool Sound() const;
};
CheckedWorld CheckWorldFile(const std::uint8_t* bytes, std::size_t len);

// Writes the 512-byte header: world type -1, board_count, info, zero padding.
void StoreWorldHeader(const WorldInfo& info, std::int16_t board_count, std::uint8_t* out);

// The file of world's Info and boards (each encoded from its Value), as
// SaveWorld writes one. False, out empty, when there are no boards or more
// than 251, or a board is longer than kMaxBoardLen.
bool EncodeWorldFile(const DecodedWorld& world, std::vector<std::uint8_t>& out);

// One line for a board's fault, for tools; empty for a sound board.
std::vector<std::string_view> BoardFaultNotes(const DecodedBoard& board);

}  // namespace yrk
