/*
 * Turns a world file's bytes into a header, world info and list of boards, and writes such a file
 * back. Both readers share one path: the header is judged first, then the info is loaded and the
 * boards are located by hopping from length word to length word, and only then are the located
 * boards decoded or checked. Faults are recorded in the result instead of stopping the read with
 * an error. The templates serve the decoded and the checked world alike, so both judge soundness
 * by the same rules.
 */
#include "world/world_codec.h"

#include <algorithm>

#include "world/layout.h"

namespace yrk {

namespace {

// Finds the bytes of the board whose length word starts at pos; pos moves
// past them when they are there (kNone).
template <typename Listed>
BoardFault LocateBoard(const std::uint8_t* bytes, std::size_t len, std::size_t& pos, Listed& board) {
  // The subtraction cannot wrap: a sound header means len is at least 512, where pos starts, and
  // pos only advances by bytes known to be there.
  if (len - pos < 2) return BoardFault::kNoLength;
  board.Length = static_cast<std::uint16_t>(bytes[pos] | (bytes[pos + 1] << 8));
  pos += 2;
  board.Offset = pos;
  // Tested before the file's end, so an oversized length that also runs past the end is reported
  // as kTooLong.
  if (board.Length > kMaxBoardLen) return BoardFault::kTooLong;
  if (board.Length > len - pos) return BoardFault::kPastEnd;
  pos += board.Length;
  return BoardFault::kNone;
}

// Lists the boards of a sound header into world.Boards, each with where its
// bytes lie; a board whose bytes cannot be found ends the list. Returns how
// many were found.
template <typename World>
std::size_t LocateBoards(const std::uint8_t* bytes, std::size_t len, World& world) {
  std::size_t pos = kWorldHeaderSize;
  // BoardCount is the number of the last board, so a count of 0 still means one board.
  world.Boards.reserve(static_cast<std::size_t>(world.Header.BoardCount) + 1);
  for (int i = 0; i <= world.Header.BoardCount; ++i) {
    auto& board = world.Boards.emplace_back();
    board.Fault = LocateBoard(bytes, len, pos, board);
    // The faulty entry stays in the list but is left out of the returned count, so callers never
    // touch its bytes.
    if (board.Fault != BoardFault::kNone) return world.Boards.size() - 1;  // the rest cannot be found
  }
  return world.Boards.size();
}

// The header and, for a sound one, the info and the list of boards.
template <typename World>
std::size_t ReadWorld(const std::uint8_t* bytes, std::size_t len, World& world) {
  world.Header = ReadHeader(bytes, len);
  if (!world.Header.Sound()) return 0;
  LoadWorldInfo(bytes + world.Header.InfoOffset, world.Info);
  return LocateBoards(bytes, len, world);
}

// A board found whose bytes do not read back soundly is damaged.
template <typename Listed>
void NoteRepairs(Listed& board, const BoardDecodeResult& repairs) {
  // Called for located boards only, so kDamaged never replaces a fault found while locating.
  board.Repairs = repairs;
  if (!repairs.Sound()) board.Fault = BoardFault::kDamaged;
}

template <typename World>
int FirstBad(const World& world) {
  for (std::size_t i = 0; i < world.Boards.size(); ++i) {
    if (world.Boards[i].Fault != BoardFault::kNone) return static_cast<int>(i);
  }
  return -1;
}

template <typename World>
bool Listed(const World& world) {
  return world.Info.CurrentBoard >= 0 && static_cast<std::size_t>(world.Info.CurrentBoard) < world.Boards.size();
}

// An unsound header leaves the list empty, and a list cut short ends in a faulty board.
template <typename World>
bool WorldSound(const World& world) {
  return world.Header.Sound() && world.Boards.size() == static_cast<std::size_t>(world.Header.BoardCount) + 1 &&
         FirstBad(world) < 0 && Listed(world);
}

}  // namespace

WorldHeader ReadHeader(const std::uint8_t* bytes, std::size_t len) {
  WorldHeader header;
  if (len < kWorldHeaderSize) {
    header.Fault = WorldHeaderFault::kTooShort;
    return header;
  }
  // A first word of 5 is itself the count, with the info at offset 2; a first word of -1 puts the
  // count at offset 2 and the info at 4.
  header.FirstWord = GetInt16(bytes);
  header.BoardCount = header.FirstWord;
  header.InfoOffset = 2;
  if (header.FirstWord < 0) {
    if (header.FirstWord != kWorldTypeCurrent) {
      header.Fault = WorldHeaderFault::kNewerFormat;
      return header;
    }
    header.BoardCount = GetInt16(bytes + 2);
    header.InfoOffset = 4;
  }
  if (header.BoardCount > kMaxBoards - 1 || header.BoardCount < 0)
    header.Fault = WorldHeaderFault::kTooManyBoards;
  return header;
}

// A world that was moved from has an empty list, so its scripts are not released twice.
DecodedWorld::~DecodedWorld() {
  for (DecodedBoard& board : Boards) ReleaseBoardScripts(board.Value);
}

int DecodedWorld::FirstBadBoard() const { return FirstBad(*this); }
bool DecodedWorld::CurrentBoardListed() const { return Listed(*this); }
bool DecodedWorld::Sound() const { return WorldSound(*this); }

int CheckedWorld::FirstBadBoard() const { return FirstBad(*this); }
bool CheckedWorld::CurrentBoardListed() const { return Listed(*this); }
bool CheckedWorld::Sound() const { return WorldSound(*this); }

DecodedWorld DecodeWorldFile(const std::uint8_t* bytes, std::size_t len) {
  DecodedWorld world;
  const std::size_t found = ReadWorld(bytes, len, world);
  // Each board is decoded in place: a Board is large, and a world holds up
  // to 251 of them.
  for (std::size_t i = 0; i < found; ++i) {
    DecodedBoard& board = world.Boards[i];
    NoteRepairs(board, DecodeBoard(bytes + board.Offset, board.Length, board.Value));
  }
  // Covers every listed board, including a last one whose bytes were not found.
  for (DecodedBoard& board : world.Boards) FillBoardRing(board.Value);  // not stored; the rest is
  return world;
}

DecodedWorld DecodeWorldFile(const std::vector<std::uint8_t>& bytes) {
  return DecodeWorldFile(bytes.data(), bytes.size());
}

CheckedWorld CheckWorldFile(const std::uint8_t* bytes, std::size_t len) {
  CheckedWorld world;
  const std::size_t found = ReadWorld(bytes, len, world);
  std::vector<BoardCheck> checks(found);
  for (std::size_t i = 0; i < found; ++i) {
    CheckedBoard& board = world.Boards[i];
    // Each check keeps a pointer to its board's Name, so world.Boards must not grow or shrink
    // until CheckBoards is done.
    checks[i] = BoardCheck{bytes + board.Offset, board.Length, &board.Name, {}};
  }
  CheckBoards(checks);
  for (std::size_t i = 0; i < found; ++i) NoteRepairs(world.Boards[i], checks[i].Result);
  return world;
}

void StoreWorldHeader(const WorldInfo& info, std::int16_t board_count, std::uint8_t* out) {
  std::fill(out, out + kWorldHeaderSize, std::uint8_t{0});
  PutInt16(out, kWorldTypeCurrent);
  PutInt16(out + 2, board_count);
  StoreWorldInfo(info, out + 4);
}

// Only Info and each board's Value are used; the stored Header, Offset, Length and Fault play no
// part.
bool EncodeWorldFile(const DecodedWorld& world, std::vector<std::uint8_t>& out) {
  out.clear();
  if (world.Boards.empty() || world.Boards.size() > static_cast<std::size_t>(kMaxBoards)) return false;
  out.resize(kWorldHeaderSize);
  StoreWorldHeader(world.Info, static_cast<std::int16_t>(world.Boards.size() - 1), out.data());
  for (const DecodedBoard& board : world.Boards) {
    const std::uint32_t len = EncodedBoardSize(board.Value);
    if (len > kMaxBoardLen) {
      out.clear();
      return false;
    }
    // Kept as an offset because resize may move the buffer.
    const std::size_t at = out.size();
    out.resize(at + 2 + len);
    // The cast keeps the low 16 bits: 65500 becomes -36, and LocateBoard reads the same two bytes
    // back as 65500.
    PutInt16(out.data() + at, static_cast<std::int16_t>(len));
    EncodeBoard(board.Value, out.data() + at + 2);
  }
  return true;
}

std::vector<std::string_view> BoardFaultNotes(const DecodedBoard& board) {
  switch (board.Fault) {
    case BoardFault::kNone:
      return {};
    case BoardFault::kNoLength:
      return {"the file ends before the board's length"};
    case BoardFault::kPastEnd:
      return {"the board's length runs past the end of the file"};
    case BoardFault::kTooLong:
      return {"the board's length exceeds 65500 bytes"};
    case BoardFault::kDamaged:
      return RepairNotes(board.Repairs);
  }
  return {};
}

}  // namespace yrk
