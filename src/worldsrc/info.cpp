/*
 * Parses a world file, prints its figures board by board, and then lists what the engine changes
 * or ignores on loading. WriteBoard prints one board and appends its remarks to a shared list,
 * which WriteWorldSummary prints after the last board together with those on the header, the
 * trailing bytes and the palette. A file that does not parse gets its size and the reason for the
 * refusal, nothing more.
 */
#include "worldsrc/info.h"

#include <set>

#include "world/element_defs.h"
#include "worldsrc/text_codec.h"

namespace yrk::worldsrc {
namespace {

// The first byte holds the length and the text follows it. The length is capped at capacity, so a
// too large length byte cannot make the read run past the field.
std::string Text(const std::uint8_t* raw, std::size_t capacity) {
  return TomlQuoteBytes(raw + 1, std::min<std::size_t>(raw[0], capacity));
}

struct BoardFigures {
  int ScriptBytes = 0;
  int Scripts = 0;
  int Shared = 0;
  int AboveTable = 0;
  std::vector<int> Passages;
};

// The sign of ScriptLen sorts the stats: above 0 is a script of its own whose bytes are added up,
// below 0 counts as shared and adds no bytes, and 0 counts as neither.
BoardFigures Figures(const StoredBoard& board) {
  BoardFigures f;
  for (const Tile& t : board.Cells) f.AboveTable += t.Element >= kElementCount ? 1 : 0;
  for (const StoredStat& s : board.Stats) {
    if (s.Fields.ScriptLen > 0) {
      f.ScriptBytes += s.Fields.ScriptLen;
      ++f.Scripts;
    }
    if (s.Fields.ScriptLen < 0) ++f.Shared;
    const int x = s.Fields.X, y = s.Fields.Y;
    // The position comes from the file and may lie off the board, so it is tested before it is
    // used as a cell index. A passage cell without a stat is not listed, as the target is in the
    // stat's P3.
    if (x >= 1 && x <= kBoardWidth && y >= 1 && y <= kBoardHeight &&
        board.Cells[CellIndex(x, y)].Element == PASSAGE) {
      f.Passages.push_back(s.Fields.P3);
    }
  }
  return f;
}

void WriteBoard(const StoredWorld& world, std::size_t b, std::ostream& out,
                std::vector<std::string>& repairs) {
  const StoredBoard& board = world.Boards[b];
  const BoardFigures f = Figures(board);
  BoardInfo info;
  LoadBoardInfo(board.Info.data(), info);
  // The stored size is measured by encoding the board again.
  out << "  " << b << ": " << Text(board.Name.data(), kBoardNameBytes - 1) << "  stats " << board.Stats.size()
      << ", scripts " << f.Scripts << " (" << f.ScriptBytes << " bytes, " << f.Shared << " shared)"
      << ", " << EncodeStoredBoard(board).size() << " bytes stored\n";
  static constexpr const char* kDirs[] = {"north", "south", "west", "east"};
  std::string exits;
  for (int d = 0; d < 4; ++d) {
    // Exit 0 stands for no exit, so it is not printed.
    if (info.Exits[static_cast<std::size_t>(d)] != 0)
      exits += std::string(" ") + kDirs[d] + " " + std::to_string(info.Exits[static_cast<std::size_t>(d)]);
  }
  if (!exits.empty()) out << "     exits:" << exits << "\n";
  if (!f.Passages.empty()) {
    out << "     passages to:";
    for (int p : f.Passages) out << " " << p;
    out << "\n";
  }
  const std::string where = "board " + std::to_string(b) + ": ";
  if (f.AboveTable)
    repairs.push_back(where + std::to_string(f.AboveTable) +
                      " cells of elements above the table become TIGER");
  if (board.Name[0] > kBoardNameBytes - 1) repairs.push_back(where + "the title's length byte is cut to 50");
  if (board.Stats.size() > 151) repairs.push_back(where + "the engine adds no stat past the 151st");
  for (int p : f.Passages) {
    // Boards count from 0: in a world of 3 boards a passage to 2 is fine and one to 3 is reported.
    if (p >= static_cast<int>(world.Boards.size()))
      repairs.push_back(where + "a passage leads to board " + std::to_string(p) + ", which does not exist");
  }
  for (int d = 0; d < 4; ++d) {
    if (info.Exits[static_cast<std::size_t>(d)] >= world.Boards.size()) {
      repairs.push_back(where + "the " + kDirs[d] + " exit leads to a board that does not exist");
    }
  }
  if (!board.Trailing.empty())
    repairs.push_back(where + std::to_string(board.Trailing.size()) + " bytes after the stats are ignored");
}

}  // namespace

bool WriteWorldSummary(const Bytes& file, std::ostream& out) {
  out << "file size: " << file.size() << " bytes\n";
  StoredWorld world;
  std::string error;
  if (!ParseStoredWorld(file, world, error)) {
    out << "the engine refuses this file: " << error << "\n";
    return false;
  }
  WorldInfo info;
  LoadWorldInfo(world.Info.data(), info);
  out << "name: " << Text(world.Info.data() + kWorldNameOffset, kWorldNameBytes - 1)
      << (info.IsSave ? " (a saved game)" : "") << "\n";
  out << "current board: " << info.CurrentBoard << "\n";
  out << "health " << info.Health << ", ammo " << info.Ammo << ", gems " << info.Gems << ", torches "
      << info.Torches << ", score " << info.Score << "\n";
  out << "boards: " << world.Boards.size() << "\n";
  std::vector<std::string> repairs;
  for (std::size_t b = 0; b < world.Boards.size(); ++b) WriteBoard(world, b, out, repairs);
  if (world.OldHeader)
    repairs.push_back("the header has no world type (the older form); it is read all the same");
  if (!world.Trailing.empty())
    repairs.push_back(std::to_string(world.Trailing.size()) + " bytes after the last board are ignored");
  // One colour component other than zero, in any entry, is enough for the palette to count as set.
  bool palette = false;
  for (const PaletteEntry& p : info.Palette) palette = palette || p.R || p.G || p.B;
  if (!palette) repairs.push_back("the palette is all zero: the default colours are used");
  out << (repairs.empty() ? "the engine loads it as it is\n" : "when loading, the engine:\n");
  for (const std::string& r : repairs) out << "  - " << r << "\n";
  return true;
}

}  // namespace yrk::worldsrc
