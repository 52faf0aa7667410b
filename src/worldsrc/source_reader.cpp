/*
 * Builds a StoredWorld from the TOML text held in SourceFiles. ReadWorldSource parses world.toml,
 * registers the board names, fills the header and the world info, and then reads each board
 * through ReadBoardSource. Names must be registered first, because BoardReference resolves them
 * through WorldSource. Most faults are added to Diagnostics and reading goes on with a substitute
 * value, so one run can report many of them; the verdict is taken at the end.
 */
#include "worldsrc/source_reader.h"

#include "worldsrc/text_codec.h"

namespace yrk::worldsrc {

// The file name is passed to the parser as well, and a parse exception is turned into a diagnostic
// at its line, so callers only have to test for nullopt.
std::optional<toml::table> ParseSourceToml(const SourceFiles& files, const std::string& file,
                                           Diagnostics& out) {
  const auto found = files.find(file);
  if (found == files.end()) {
    out.Error(file, 0, "file is missing");
    return std::nullopt;
  }
  try {
    return toml::parse(found->second, file);
  } catch (const toml::parse_error& e) {
    out.Error(file, static_cast<int>(e.source().begin.line), std::string(e.description()));
    return std::nullopt;
  }
}

// Fills capacity + 1 bytes at raw: a length byte, the text, then the tail, with zeros for the
// rest. With capacity 50, the text "Cave" and a tail of 3 bytes, the text takes raw[1] to raw[4],
// the tail raw[5] to raw[7], and up to 46 tail bytes would fit.
void ReadStoredString(const TomlFields& f, const std::string& key, std::size_t capacity, std::uint8_t* raw) {
  std::fill(raw, raw + capacity + 1, 0);
  std::string error;
  Bytes text;
  if (const std::optional<std::string> utf8 = f.Text(key)) {
    if (auto bytes = BytesFromText(*utf8, error)) {
      text = *bytes;
    } else {
      f.Out.Error(f.File, f.LineOf(key), key + ": " + error);
    }
  }
  if (text.size() > capacity) {
    f.Out.Error(f.File, f.LineOf(key), key + " is longer than " + std::to_string(capacity) + " characters");
    // Cutting the text keeps the copy below inside raw and keeps the tail's room, capacity minus
    // text size, from wrapping below zero.
    text.resize(capacity);
  }
  // The length byte can be given separately from the text, so a stored length that disagrees with
  // the text can be expressed too.
  raw[0] = static_cast<std::uint8_t>(f.Int(key + "_length", 0, 255, static_cast<std::int64_t>(text.size())));
  std::copy(text.begin(), text.end(), raw + 1);
  if (const std::optional<std::string> utf8 = f.Text(key + "_tail")) {
    const auto tail = BytesFromText(*utf8, error);
    if (!tail || tail->size() > capacity - text.size()) {
      f.Out.Error(f.File, f.LineOf(key + "_tail"), key + "_tail does not fit behind the text");
    } else {
      std::copy(tail->begin(), tail->end(), raw + 1 + text.size());
    }
  }
}

// Nullopt stands for an absent key as well as for bad digits, but only the latter is reported.
// Callers can therefore keep their default in both cases.
std::optional<Bytes> HexField(const TomlFields& f, const std::string& key) {
  const std::optional<std::string> text = f.Text(key);
  if (!text) return std::nullopt;
  std::optional<Bytes> bytes = BytesFromHex(*text);
  if (!bytes) f.Out.Error(f.File, f.LineOf(key), key + " must be pairs of hexadecimal digits");
  return bytes;
}

namespace {

void ReadFlags(const TomlFields& f, std::uint8_t* flags) {
  std::vector<std::string> names;
  if (const toml::node* node = f.Table.get("flags")) {
    const toml::array* array = node->as_array();
    if (array == nullptr || array->size() > kFlagSlots) {
      f.Out.Error(f.File, f.LineOf("flags"), "flags must be a list of at most 10 flag names");
    } else {
      for (const toml::node& item : *array) {
        const std::optional<std::string> name = item.value_exact<std::string>();
        // CanonicalFlagBytes copies names without checking their length, so the limit has to be
        // enforced here: below 21 leaves room for the slot's length byte.
        const bool ok =
            name && name->size() < kFlagSlotBytes && std::all_of(name->begin(), name->end(), [](char c) {
              return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
            });
        if (!ok)
          f.Out.Error(f.File, static_cast<int>(item.source().begin.line),
                      "a flag name is up to 20 of A-Z, 0-9, _ and -");
        // A rejected name still takes its slot, so the names after it keep their positions: if the
        // second of three is bad, the third stays in slot 2, counting from 0.
        names.push_back(ok ? *name : "");
      }
    }
  }
  const auto canonical = CanonicalFlagBytes(names);
  std::copy(canonical.begin(), canonical.end(), flags);
  // The raw bytes come last and replace the whole area built from the names, 10 slots of 21 bytes.
  // This allows contents the canonical layout cannot express.
  if (const std::optional<Bytes> raw = HexField(f, "flag_bytes")) {
    if (raw->size() != kFlagBytes) {
      f.Out.Error(f.File, f.LineOf("flag_bytes"), "flag_bytes must hold 210 bytes");
    } else {
      std::copy(raw->begin(), raw->end(), flags);
    }
  }
}

void ReadWorldInfo(const TomlFields& f, const WorldSource& where, StoredWorld& world) {
  WorldInfo info;
  info.Health = static_cast<std::int16_t>(f.Int("health", -32768, 32767, 100));
  info.Ammo = static_cast<std::int16_t>(f.Int("ammo", -32768, 32767, 0));
  info.Gems = static_cast<std::int16_t>(f.Int("gems", -32768, 32767, 0));
  info.Torches = static_cast<std::int16_t>(f.Int("torches", -32768, 32767, 0));
  info.Score = static_cast<std::int16_t>(f.Int("score", -32768, 32767, 0));
  const std::vector<std::int64_t> keys = f.Ints("keys", 7, 0, 255);
  // Keys is filled from index 1, so the first number in the list lands in Keys[1] and the seventh
  // in Keys[7]. WorldParams below is shifted the same way.
  for (std::size_t k = 0; k < keys.size(); ++k) info.Keys[k + 1] = static_cast<std::uint8_t>(keys[k]);
  info.TorchTicks = static_cast<std::int16_t>(f.Int("torch_ticks", -32768, 32767, 0));
  info.EnergizerTicks = static_cast<std::int16_t>(f.Int("energizer_ticks", -32768, 32767, 0));
  info.GraceTicks = static_cast<std::int16_t>(f.Int("grace_ticks", -32768, 32767, 0));
  const std::vector<std::int64_t> time = f.Ints("board_time", 2, -32768, 32767);
  // Seconds and hundredths are taken as a pair or not at all.
  if (time.size() == 2) {
    info.BoardTimeSec = static_cast<std::int16_t>(time[0]);
    info.BoardTimeHsec = static_cast<std::int16_t>(time[1]);
  }
  info.IsSave = f.Flag("is_save", 0);
  const std::vector<std::int64_t> params = f.Ints("params", 64, -32768, 32767, true);
  for (std::size_t k = 0; k < params.size(); ++k)
    info.WorldParams[k + 1] = static_cast<std::int16_t>(params[k]);
  info.PlayerColour = static_cast<std::uint8_t>(f.Int("player_colour", 0, 255, 0));
  info.PlayerGlyph = static_cast<std::uint8_t>(f.Int("player_glyph", 0, 255, 0));
  if (const toml::node* node = f.Table.get("palette")) {
    const toml::array* array = node->as_array();
    // Once ok turns false, both loops stop. A row is stored only after all three of its values
    // passed the range check, which is what makes the dereferences of IntOf below valid.
    bool ok = array != nullptr && array->size() == 16;
    for (std::size_t c = 0; ok && c < 16; ++c) {
      const toml::array* rgb = (*array)[c].as_array();
      ok = rgb != nullptr && rgb->size() == 3;
      for (std::size_t k = 0; ok && k < 3; ++k) ok = IntOf(rgb->get(k), 0, 255).has_value();
      if (ok)
        info.Palette[c] = {static_cast<std::uint8_t>(*IntOf(rgb->get(0), 0, 255)),
                           static_cast<std::uint8_t>(*IntOf(rgb->get(1), 0, 255)),
                           static_cast<std::uint8_t>(*IntOf(rgb->get(2), 0, 255))};
    }
    if (!ok) f.Out.Error(f.File, f.LineOf("palette"), "palette must be 16 lists of red, green and blue");
  }
  info.KeySpeed = static_cast<std::int8_t>(f.Int("key_speed", -128, 127, 0));
  info.CurrentBoard = 0;
  if (f.Has("current_board")) {
    const std::optional<int> b =
        BoardReference(f.Table.get("current_board"), where, f.File, "current_board", f.Out);
    // BoardReference lets any number from 0 to 255 through, so the board count is checked here:
    // with 12 boards, 11 is accepted and 12 is reported.
    if (b && *b >= static_cast<int>(where.Boards.size())) {
      f.Out.Error(f.File, f.LineOf("current_board"), "current_board is not one of the boards");
    }
    info.CurrentBoard = static_cast<std::int16_t>(b.value_or(0));
  }
  // The plain fields, the name and the flags all go into the same Info buffer; the latter two are
  // written afterwards at their own offsets.
  StoreWorldInfo(info, world.Info.data());
  ReadStoredString(f, "name", kWorldNameBytes - 1, world.Info.data() + kWorldNameOffset);
  ReadFlags(f, world.Info.data() + kFlagsOffset);
}

void ReadHeader(const TomlFields& f, StoredWorld& world) {
  if (const std::optional<std::string> header = f.Text("header")) {
    if (*header != "old") f.Out.Error(f.File, f.LineOf("header"), "header can only be \"old\"");
    world.OldHeader = true;
  }
  // The padding size depends on the header kind, so "header" has to be read before header_padding
  // is measured against it. Without a valid header_padding the bytes stay zero.
  world.HeaderPadding.assign(world.OldHeader ? 70 : 68, 0);
  if (const std::optional<Bytes> pad = HexField(f, "header_padding")) {
    if (pad->size() != world.HeaderPadding.size()) {
      f.Out.Error(f.File, f.LineOf("header_padding"),
                  "header_padding must hold " + std::to_string(world.HeaderPadding.size()) + " bytes");
    } else {
      world.HeaderPadding = *pad;
    }
  }
  if (const std::optional<Bytes> trailing = HexField(f, "trailing")) world.Trailing = *trailing;
}

}  // namespace

// The node must not be null. The TOML type decides the meaning: "3" in quotes is looked up as a
// board name, while a bare 3 is a board number. Numbers are not compared with the count of boards,
// which is left to callers that need it.
std::optional<int> BoardReference(const toml::node* node, const WorldSource& where, const std::string& file,
                                  const std::string& key, Diagnostics& out) {
  const int line = static_cast<int>(node->source().begin.line);
  if (const std::optional<std::string> stem = node->value_exact<std::string>()) {
    const auto found = where.BoardOfStem.find(*stem);
    if (found != where.BoardOfStem.end()) return found->second;
    out.Error(file, line, key + " names a board that does not exist: " + *stem);
    return std::nullopt;
  }
  if (const std::optional<std::int64_t> n = IntOf(node, 0, 255)) return static_cast<int>(*n);
  out.Error(file, line, key + " must be a board's name or a number 0..255");
  return std::nullopt;
}

bool ReadWorldSource(const SourceFiles& files, StoredWorld& world, WorldSource& where, Diagnostics& out) {
  // Diagnostics may already hold entries from earlier work; only those added from here on decide
  // the result.
  const std::size_t errors_before = out.Items.size();
  world = StoredWorld{};
  where = WorldSource{};
  const std::string file = kWorldFileName;
  const std::optional<toml::table> table = ParseSourceToml(files, file, out);
  if (!table) return false;
  const TomlFields f{*table, file, out};
  // Keys looked up by ReadHeader, ReadWorldInfo and their helpers are listed here, including the
  // _length and _tail forms of name. A newly read key belongs in this list too.
  f.OnlyKeys({"name",           "name_length",   "name_tail",       "current_board", "boards",     "health",
              "ammo",           "gems",          "torches",         "score",         "keys",       "flags",
              "flag_bytes",     "torch_ticks",   "energizer_ticks", "grace_ticks",   "board_time", "is_save",
              "params",         "player_colour", "player_glyph",    "palette",       "key_speed",  "header",
              "header_padding", "trailing"});
  const toml::array* boards = table->get_as<toml::array>("boards");
  // Without a usable list there is nothing to resolve names against, so reading stops here instead
  // of going on.
  if (boards == nullptr || boards->empty() || boards->size() > kMaxBoards) {
    out.Error(file, f.LineOf("boards"), "boards must list 1 to 251 board names");
    return false;
  }
  for (const toml::node& item : *boards) {
    const std::optional<std::string> stem = item.value_exact<std::string>();
    // The stem becomes part of a path under boards/, hence no slash and no leading dot. A repeated
    // stem would make two boards share one file and leave the lookup by name ambiguous.
    const bool ok = stem && !stem->empty() && stem->find('/') == std::string::npos && (*stem)[0] != '.';
    if (!ok || where.BoardOfStem.count(*stem) != 0) {
      out.Error(file, static_cast<int>(item.source().begin.line),
                "a board name must be a plain file name, listed once");
      continue;
    }
    where.BoardOfStem[*stem] = static_cast<int>(where.Boards.size());
    // The position in the list gives the board its number, not the digits in its stem: the first
    // entry is board 0 even if it is called "07-attic".
    BoardSource board;
    board.Stem = *stem;
    board.File = BoardFile(*stem);
    where.Boards.push_back(std::move(board));
  }
  ReadHeader(f, world);
  ReadWorldInfo(f, where, world);
  // World.Boards and where.Boards run in parallel, with the same index for the same board. Since
  // every stem is registered by now, a board can refer to one that comes later in the list.
  world.Boards.resize(where.Boards.size());
  for (std::size_t b = 0; b < where.Boards.size(); ++b) {
    ReadBoardSource(files, where, where.Boards[b], world.Boards[b], out);
  }
  // Only entries of error level make the world unusable; lesser ones stay in the report and the
  // result is still true.
  for (std::size_t i = errors_before; i < out.Items.size(); ++i) {
    if (out.Items[i].Level == Severity::kError) return false;
  }
  return true;
}

}  // namespace yrk::worldsrc
