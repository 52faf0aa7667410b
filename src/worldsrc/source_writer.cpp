/*
 * Turns a parsed world into a map from file name to text: one world file, then for each board a
 * TOML file and a text file for each script it carries. WriteWorldSource takes the board stems
 * once and hands them to every writer, so references between boards and file names agree. The
 * writers send ordinary keys to one stream and collect in a second one the keys for bytes the
 * ordinary keys would lose. Within a board, script names are settled before the stats are written,
 * because a stat may point at another stat's script.
 */
#include "worldsrc/source_writer.h"

#include <cstdio>
#include <set>
#include <sstream>

#include "platform/cp437.h"
#include "world/element_defs.h"
#include "worldsrc/element_names.h"
#include "worldsrc/legend.h"
#include "worldsrc/text_codec.h"

namespace yrk::worldsrc {
namespace {

constexpr const char* kUnusualNote = "# Stored bytes the plain form would not reproduce:\n";

// Only the low byte is printed, so the result is four characters and fits buf: 10 gives 0x0A.
std::string Hex2(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", v & 0xFF);
  return buf;
}

std::string TileValue(Tile t) {
  return "{ element = " + TomlQuoteUtf8(ElementName(t.Element)) + ", colour = " + Hex2(t.Colour) + " }";
}

// A stored string of capacity n (n + 1 bytes): its text, and when the bytes
// differ from the plain form (length byte, text, zeros) the length byte and
// the bytes behind the text.
void WriteString(std::ostream& out, const std::string& key, const std::uint8_t* raw, std::size_t capacity,
                 std::ostream& unusual) {
  // The length byte may claim more than the field holds, so the text is cut at the capacity and
  // the claimed length goes out as its own key. With capacity 50 and a length byte of 200, 50
  // bytes are quoted and 200 is kept as the _length value.
  const std::size_t len = std::min<std::size_t>(raw[0], capacity);
  out << key << " = " << TomlQuoteBytes(raw + 1, len) << "\n";
  if (raw[0] > capacity) unusual << key << "_length = " << static_cast<int>(raw[0]) << "\n";
  // Finds the last nonzero byte behind the text. Since the text starts at raw[1], raw[capacity] is
  // the field's last byte. With capacity 20, length 5 and the last nonzero byte at raw[8], end
  // stops at 8 and the tail holds the three bytes raw[6] to raw[8]. An all-zero remainder writes
  // no key.
  std::size_t end = capacity;
  while (end > len && raw[end] == 0) --end;
  if (end > len) unusual << key << "_tail = " << TomlQuoteBytes(raw + 1 + len, end - len) << "\n";
}

// Gives a TOML array such as [1, 0, 3]; n = 0 gives [].
template <typename T>
std::string List(const T* values, std::size_t n) {
  std::string out = "[";
  for (std::size_t i = 0; i < n; ++i) out += (i ? ", " : "") + std::to_string(static_cast<int>(values[i]));
  return out + "]";
}

// A number with a stem becomes the quoted stem; one outside the list stays a bare number, so a
// reference to a board that does not exist is still kept. With three boards, 2 gives the third
// stem and 7 gives 7.
std::string BoardRef(int board, const std::vector<std::string>& stems) {
  if (board >= 0 && static_cast<std::size_t>(board) < stems.size())
    return TomlQuoteUtf8(stems[static_cast<std::size_t>(board)]);
  return std::to_string(board);
}

// Only 0 and 1 have a boolean form. A stored 2 stays the number 2, and TomlFields::Flag accepts
// both kinds.
std::string FlagOrNumber(std::uint8_t v) { return v == 0 ? "false" : v == 1 ? "true" : std::to_string(v); }

// This file has no table headers, so the unusual keys can stand at its very end and still be
// top-level keys. Counters from torch_ticks on are left out when zero; the ones before are written
// even then.
void WriteWorldFile(const StoredWorld& world, const std::vector<std::string>& stems, SourceFiles& files) {
  WorldInfo info;
  LoadWorldInfo(world.Info.data(), info);
  std::ostringstream out, unusual;
  out << "# A world's source: this file, one file per board under boards/, and the\n"
         "# scripts beside them. Pack it with: yrk-world pack FOLDER FILE.YRK\n";
  WriteString(out, "name", world.Info.data() + kWorldNameOffset, kWorldNameBytes - 1, unusual);
  out << "current_board = " << BoardRef(info.CurrentBoard, stems) << "\n";
  out << "boards = [\n";
  for (const std::string& stem : stems) out << "  " << TomlQuoteUtf8(stem) << ",\n";
  out << "]\n\n";
  out << "health = " << info.Health << "\nammo = " << info.Ammo << "\ngems = " << info.Gems
      << "\ntorches = " << info.Torches << "\nscore = " << info.Score << "\n";
  // Element 0 of Keys is skipped; elements 1 to 7 are written in the colour order given behind the
  // list.
  out << "keys = " << List(info.Keys.data() + 1, 7) << "  # blue, green, cyan, red, purple, yellow, white\n";
  const std::vector<std::string> flags = FlagNames(world.Info.data() + kFlagsOffset);
  out << "flags = [";
  for (std::size_t i = 0; i < flags.size(); ++i) out << (i ? ", " : "") << TomlQuoteUtf8(flags[i]);
  out << "]\n";
  // The names alone are enough when they lead back to the stored bytes. Otherwise the raw bytes
  // follow as hex, beside the names.
  if (CanonicalFlagBytes(flags) != info.Flags)
    unusual << "flag_bytes = \"" << HexOf(Bytes(info.Flags.begin(), info.Flags.end())) << "\"\n";
  if (info.TorchTicks) out << "torch_ticks = " << info.TorchTicks << "\n";
  if (info.EnergizerTicks) out << "energizer_ticks = " << info.EnergizerTicks << "\n";
  if (info.GraceTicks) out << "grace_ticks = " << info.GraceTicks << "\n";
  if (info.BoardTimeSec || info.BoardTimeHsec)
    out << "board_time = [" << info.BoardTimeSec << ", " << info.BoardTimeHsec
        << "]  # seconds, hundredths\n";
  if (info.IsSave) out << "is_save = " << FlagOrNumber(info.IsSave) << "\n";
  // Drops zeros from the end only, as a value's place in the list is its index. WorldParams counts
  // from 1: if the last nonzero entry is 3, three values are written, zeros among them included.
  std::size_t params = 64;
  while (params > 0 && info.WorldParams[params] == 0) --params;
  if (params) out << "params = " << List(info.WorldParams.data() + 1, params) << "\n";
  if (info.PlayerColour) out << "player_colour = " << Hex2(info.PlayerColour) << "\n";
  if (info.PlayerGlyph) out << "player_glyph = " << static_cast<int>(info.PlayerGlyph) << "\n";
  // One nonzero component is enough to write the whole palette, so that each entry keeps its
  // position.
  bool palette = false;
  for (const PaletteEntry& p : info.Palette) palette = palette || p.R || p.G || p.B;
  if (palette) {
    out << "palette = [\n";
    for (const PaletteEntry& p : info.Palette)
      out << "  [" << int(p.R) << ", " << int(p.G) << ", " << int(p.B) << "],\n";
    out << "]\n";
  }
  if (info.KeySpeed) out << "key_speed = " << static_cast<int>(info.KeySpeed) << "\n";
  if (world.OldHeader) unusual << "header = \"old\"  # no world type word\n";
  // Zero padding needs no key because EncodeStoredWorld starts from a zeroed header.
  if (std::any_of(world.HeaderPadding.begin(), world.HeaderPadding.end(),
                  [](std::uint8_t b) { return b != 0; })) {
    unusual << "header_padding = \"" << HexOf(world.HeaderPadding) << "\"\n";
  }
  if (!world.Trailing.empty()) unusual << "trailing = \"" << HexOf(world.Trailing) << "\"\n";
  const std::string odd = unusual.str();
  files[kWorldFileName] = out.str() + (odd.empty() ? "" : "\n" + std::string(kUnusualNote) + odd);
}

// The script's file name: the object's @name, else the element and index.
std::string ScriptName(const StoredStat& stat, int index, int element, std::set<std::string>& used) {
  std::string base;
  const Bytes& s = stat.Script;
  if (!s.empty() && s[0] == '@') {
    // Reads the first line behind the '@', up to the carriage return or until 24 characters are
    // gathered. Letters and digits are kept in lower case; a run of other characters becomes one
    // dash, with none at the start or end. "@Bob's  Shop!" gives bob-s-shop.
    for (std::size_t i = 1; i < s.size() && s[i] != '\r' && base.size() < 24; ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (std::isalnum(c) && c < 0x80) {
        base += static_cast<char>(std::tolower(c));
      } else if (!base.empty() && base.back() != '-') {
        base += '-';
      }
    }
    while (!base.empty() && base.back() == '-') base.pop_back();
  }
  // Reached when there is no @ line or it has no ASCII letter or digit. The stat index keeps these
  // fallback names apart for stats of the same element.
  if (base.empty()) {
    base = ElementName(element);
    for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    base += "-" + std::to_string(index);
  }
  std::string name = base + ".obj";
  // The second script with the same base gets -2, the third -3. The set belongs to one board, so
  // numbering starts afresh on the next.
  for (int n = 2; used.count(name) != 0; ++n) name = base + "-" + std::to_string(n) + ".obj";
  used.insert(name);
  return name;
}

// A stat may stand on the border around the playfield, for which no cell is stored. The range
// check also keeps CellIndex from being called with a coordinate of 0, which would wrap.
int CellElement(const StoredBoard& board, int x, int y) {
  if (x < 1 || x > kBoardWidth || y < 1 || y > kBoardHeight) return EDGE;
  return board.Cells[CellIndex(x, y)].Element;
}

void WritePicture(std::ostream& out, const StoredBoard& board, const Legend& legend) {
  // A literal TOML string has no escapes, so a backslash in the picture stands for itself. The
  // bars keep blanks at the ends of a row visible.
  out << "picture = '''\n";
  for (int y = 0; y < kBoardHeight; ++y) {
    std::string row = "|";
    for (int x = 0; x < kBoardWidth; ++x) {
      // The legend must have been chosen from this same board, since every tile is looked up in
      // it. The loops count from 0, CellIndex from 1.
      AppendUtf8(row, legend.CharOfTile.at(TileKey(board.Cells[CellIndex(x + 1, y + 1)])));
    }
    out << row << "|\n";
  }
  out << "'''\n";
}

void WriteLegend(std::ostream& out, const Legend& legend) {
  out << "\n[legend]\n";
  for (const LegendEntry& e : legend.Entries) {
    std::string key;
    AppendUtf8(key, e.Char);
    out << TomlQuoteUtf8(key) << " = " << TileValue(e.Look) << "\n";
  }
}

void WriteSettings(std::ostream& out, const StoredBoard& board, const std::vector<std::string>& stems,
                   std::ostream& unusual) {
  BoardInfo info;
  LoadBoardInfo(board.Info.data(), info);
  out << "\n[settings]\n";
  out << "shots = " << int(info.MaxShots) << "\n";
  out << "dark = " << FlagOrNumber(info.IsDark) << "\n";
  std::string exits;
  for (int d = 0; d < 4; ++d) {
    // Board 0 in an exit slot means no exit, so the key is left out; with no exits at all the line
    // reads "exits = { }".
    if (info.Exits[static_cast<std::size_t>(d)] == 0) continue;
    exits += std::string(exits.empty() ? "" : ", ") + ExitKey(d) + " = " +
             BoardRef(info.Exits[static_cast<std::size_t>(d)], stems);
  }
  out << "exits = { " << exits << (exits.empty() ? "}" : " }") << "\n";
  out << "reenter_when_zapped = " << FlagOrNumber(info.ReenterWhenZapped) << "\n";
  out << "time_limit = " << info.TimeLimit << "\n";
  // WriteBoard has already written its own unusual keys when this runs. The message's extra keys
  // are therefore collected apart and written at once, which also keeps them in the [settings]
  // table beside the message.
  std::ostringstream message_unusual;
  WriteString(out, "message", board.Info.data() + kMessageOffset, kMessageBytes - 1, message_unusual);
  out << message_unusual.str();
  (void)unusual;
  out << "start = [" << int(info.StartX) << ", " << int(info.StartY) << "]\n";
  if (info.BoardTick) out << "tick = " << info.BoardTick << "\n";
  // Element 0 of LocalCounters is neither tested nor written; one nonzero value among the others
  // brings out the full list of seven.
  if (std::any_of(info.LocalCounters.begin() + 1, info.LocalCounters.end(),
                  [](std::int16_t v) { return v != 0; })) {
    out << "locals = " << List(info.LocalCounters.data() + 1, 7) << "\n";
  }
}

// The lowest stat of each stat's script block: itself, or the owner that a
// chain of shared references leads to.
std::vector<int> ScriptOwners(const StoredBoard& board) {
  // One pass is enough, since ReadStats admits only references to lower stats, whose owner is
  // already known here. If stat 1 has a text, stat 3 stores -1 and stat 5 stores -3, all three get
  // owner 1. A stat without a script keeps -1.
  std::vector<int> owner(board.Stats.size(), -1);
  for (std::size_t i = 0; i < board.Stats.size(); ++i) {
    const std::int16_t len = board.Stats[i].Fields.ScriptLen;
    if (len > 0) owner[i] = static_cast<int>(i);
    if (len < 0) owner[i] = owner[static_cast<std::size_t>(-len)];
  }
  return owner;
}

void WriteStat(std::ostream& out, const StoredBoard& board, int i, const std::vector<std::string>& stems,
               const std::vector<std::string>& script_files, const std::vector<int>& owner) {
  const Stat& f = board.Stats[static_cast<std::size_t>(i)].Fields;
  const int element = CellElement(board, f.X, f.Y);
  out << "\n[[stat]]  # " << i << "\n";
  out << "at = [" << int(f.X) << ", " << int(f.Y) << "]\n";
  out << "element = " << TomlQuoteUtf8(ElementName(element)) << "\n";
  out << "cycle = " << f.Cycle << "\n";
  if (f.StepX || f.StepY) out << "step = [" << f.StepX << ", " << f.StepY << "]\n";
  const std::uint8_t params[3] = {f.P1, f.P2, f.P3};
  // A zero parameter is left out unless it names a board, because board 0 is a real target there.
  for (int p = 1; p <= 3; ++p) {
    const std::uint8_t v = params[p - 1];
    if (v == 0 && !ParamNamesBoard(element, p)) continue;
    out << ParamKey(element, p) << " = "
        << (ParamNamesBoard(element, p) ? BoardRef(v, stems) : std::to_string(v)) << "\n";
  }
  // For these two links -1 is the empty value, so 0 is written as a real stat number.
  if (f.Leader != -1) out << "leader = " << f.Leader << "\n";
  if (f.Follower != -1) out << "follower = " << f.Follower << "\n";
  if (f.UnderTile.Element || f.UnderTile.Colour) out << "under = " << TileValue(f.UnderTile) << "\n";
  const int own = owner[static_cast<std::size_t>(i)];
  // Only owners have an entry in script_files, so a sharing stat looks its name up through its
  // owner and both show the same file.
  if (own >= 0) out << "script = " << TomlQuoteUtf8(script_files[static_cast<std::size_t>(own)]) << "\n";
  if (f.ScriptLen < 0) {
    // The engine names the highest lower stat (from 1) holding the same block.
    int canonical = 0;
    // With stats 2, 4 and 6 on the block of stat 2, the expected reference of stat 6 is 4. A
    // stored -4 needs no key, while a stored -2 writes shared_with = 2.
    for (int j = 1; j < i; ++j)
      if (owner[static_cast<std::size_t>(j)] == own) canonical = j;
    if (canonical != -f.ScriptLen)
      out << "shared_with = " << -f.ScriptLen << "  # stored reference the plain form would not reproduce\n";
  }
  if (f.ScriptPos) out << "script_pos = " << f.ScriptPos << "\n";
  if (f.ScriptFlags) out << "script_flags = " << int(f.ScriptFlags) << "\n";
  if (f.ObjCounter1 || f.ObjCounter2 || f.ObjCounter3 || f.ObjCounter4) {
    out << "counters = [" << f.ObjCounter1 << ", " << f.ObjCounter2 << ", " << f.ObjCounter3 << ", "
        << f.ObjCounter4 << "]\n";
  }
  if (f.ObjCounter7 || f.ObjCounter8 || f.ObjCounter9) {
    out << "byte_counters = [" << int(f.ObjCounter7) << ", " << int(f.ObjCounter8) << ", "
        << int(f.ObjCounter9) << "]\n";
  }
}

void WriteBoard(const StoredWorld& world, std::size_t b, const std::vector<std::string>& stems,
                SourceFiles& files) {
  const StoredBoard& board = world.Boards[b];
  const std::string& stem = stems[b];
  std::ostringstream out, unusual;
  out << "# Board " << b
      << ". The picture shows its 60 x 25 cells between the bars; [legend]\n"
         "# gives each character's element and colour. Stats follow, numbered from 0.\n";
  WriteString(out, "title", board.Name.data(), kBoardNameBytes - 1, unusual);
  const Legend legend = ChooseLegend(board);
  WritePicture(out, board, legend);
  // The same cells can be split into runs in more than one way; the counts are written only when
  // the stored split differs from the usual one.
  if (board.RunCounts != CanonicalRunCounts(board.Cells))
    unusual << "runs = " << List(board.RunCounts.data(), board.RunCounts.size()) << "\n";
  if (!board.Trailing.empty()) unusual << "trailing = \"" << HexOf(board.Trailing) << "\"\n";
  const std::string odd = unusual.str();
  // These keys must come before the [legend] header, since TOML assigns every key after a header
  // to that table.
  if (!odd.empty()) out << kUnusualNote << odd;
  WriteLegend(out, legend);
  WriteSettings(out, board, stems, unusual);

  const std::vector<int> owner = ScriptOwners(board);
  std::vector<std::string> script_files(board.Stats.size());
  std::set<std::string> used;
  // Names every carried script before the first WriteStat call. Stats that share a script or have
  // none are skipped and keep an empty entry.
  for (std::size_t i = 0; i < board.Stats.size(); ++i) {
    const StoredStat& s = board.Stats[i];
    if (s.Fields.ScriptLen <= 0) continue;
    script_files[i] = ScriptName(s, static_cast<int>(i), CellElement(board, s.Fields.X, s.Fields.Y), used);
    files[BoardScriptFolder(stem) + "/" + script_files[i]] = ScriptFileText(s.Script);
  }
  for (std::size_t i = 0; i < board.Stats.size(); ++i)
    WriteStat(out, board, static_cast<int>(i), stems, script_files, owner);
  files[BoardFile(stem)] = out.str();
}

}  // namespace

SourceFiles WriteWorldSource(const StoredWorld& world) {
  SourceFiles files;
  const std::vector<std::string> stems = BoardStems(world);
  WriteWorldFile(world, stems, files);
  // WriteBoard indexes the stems by board number without a check, so there must be a stem for each
  // board.
  for (std::size_t b = 0; b < world.Boards.size(); ++b) WriteBoard(world, b, stems, files);
  return files;
}

}  // namespace yrk::worldsrc
