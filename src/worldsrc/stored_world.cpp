/*
 * Reads a world file into records that keep its bytes, and writes such records back. Parsing takes
 * the 512-byte header and then boards that are each preceded by their length; within a board come
 * name, cell runs, settings, stat count, stats and leftover bytes. Encoding emits the same order.
 * The stored run counts travel beside the expanded cells, which is what lets the cells be packed
 * again as they were. Parsing stops at the first problem, describes it in error and may leave the
 * result partly filled.
 */
#include "worldsrc/stored_world.h"

#include <algorithm>
#include <cstring>

#include "world/byte_cursor.h"

namespace yrk::worldsrc {
namespace {

using Cursor = ByteCursor;

bool ReadCells(Cursor& in, StoredBoard& board) {
  int cell = 0;
  while (cell < kCells) {
    // A run is three bytes: count, element, colour.
    const std::uint8_t* run = in.Take(3);
    if (run == nullptr) return false;
    board.RunCounts.push_back(run[0]);
    // A count byte of 0 stands for 256 cells.
    const int count = run[0] == 0 ? 256 : run[0];
    const Tile tile{run[1], run[2]};
    // The last run may reach past the board. With 1499 of the 1500 cells filled, a run of 5 fills
    // one cell and the rest is dropped, but RunCounts still holds 5 for encoding.
    for (int k = 0; k < count && cell < kCells; ++k) board.Cells[static_cast<std::size_t>(cell++)] = tile;
  }
  return true;
}

// The stats as the engine's reader takes them: a shared script names a lower
// stat j >= 1 that has a text (its own or shared), and every stat stands on
// the 62 x 27 grid.
bool ReadStats(Cursor& in, int last, StoredBoard& board, std::string& error) {
  std::vector<bool> has_text;
  for (int i = 0; i <= last; ++i) {
    const std::uint8_t* record = in.Take(kStoredStatSize);
    if (record == nullptr) {
      error = "stat " + std::to_string(i) + " is cut short";
      return false;
    }
    StoredStat stat;
    LoadStat(record, stat.Fields);
    const Stat& f = stat.Fields;
    if (f.X > kBoardWidth + 1 || f.Y > kBoardHeight + 1) {
      error = "stat " + std::to_string(i) + " stands outside the board";
      return false;
    }
    if (f.ScriptLen > 0) {
      const std::uint8_t* text = in.Take(static_cast<std::size_t>(f.ScriptLen));
      if (text == nullptr) {
        error = "the script of stat " + std::to_string(i) + " is cut short";
        return false;
      }
      stat.Script.assign(text, text + f.ScriptLen);
    } else if (f.ScriptLen < 0) {
      const int j = -f.ScriptLen;
      // A stat cannot refer to itself or to a later one, which rules out cycles and lets
      // ScriptOwners resolve chains in one pass. Stat 0 cannot be named, because a length of 0
      // means no script.
      if (j < 1 || j >= i || !has_text[static_cast<std::size_t>(j)]) {
        error = "stat " + std::to_string(i) + " shares the script of stat " + std::to_string(j) +
                ", which has none";
        return false;
      }
    }
    // Sharing counts as having a text, so a later stat may refer to this one. Exactly one entry is
    // added per stat, which keeps the index equal to the stat number.
    has_text.push_back(f.ScriptLen != 0);
    board.Stats.push_back(std::move(stat));
  }
  return true;
}

void PutBytes(Bytes& out, const std::uint8_t* bytes, std::size_t n) {
  out.insert(out.end(), bytes, bytes + n);
}

}  // namespace

Bytes CanonicalRunCounts(const std::array<Tile, kCells>& cells) {
  Bytes counts;
  int count = 1;
  // Runs one step past the last cell so that the final run is also stored; the bounds test comes
  // first and prevents a read at kCells. Runs stop at 255: 600 equal cells give 255, 255 and 90.
  for (int cell = 1; cell <= kCells; ++cell) {
    if (cell < kCells && cells[static_cast<std::size_t>(cell)] == cells[static_cast<std::size_t>(cell - 1)] &&
        count < 255) {
      ++count;
      continue;
    }
    counts.push_back(static_cast<std::uint8_t>(count));
    count = 1;
  }
  return counts;
}

bool ParseStoredBoard(const std::uint8_t* bytes, std::size_t len, StoredBoard& board, std::string& error) {
  Cursor in{bytes, len};
  const std::uint8_t* name = in.Take(kBoardNameBytes);
  if (name == nullptr) {
    error = "the board is shorter than its name";
    return false;
  }
  std::copy_n(name, kBoardNameBytes, board.Name.begin());
  if (!ReadCells(in, board)) {
    error = "the board's cells are cut short";
    return false;
  }
  const std::uint8_t* info = in.Take(kStoredBoardInfoSize);
  // The count is taken only if the settings were there, so the single null test below covers both
  // reads.
  const std::uint8_t* count = info == nullptr ? nullptr : in.Take(2);
  if (count == nullptr) {
    error = "the board's settings are cut short";
    return false;
  }
  std::copy_n(info, kStoredBoardInfoSize, board.Info.begin());
  // The stored number is that of the last stat, so 0 means one stat.
  const int last = GetInt16(count);
  if (last < 0 || last >= kMaxStats) {
    error = "the board's stat count " + std::to_string(last) + " is outside 0..255";
    return false;
  }
  if (!ReadStats(in, last, board, error)) return false;
  // Whatever the board's length covers beyond the last stat is kept for encoding.
  board.Trailing.assign(bytes + in.Pos, bytes + len);
  return true;
}

bool ParseStoredWorld(const Bytes& file, StoredWorld& world, std::string& error) {
  // Clears results of an earlier parse, as boards are appended below.
  world = StoredWorld{};
  if (file.size() < 512) {
    error = "the file is shorter than its 512-byte header";
    return false;
  }
  const std::int16_t first = GetInt16(file.data());
  if (first < -1) {
    error = "the file is of a newer format (world type " + std::to_string(first) + ")";
    return false;
  }
  // In an old header the first word is already the number of the last board. A first word of 5
  // means six boards with the info at offset 2; -1 followed by 5 means the same six boards with
  // the info at offset 4.
  world.OldHeader = first >= 0;
  const std::size_t info_at = world.OldHeader ? 2 : 4;
  const int last = world.OldHeader ? first : GetInt16(file.data() + 2);
  if (last < 0 || last >= kMaxBoards) {
    error = "the board count " + std::to_string(last) + " is outside 0..250";
    return false;
  }
  std::copy_n(file.data() + info_at, kStoredWorldInfoSize, world.Info.begin());
  world.HeaderPadding.assign(file.begin() + static_cast<long>(info_at + kStoredWorldInfoSize),
                             file.begin() + 512);
  std::size_t pos = 512;
  for (int i = 0; i <= last; ++i) {
    // pos never passes the file size, so the unsigned subtraction cannot wrap; the length check
    // below keeps it that way.
    if (file.size() - pos < 2) {
      error = "board " + std::to_string(i) + " is missing";
      return false;
    }
    // The length is low byte first and unsigned: 0x10 0x27 is 10000.
    const std::size_t len = static_cast<std::size_t>(file[pos] | (file[pos + 1] << 8));
    pos += 2;
    if (len > static_cast<std::size_t>(kMaxBoardLen) || len > file.size() - pos) {
      error = "board " + std::to_string(i) + " is longer than the file or than 65500 bytes";
      return false;
    }
    StoredBoard board;
    if (!ParseStoredBoard(file.data() + pos, len, board, error)) {
      error.insert(0, "board " + std::to_string(i) + ": ");
      return false;
    }
    world.Boards.push_back(std::move(board));
    pos += len;
  }
  const std::int16_t current = GetInt16(world.Info.data() + 13);
  if (current < 0 || current > last) {
    error = "the current board " + std::to_string(current) + " is not in the file";
    return false;
  }
  world.Trailing.assign(file.begin() + static_cast<long>(pos), file.end());
  return true;
}

Bytes EncodeStoredBoard(const StoredBoard& board) {
  Bytes out;
  PutBytes(out, board.Name.data(), board.Name.size());
  const Bytes canonical = CanonicalRunCounts(board.Cells);
  // Stored counts take precedence, as the canonical split could change the bytes of a board that
  // was read from a file.
  const Bytes& counts = board.RunCounts.empty() ? canonical : board.RunCounts;
  int cell = 0;
  for (std::uint8_t count : counts) {
    if (cell >= kCells) break;
    // A run takes its tile from its first cell only, so given counts must fit the cells: all cells
    // of a run have to be equal. Counts left over once the board is full are ignored.
    const Tile tile = board.Cells[static_cast<std::size_t>(cell)];
    out.push_back(count);
    out.push_back(tile.Element);
    out.push_back(tile.Colour);
    cell += count == 0 ? 256 : count;
  }
  PutBytes(out, board.Info.data(), board.Info.size());
  std::uint8_t word[2];
  // Stores the last stat's number, so the board needs at least one stat; an empty list would store
  // -1, which ParseStoredBoard refuses.
  PutInt16(word, static_cast<std::int16_t>(board.Stats.size() - 1));
  PutBytes(out, word, 2);
  for (const StoredStat& stat : board.Stats) {
    std::uint8_t record[kStoredStatSize];
    StoreStat(stat.Fields, record);
    PutBytes(out, record, sizeof record);
    // ScriptLen in the record must equal the size of Script, since the reader uses it to find the
    // next record. Sharing stats add no text.
    if (stat.Fields.ScriptLen > 0) PutBytes(out, stat.Script.data(), stat.Script.size());
  }
  PutBytes(out, board.Trailing.data(), board.Trailing.size());
  return out;
}

bool EncodeStoredWorld(const StoredWorld& world, Bytes& file, std::string& error) {
  file.assign(512, 0);
  const auto last = static_cast<std::int16_t>(world.Boards.size() - 1);
  std::size_t info_at = 2;
  if (world.OldHeader) {
    PutInt16(file.data(), last);
  } else {
    PutInt16(file.data(), -1);
    PutInt16(file.data() + 2, last);
    info_at = 4;
  }
  std::copy(world.Info.begin(), world.Info.end(), file.begin() + static_cast<long>(info_at));
  const std::size_t pad_at = info_at + kStoredWorldInfoSize;
  // Padding that is too long is cut at the header's end, and where it is short the zeros from the
  // start remain.
  std::copy_n(world.HeaderPadding.begin(), std::min(world.HeaderPadding.size(), 512 - pad_at),
              file.begin() + static_cast<long>(pad_at));
  for (std::size_t i = 0; i < world.Boards.size(); ++i) {
    const Bytes board = EncodeStoredBoard(world.Boards[i]);
    // Checked before the length is narrowed to 16 bits. On failure, file already holds the header
    // and the earlier boards.
    if (board.size() > static_cast<std::size_t>(kMaxBoardLen)) {
      error = "board " + std::to_string(i) + " takes " + std::to_string(board.size()) +
              " bytes, more than the 65500 a board may take";
      return false;
    }
    std::uint8_t word[2];
    // A length above 32767 turns negative in this type but keeps its 16 bits: 40000 is stored as
    // 0x9C40, which ParseStoredWorld reads as unsigned.
    PutInt16(word, static_cast<std::int16_t>(board.size()));
    PutBytes(file, word, 2);
    PutBytes(file, board.data(), board.size());
  }
  PutBytes(file, world.Trailing.data(), world.Trailing.size());
  return true;
}

}  // namespace yrk::worldsrc
