// Reading one board's source: picture, legend, settings and stats.
#include <map>

#include "platform/cp437.h"
#include "worldsrc/element_names.h"
#include "worldsrc/legend.h"
#include "worldsrc/source_reader.h"
#include "worldsrc/text_codec.h"

namespace yrk::worldsrc {
namespace {

// Reads { element, colour }, for legend entries and for a stat's under. The element may be a name
// or a number 0..255 and has to be there; an unknown name is refused and not tried as a number. A
// table of more than two keys is refused.
std::optional<Tile> TileOf(const toml::node& node) {
  const toml::table* t = node.as_table();
  if (t == nullptr) return std::nullopt;
  std::optional<int> element;
  if (const auto name = t->get_as<std::string>("element"))
    element = ElementOfName(name->get());
  else if (const auto n = IntOf(t->get("element"), 0, 255))
    element = static_cast<int>(*n);
  // A missing colour counts as 0, but one that is present and unreadable leaves the optional empty
  // and fails the whole entry.
  const std::optional<std::int64_t> colour = t->contains("colour") ? IntOf(t->get("colour"), 0, 255) : 0;
  if (!element || !colour || t->size() > 2) return std::nullopt;
  return Tile{static_cast<std::uint8_t>(*element), static_cast<std::uint8_t>(*colour)};
}

// A bad entry is reported and skipped, so one pass goes through the whole legend. Without a
// [legend] the map stays empty, and ReadPicture then reports each cell for lack of an entry.
std::map<char32_t, Tile> ReadLegend(const TomlFields& f) {
  std::map<char32_t, Tile> legend;
  const toml::table* table = f.Table.get_as<toml::table>("legend");
  if (table == nullptr) {
    f.Out.Error(f.File, f.TableLine(), "missing [legend]");
    return legend;
  }
  for (const auto& [key, node] : *table) {
    const int line = static_cast<int>(node.source().begin.line);
    std::size_t pos = 0;
    const std::string_view k = key.str();
    // DecodeUtf8 moves pos past the character it read, so pos at the end of the key means that the
    // key is exactly one character, whatever its length in bytes.
    const std::optional<char32_t> c = DecodeUtf8(k, &pos);
    if (!c || pos != k.size() || (!UsableInPicture(*c) && *c != U' ')) {
      f.Out.Error(f.File, line, "a legend key must be one character that a picture may hold");
      continue;
    }
    const std::optional<Tile> tile = TileOf(node);
    if (!tile) {
      f.Out.Error(f.File, line, "a legend entry must be { element = NAME, colour = 0..255 }");
      continue;
    }
    legend[*c] = *tile;
  }
  return legend;
}

// The 25 rows of 60 cells between bars.
void ReadPicture(const TomlFields& f, const std::map<char32_t, Tile>& legend, StoredBoard& board) {
  const toml::node* node = f.Table.get("picture");
  const std::optional<std::string> text = node ? node->value_exact<std::string>() : std::nullopt;
  if (!text) {
    f.Out.Error(f.File, f.LineOf("picture"), "missing picture: 25 lines of |60 characters|");
    return;
  }
  // The text of a multi-line string starts on the line after its opening quotes, hence the 1.
  const int first_line = static_cast<int>(node->source().begin.line) + 1;
  std::vector<std::string_view> rows;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    rows.push_back(rest.substr(0, end));
    // A newline after the last row leaves rest empty and ends the loop, so it adds no 26th row.
    rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
  }
  if (rows.size() != kBoardHeight) {
    f.Out.Error(f.File, first_line - 1, "the picture has " + std::to_string(rows.size()) + " rows, not 25");
    return;
  }
  for (int y = 0; y < kBoardHeight; ++y) {
    const std::string_view row = rows[static_cast<std::size_t>(y)];
    std::vector<char32_t> chars;
    // Rows are measured in characters, since one outside ASCII takes several bytes. Bytes that
    // don't decode count as character 0.
    for (std::size_t pos = 0; pos < row.size();) chars.push_back(DecodeUtf8(row, &pos).value_or(0));
    const int line = first_line + y;
    // 62 characters: 60 cells and two bars. A bad row is skipped, but the rows after it are still
    // read.
    if (chars.size() != kBoardWidth + 2 || chars.front() != U'|' || chars.back() != U'|') {
      f.Out.Error(f.File, line,
                  "a picture row is |60 characters| (this one has " + std::to_string(chars.size()) +
                      " characters in all)");
      continue;
    }
    for (int x = 0; x < kBoardWidth; ++x) {
      // Element 0 is the left bar, so cell x, counted from 0, sits at x + 1; the board's own
      // columns and rows count from 1.
      const char32_t c = chars[static_cast<std::size_t>(x) + 1];
      const auto found = legend.find(c);
      if (found == legend.end()) {
        std::string shown;
        AppendUtf8(shown, c);
        f.Out.Error(
            f.File, line,
            "character '" + shown + "' in column " + std::to_string(x + 1) + " has no entry in [legend]");
        continue;
      }
      board.Cells[CellIndex(x + 1, y + 1)] = found->second;
    }
  }
}

// Recorded runs must cover the board, each over cells of one tile.
void ReadRuns(const TomlFields& f, StoredBoard& board) {
  // Runs are optional; without them RunCounts stays empty. The picture must have been read before,
  // as the runs are compared with its cells.
  if (!f.Has("runs")) return;
  const std::vector<std::int64_t> counts = f.Ints("runs", 3 * kCells, 0, 255, true);
  int cell = 0;
  bool ok = !counts.empty();
  for (std::size_t r = 0; ok && r < counts.size(); ++r) {
    if (cell >= kCells) ok = false;
    // A count of 0 stands for 256 cells: 60 * 25 cells of one tile can be written as five 0s and
    // 220, since 5 * 256 + 220 = 1500.
    const int n = counts[r] == 0 ? 256 : static_cast<int>(counts[r]);
    for (int k = 1; ok && k < n && cell + k < kCells; ++k) {
      ok = board.Cells[static_cast<std::size_t>(cell) + static_cast<std::size_t>(k)] ==
           board.Cells[static_cast<std::size_t>(cell)];
    }
    cell += n;
    board.RunCounts.push_back(static_cast<std::uint8_t>(counts[r]));
  }
  if (!ok || cell < kCells) {
    f.Out.Error(f.File, f.LineOf("runs"), "runs must cover the picture, each over cells of one tile");
    board.RunCounts.clear();
  }
}

void ReadSettings(const TomlFields& top, const WorldSource& world, BoardSource& where, StoredBoard& board) {
  const toml::table* table = top.Table.get_as<toml::table>("settings");
  // A board without [settings] goes through the same reads with an empty table, which gives each
  // setting its default.
  static const toml::table kEmpty;
  const TomlFields f{table ? *table : kEmpty, top.File, top.Out};
  where.SettingsLine = table ? f.TableLine() : 0;
  f.OnlyKeys({"shots", "dark", "exits", "reenter_when_zapped", "time_limit", "message", "message_length",
              "message_tail", "start", "tick", "locals"});
  BoardInfo info;
  info.MaxShots = static_cast<std::uint8_t>(f.Int("shots", 0, 255, 255));
  info.IsDark = f.Flag("dark", 0);
  if (const toml::table* exits = f.Table.get_as<toml::table>("exits")) {
    const TomlFields e{*exits, f.File, f.Out};
    e.OnlyKeys({"north", "south", "west", "east"});
    for (int d = 0; d < 4; ++d) {
      const toml::node* node = exits->get(ExitKey(d));
      if (node == nullptr) continue;
      where.ExitLines[static_cast<std::size_t>(d)] = static_cast<int>(node->source().begin.line);
      const std::optional<int> b =
          BoardReference(node, world, f.File, std::string("exit ") + ExitKey(d), f.Out);
      info.Exits[static_cast<std::size_t>(d)] = static_cast<std::uint8_t>(b.value_or(0));
    }
  }
  info.ReenterWhenZapped = f.Flag("reenter_when_zapped", 0);
  info.TimeLimit = static_cast<std::int16_t>(f.Int("time_limit", -32768, 32767, 0));
  const std::vector<std::int64_t> start = f.Ints("start", 2, 0, 255);
  if (start.size() == 2) {
    info.StartX = static_cast<std::uint8_t>(start[0]);
    info.StartY = static_cast<std::uint8_t>(start[1]);
  }
  info.BoardTick = static_cast<std::int16_t>(f.Int("tick", -32768, 32767, 0));
  const std::vector<std::int64_t> locals = f.Ints("locals", 7, -32768, 32767);
  // LocalCounters is used from index 1, so the first number in the file goes to LocalCounters[1].
  for (std::size_t k = 0; k < locals.size(); ++k)
    info.LocalCounters[k + 1] = static_cast<std::int16_t>(locals[k]);
  StoreBoardInfo(info, board.Info.data());
  // Goes into the stored bytes directly and after StoreBoardInfo, so that writing the info record
  // can't overwrite the message.
  ReadStoredString(f, "message", kMessageBytes - 1, board.Info.data() + kMessageOffset);
}

int CellElement(const StoredBoard& board, int x, int y) {
  // A stat may stand on the border, columns 0 and 61 or rows 0 and 26, which has no entry in
  // Cells.
  if (x < 1 || x > kBoardWidth || y < 1 || y > kBoardHeight) return 1;  // EDGE
  return board.Cells[CellIndex(x, y)].Element;
}

// Script texts already read, by path: a file shared by several stats is
// read, and reported, once.
using ScriptCache = std::map<std::string, std::optional<Bytes>>;

void ReadScript(const SourceFiles& files, const TomlFields& f, const BoardSource& where,
                StatSource& stat_where, StoredStat& stat, ScriptCache& cache) {
  const std::optional<std::string> name = f.Text("script");
  if (!name) return;
  // Two dots are refused anywhere in the name, even in a..b, so the joined path can't climb out of
  // the board's script folder.
  if (name->empty() || name->find("..") != std::string::npos || (*name)[0] == '/') {
    f.Out.Error(f.File, f.LineOf("script"),
                "script must name a file in " + BoardScriptFolder(where.Stem) + "/");
    return;
  }
  const std::string path = BoardScriptFolder(where.Stem) + "/" + *name;
  const auto found = files.find(path);
  if (found == files.end()) {
    f.Out.Error(f.File, f.LineOf("script"), "script file is missing: " + path);
    return;
  }
  // Set before the text is converted, so a stat whose script fails still records its file;
  // LinkScripts passes over it because its Script is empty.
  stat_where.ScriptFile = path;
  if (const auto known = cache.find(path); known != cache.end()) {
    stat.Script = known->second.value_or(Bytes{});
    return;
  }
  std::string error;
  int line = 0;
  std::optional<Bytes> bytes = ScriptFromFileText(found->second, error, line);
  if (!bytes) {
    f.Out.Error(path, line, error);
  } else if (bytes->size() > 32767) {
    // ScriptLen is a signed 16-bit number and negative values mark shared scripts, so 32767 is the
    // largest length it can hold.
    f.Out.Error(path, 0, "a script may hold at most 32767 bytes");
    bytes.reset();
  }
  cache[path] = bytes;
  stat.Script = bytes.value_or(Bytes{});
}

// The plain names p1 to p3 and the element's own names for them are both accepted, which is why
// the caller must know the element first.
std::vector<std::string> StatKeys(int element) {
  std::vector<std::string> keys{"at",         "element",      "cycle",    "step",
                                "p1",         "p2",           "p3",       "leader",
                                "follower",   "under",        "script",   "shared_with",
                                "script_pos", "script_flags", "counters", "byte_counters"};
  for (int p = 1; p <= 3; ++p) keys.emplace_back(ParamKey(element, p));
  return keys;
}

std::uint8_t ReadParam(const TomlFields& f, const WorldSource& world, int element, int p) {
  const std::string key(ParamKey(element, p));
  const std::string plain = "p" + std::to_string(p);
  // The element's own name wins when both it and the plain one are given.
  const std::string used = f.Has(key) ? key : plain;
  if (!f.Has(used)) return 0;
  if (ParamNamesBoard(element, p)) {
    return static_cast<std::uint8_t>(
        BoardReference(f.Table.get(used), world, f.File, used, f.Out).value_or(0));
  }
  return static_cast<std::uint8_t>(f.Int(used, 0, 255, 0));
}

void ReadStat(const SourceFiles& files, const TomlFields& f, const WorldSource& world,
              const BoardSource& where, const StoredBoard& board, StatSource& stat_where, StoredStat& stat,
              ScriptCache& cache) {
  Stat& s = stat.Fields;
  stat_where.Line = f.TableLine();
  const std::vector<std::int64_t> at = f.Ints("at", 2, 0, 61);
  // Ints holds both numbers to 0..61, which fits x; y needs the tighter limit of 26.
  if (at.size() == 2 && at[1] > kBoardHeight + 1) {
    f.Out.Error(f.File, f.LineOf("at"), "at must be [x, y] with x in 0..61 and y in 0..26");
  } else if (at.size() == 2) {
    s.X = static_cast<std::uint8_t>(at[0]);
    s.Y = static_cast<std::uint8_t>(at[1]);
  } else if (!f.Has("at")) {
    f.Out.Error(f.File, f.TableLine(), "missing at = [x, y]");
  }
  // The element decides which keys and parameter names apply, so it has to be settled before
  // OnlyKeys and ReadParam. It comes from the cell under the stat unless the stat names one;
  // DeclaredElement keeps the named one for CheckCells to compare with the cell.
  int element = CellElement(board, s.X, s.Y);
  if (const std::optional<std::string> name = f.Text("element")) {
    if (const std::optional<int> e = ElementOfName(*name)) {
      stat_where.DeclaredElement = *e;
      element = *e;
    } else {
      f.Out.Error(f.File, f.LineOf("element"), "unknown element " + *name);
    }
  }
  f.OnlyKeys(StatKeys(element));
  s.Cycle = static_cast<std::int16_t>(f.Int("cycle", -32768, 32767, 1));
  const std::vector<std::int64_t> step = f.Ints("step", 2, -32768, 32767);
  if (step.size() == 2) {
    s.StepX = static_cast<std::int16_t>(step[0]);
    s.StepY = static_cast<std::int16_t>(step[1]);
  }
  s.P1 = ReadParam(f, world, element, 1);
  s.P2 = ReadParam(f, world, element, 2);
  s.P3 = ReadParam(f, world, element, 3);
  s.Leader = static_cast<std::int16_t>(f.Int("leader", -32768, 32767, -1));
  s.Follower = static_cast<std::int16_t>(f.Int("follower", -32768, 32767, -1));
  if (const toml::node* under = f.Table.get("under")) {
    const std::optional<Tile> tile = TileOf(*under);
    if (!tile) f.Out.Error(f.File, f.LineOf("under"), "under must be { element = NAME, colour = 0..255 }");
    s.UnderTile = tile.value_or(Tile{});
  }
  s.ScriptPos = static_cast<std::int16_t>(f.Int("script_pos", -32768, 32767, 0));
  s.ScriptFlags = static_cast<std::uint8_t>(f.Int("script_flags", 0, 255, 0));
  const std::vector<std::int64_t> counters = f.Ints("counters", 4, -32768, 32767);
  // Taken as a set: fewer than four numbers change none of the counters.
  if (counters.size() == 4) {
    s.ObjCounter1 = static_cast<std::int16_t>(counters[0]);
    s.ObjCounter2 = static_cast<std::int16_t>(counters[1]);
    s.ObjCounter3 = static_cast<std::int16_t>(counters[2]);
    s.ObjCounter4 = static_cast<std::int16_t>(counters[3]);
  }
  const std::vector<std::int64_t> bytes = f.Ints("byte_counters", 3, 0, 255);
  if (bytes.size() == 3) {
    s.ObjCounter7 = static_cast<std::uint8_t>(bytes[0]);
    s.ObjCounter8 = static_cast<std::uint8_t>(bytes[1]);
    s.ObjCounter9 = static_cast<std::uint8_t>(bytes[2]);
  }
  ReadScript(files, f, where, stat_where, stat, cache);
}

// Stats naming one script file share one text: each later one refers to the
// highest lower stat (from 1) of the same file, unless shared_with says
// which; stat 0 is never referred to.
void LinkScripts(const toml::array& tables, const std::string& file, BoardSource& where, StoredBoard& board,
                 Diagnostics& out) {
  // Stats 2, 4 and 7 on one file: stat 2 keeps the text and its size, stat 4 gets ScriptLen -2 and
  // stat 7 gets -4. A reference can thus point to a stat that is a reference itself.
  for (std::size_t i = 0; i < board.Stats.size(); ++i) {
    StoredStat& stat = board.Stats[i];
    const std::string& path = where.Stats[i].ScriptFile;
    stat.Fields.ScriptLen = 0;
    if (path.empty() || stat.Script.empty()) continue;
    int lower = 0;
    // Compares file names because the outer loop has already cleared the text of earlier sharers.
    // Starting at 1 means a stat that shares only with stat 0 keeps its own text.
    for (std::size_t j = 1; j < i; ++j)
      if (where.Stats[j].ScriptFile == path) lower = static_cast<int>(j);
    const toml::table& table = *tables[i].as_table();
    if (table.contains("shared_with")) {
      const TomlFields f{table, file, out};
      const auto j = static_cast<int>(f.Int("shared_with", 1, static_cast<std::int64_t>(i) - 1, lower));
      if (j >= 1 && where.Stats[static_cast<std::size_t>(j)].ScriptFile != path) {
        out.Error(file, f.LineOf("shared_with"), "shared_with must name a lower stat with the same script");
      }
      lower = j;
    }
    if (lower >= 1) {
      stat.Fields.ScriptLen = static_cast<std::int16_t>(-lower);
      stat.Script.clear();
    } else {
      stat.Fields.ScriptLen = static_cast<std::int16_t>(stat.Script.size());
    }
  }
}

void ReadStats(const SourceFiles& files, const TomlFields& top, const WorldSource& world, BoardSource& where,
               StoredBoard& board) {
  const toml::array* tables = top.Table.get_as<toml::array>("stat");
  if (tables == nullptr || tables->empty() || !tables->is_array_of_tables()) {
    top.Out.Error(top.File, top.TableLine(), "a board needs at least stat 0, the player: [[stat]]");
    // Leaves one default stat, so that board and where still have a stat 0.
    board.Stats.resize(1);
    where.Stats.resize(1);
    return;
  }
  // Index kMaxStats is the first stat past the limit; the message points there, and the loop below
  // reads none from it on.
  if (tables->size() > kMaxStats) {
    top.Out.Error(top.File, static_cast<int>((*tables)[kMaxStats].source().begin.line),
                  "a board holds at most 256 stats");
  }
  ScriptCache cache;
  for (std::size_t i = 0; i < tables->size() && i < kMaxStats; ++i) {
    board.Stats.emplace_back();
    where.Stats.emplace_back();
    const TomlFields f{*(*tables)[i].as_table(), top.File, top.Out};
    // The references from back() last only for this pass, as the next emplace_back may move the
    // elements.
    ReadStat(files, f, world, where, board, where.Stats.back(), board.Stats.back(), cache);
  }
  LinkScripts(*tables, top.File, where, board, top.Out);
}

}  // namespace

// The caller must have set where.File and where.Stem, which locate the board's source and its
// scripts. Nothing is returned: faults go to out, and what could be read stays in board.
void ReadBoardSource(const SourceFiles& files, const WorldSource& world_where, BoardSource& where,
                     StoredBoard& board, Diagnostics& out) {
  board = StoredBoard{};
  board.Stats.clear();
  const std::optional<toml::table> table = ParseSourceToml(files, where.File, out);
  if (!table) {
    // A file that doesn't parse still yields a board with one default stat.
    board.Stats.resize(1);
    where.Stats.resize(1);
    return;
  }
  const TomlFields f{*table, where.File, out};
  f.OnlyKeys(
      {"title", "title_length", "title_tail", "picture", "runs", "trailing", "legend", "settings", "stat"});
  where.TitleLine = f.LineOf("title");
  ReadStoredString(f, "title", kBoardNameBytes - 1, board.Name.data());
  // Comes before ReadRuns and ReadStats, which both look up cells.
  ReadPicture(f, ReadLegend(f), board);
  ReadRuns(f, board);
  if (const std::optional<Bytes> trailing = HexField(f, "trailing")) board.Trailing = *trailing;
  ReadSettings(f, world_where, where, board);
  ReadStats(files, f, world_where, where, board);
}

}  // namespace yrk::worldsrc
