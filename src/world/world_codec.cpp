#include "world/world_codec.h"

#include <algorithm>

#include "world/layout.h"

namespace yrk {

namespace {

// Finds and decodes into board the board whose length word starts at pos;
// pos moves past it when its bytes are there. Decoded in place: a Board is
// large, and a world holds up to 251 of them.
void DecodeListedBoard(const std::uint8_t* bytes, std::size_t len, std::size_t& pos, DecodedBoard& board) {
  FillBoardRing(board.Value);  // not stored; the cells and stats are
  if (len - pos < 2) {
    board.Fault = BoardFault::kNoLength;
    return;
  }
  board.Length = static_cast<std::uint16_t>(bytes[pos] | (bytes[pos + 1] << 8));
  pos += 2;
  board.Offset = pos;
  if (board.Length > kMaxBoardLen) {
    board.Fault = BoardFault::kTooLong;
    return;
  }
  if (board.Length > len - pos) {
    board.Fault = BoardFault::kPastEnd;
    return;
  }
  board.Repairs = DecodeBoard(bytes + pos, board.Length, board.Value);
  if (!board.Repairs.Sound()) board.Fault = BoardFault::kDamaged;
  pos += board.Length;
}

}  // namespace

WorldHeader ReadHeader(const std::uint8_t* bytes, std::size_t len) {
  WorldHeader header;
  if (len < kWorldHeaderSize) {
    header.Fault = WorldHeaderFault::kTooShort;
    return header;
  }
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

DecodedWorld::~DecodedWorld() {
  for (DecodedBoard& board : Boards) ReleaseBoardScripts(board.Value);
}

int DecodedWorld::FirstBadBoard() const {
  for (std::size_t i = 0; i < Boards.size(); ++i) {
    if (Boards[i].Fault != BoardFault::kNone) return static_cast<int>(i);
  }
  return -1;
}

bool DecodedWorld::CurrentBoardListed() const {
  return Info.CurrentBoard >= 0 && static_cast<std::size_t>(Info.CurrentBoard) < Boards.size();
}

bool DecodedWorld::Sound() const {
  return Header.Sound() && Boards.size() == static_cast<std::size_t>(Header.BoardCount) + 1 &&
         FirstBadBoard() < 0 && CurrentBoardListed();
}

DecodedWorld DecodeWorldFile(const std::uint8_t* bytes, std::size_t len) {
  DecodedWorld world;
  world.Header = ReadHeader(bytes, len);
  if (!world.Header.Sound()) return world;
  LoadWorldInfo(bytes + world.Header.InfoOffset, world.Info);

  std::size_t pos = kWorldHeaderSize;
  world.Boards.reserve(static_cast<std::size_t>(world.Header.BoardCount) + 1);
  for (int i = 0; i <= world.Header.BoardCount; ++i) {
    DecodeListedBoard(bytes, len, pos, world.Boards.emplace_back());
    const BoardFault fault = world.Boards.back().Fault;
    if (fault != BoardFault::kNone && fault != BoardFault::kDamaged) break;  // the rest cannot be found
  }
  return world;
}

DecodedWorld DecodeWorldFile(const std::vector<std::uint8_t>& bytes) {
  return DecodeWorldFile(bytes.data(), bytes.size());
}

void StoreWorldHeader(const WorldInfo& info, std::int16_t board_count, std::uint8_t* out) {
  std::fill(out, out + kWorldHeaderSize, std::uint8_t{0});
  PutInt16(out, kWorldTypeCurrent);
  PutInt16(out + 2, board_count);
  StoreWorldInfo(info, out + 4);
}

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
    const std::size_t at = out.size();
    out.resize(at + 2 + len);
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
