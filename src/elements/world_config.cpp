/*
 * Turns configuration text into changes to the global element table and WorldSettings. Each line
 * is routed by the letters before its first dot: PAL goes to the palette, OTHER and THEME to the
 * numbered settings, and other words to the element row of that name. Words are filtered and
 * upper-cased on the way, so case and spacing do not matter. Both entry points rebuild the element
 * table before reading, and a later line overwrites what an earlier one set.
 */
#include "elements/world_config.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "elements/creatures.h"
#include "elements/element_table.h"
#include "world/companion_files.h"
#include "world/world_params.h"

namespace yrk {

namespace {

// A key's position here is its index in WorldSettings, so entries cannot be reordered without
// moving the settings too. Slot 0 is a placeholder because settings count from 1.
constexpr std::array<std::string_view, kConfigSettingCount + 1> kSettingKeys{
    "_nil",
    "OTHER.ALTCHAR",     "OTHER.OUCHDAMAGE", "OTHER.TORCHRATIOX", "OTHER.TORCHRATIOY", "OTHER.TORCHSIZE",
    "OTHER.BOMBRATIOX",  "OTHER.BOMBRATIOY", "OTHER.BOMBSIZE",    "OTHER.MAXSTATS",    "OTHER.MAXOOPLINES",
    "OTHER.GRACEPERIOD", "OTHER.FRIENDLYFIRE", "THEME.BG.SIDEBAR", "THEME.FG.TEXT1",   "THEME.FG.TEXT2",
    "THEME.FG.ALT",      "THEME.BG.ALT1",    "THEME.BG.ALT2",     "THEME.FG.SPECIAL",  "THEME.BLINKING",
    "OTHER.STARTBOARD",  "OTHER.FLAGLENGTH",
};

// Longer words are cut without an error. The longest setting key, OTHER.FRIENDLYFIRE, has 18
// characters, so a new key over 20 could not match.
constexpr std::size_t kWordLen = 20;
constexpr int kMaxStatLimit = kMaxStats - 1;
constexpr int kFlagAreaLen = 210;

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsAlnum(char c) { return IsLetter(c) || IsDigit(c); }

void PushWordChar(std::string& word, char c) {
  if (word.size() < kWordLen) word.push_back(Upper(c));
}

// Settings that index fixed storage are held to what that storage allows.
std::int16_t BoundSetting(int index, std::int16_t value) {
  // A faithful copy stores them as given: a stat limit above 255 lets AddStat
  // write past the stat list, a flag length of 0 divides by zero.
  if (index == kMaxStatsSetting && value > kMaxStatLimit) return kMaxStatLimit;
  if (index == kFlagLength) return static_cast<std::int16_t>(std::clamp<int>(value, 1, kFlagAreaLen));
  return value;
}

// PAL.colour=r,g,b: components with no digits keep their value.
void ApplyPaletteLine(std::string_view line, std::size_t pos) {
  std::string colour_word;
  ++pos;  // the "."
  for (; pos < line.size() && line[pos] != '='; ++pos) {
    if (IsAlnum(line[pos])) PushWordChar(colour_word, line[pos]);
  }
  int colour = ColourFromName(colour_word);
  if (colour == kNoColour) return;
  int component = 0;
  int value = 0;
  bool have_digits = false;
  // Stores one component and moves on even when it had no digits, so =,,63 changes the third
  // component alone. Colour 4, component 2 lands at kPaletteBase + 14.
  auto finish = [&] {
    if (have_digits) WorldSettings[kPaletteBase + 3 * colour + component] = static_cast<std::int16_t>(value);
    ++component;
    value = 0;
    have_digits = false;
  };
  for (; pos < line.size() && component < 3; ++pos) {
    char c = line[pos];
    if (IsDigit(c)) {
      // Kept within 16 bits however many digits follow.
      value = std::min(value * 10 + (c - '0'), 32767);
      have_digits = true;
    } else if (c == ',') {
      finish();
    }
  }
  // The last component has no comma to close it. After three commas component is already 3, and
  // the guard keeps the write out of the next colour's slots.
  if (component < 3) finish();
}

// OTHER.key=value / THEME.key=value.
void ApplySettingLine(std::string_view line, std::size_t pos, const std::string& first_word) {
  std::string key = first_word;
  // Starts on the dot and keeps it, so OTHER grows into OTHER.MAXSTATS as the table spells it.
  for (; pos < line.size() && line[pos] != '='; ++pos) {
    if (IsAlnum(line[pos]) || line[pos] == '.') PushWordChar(key, line[pos]);
  }
  std::string value_text;
  for (; pos < line.size(); ++pos) {
    if (IsAlnum(line[pos]) || line[pos] == '-') PushWordChar(value_text, line[pos]);
  }
  std::int16_t value = ConfigValue(value_text);
  for (int i = 1; i <= kConfigSettingCount; ++i) {
    if (kSettingKeys[static_cast<std::size_t>(i)] == key) WorldSettings[i] = BoundSetting(i, value);
  }
}

// ELEMENT.property=value.
void ApplyElementLine(std::string_view line, std::size_t pos, const std::string& first_word) {
  std::string property;
  if (pos < line.size()) ++pos;  // the "."
  for (; pos < line.size() && line[pos] != '='; ++pos) {
    if (IsAlnum(line[pos])) PushWordChar(property, line[pos]);
  }
  int element = -1;
  for (int id = 0; id < kElementCount; ++id) {
    if (ElementDefs[id].name == first_word) element = id;
  }
  if (element < 0 || property.empty()) return;
  std::string value_text;
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  for (pos = eq + 1; pos < line.size(); ++pos) {
    if (IsAlnum(line[pos]) || line[pos] == '-') PushWordChar(value_text, line[pos]);
  }
  // An empty value leaves the property as it was.
  if (value_text.empty()) return;
  ApplyElementProperty(static_cast<ElementId>(element), property, value_text);
}

void ApplyConfigLine(std::string_view line) {
  std::string first_word;
  std::size_t pos = 0;
  for (; pos < line.size() && line[pos] != '.'; ++pos) {
    if (IsLetter(line[pos])) PushWordChar(first_word, line[pos]);
  }
  if (first_word == "PAL") {
    ApplyPaletteLine(line, pos);
  } else if (first_word == "OTHER" || first_word == "THEME") {
    ApplySettingLine(line, pos, first_word);
  } else {
    ApplyElementLine(line, pos, first_word);
  }
}

}  // namespace

std::string_view SettingKeyName(int index) {
  if (index < 1 || index > kConfigSettingCount) return "_nil";
  return kSettingKeys[static_cast<std::size_t>(index)];
}

bool IsFileThere(const std::string& path) {
  std::error_code ec;
  // On Linux fopen can open a directory for reading, so directories are ruled out first. The
  // error_code form reports trouble without throwing.
  if (path.empty() || std::filesystem::is_directory(path, ec)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

std::int16_t ConfigValue(std::string_view value_text) {
  int colour = ColourFromName(value_text);
  if (colour != kNoColour) return static_cast<std::int16_t>(colour);
  int value = 0;
  const char* begin = value_text.data();
  const char* end = begin + value_text.size();
  // from_chars takes a leading minus but no plus, and ptr shows where it stopped: 12AB stops at A
  // and gives 0. Parsing into int lets 40000 be seen as out of range instead of wrapping.
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // Not a whole integer, or outside 16 bits: 0.
  if (value_text.empty() || ec != std::errc() || ptr != end || value < -32768 || value > 32767) return 0;
  return static_cast<std::int16_t>(value);
}

void ApplyElementProperty(ElementId element, std::string_view property, std::string_view value_text) {
  if (element >= kElementCount) return;
  ElementDef& def = ElementDefs[element];
  std::int16_t value = ConfigValue(value_text);
  // Just the exact text TRUE sets a flag; 1 or YES clears it.
  bool flag = value_text == "TRUE";
  auto low_byte = static_cast<std::uint8_t>(value & 0xFF);
  if (property == "CHAR") {
    // This looks at the old glyph, so it must come before the assignment. A blank glyph with a
    // draw procedure loses the procedure and takes the configured character; other elements keep
    // theirs.
    if (def.glyph == ' ' && def.hasDrawProc) {
      def.drawProc = DrawNone;
      def.hasDrawProc = false;
    }
    def.glyph = low_byte;
  } else if (property == "FG") {
    // The colour byte holds the background in the high four bits and the foreground in the low
    // four. With colour 30 (background 1, foreground 14), FG=12 gives 12 + 16 * 1 = 28.
    def.colour = static_cast<std::uint8_t>(value + 16 * (def.colour / 16));
  } else if (property == "BG") {
    // From the same 30, BG=4 gives 14 + 64 = 78.
    def.colour = static_cast<std::uint8_t>(def.colour % 16 + 16 * value);
  } else if (property == "DESTRUCTIBLE") {
    def.destructible = flag;
  } else if (property == "PUSHABLE") {
    def.pushable = flag;
    // Replaces whatever touch procedure the element had, in both directions.
    def.touchProc = flag ? TouchPushable : TouchNone;
  } else if (property == "VISIBLEINDARK") {
    def.visibleInDark = flag;
  } else if (property == "PLACEABLEONTOP") {
    def.placeableOnTop = flag;
  } else if (property == "WALKABLE") {
    def.walkable = flag;
  } else if (property == "CYCLE") {
    def.cycle = value;
  } else if (property == "PARAM1") {
    def.param1 = low_byte;
  } else if (property == "PARAM2") {
    def.param2 = low_byte;
  } else if (property == "PARAM3") {
    def.param3 = low_byte;
  } else if (property == "SCOREVALUE") {
    def.scoreValue = value;
  }
}

int StartBoardFromConfig(int current_board, int board_count, bool is_save) {
  int start = WorldSettings[kStartBoard];
  if (start == -1 || is_save) return current_board;
  // A faithful copy takes it as given and unpacks a board that does not exist
  // from an empty slot; here it is ignored.
  if (start < 0 || start > board_count) return current_board;
  return start;
}

void ApplyWorldConfigFromText(std::string_view text) {
  // Lines change just what they name, so without this the previous world's customisations would
  // carry over.
  InitElementDefs();
  ForEachConfigLine(text, ApplyConfigLine);
}

void ApplyWorldConfig(const std::string& cfg_path) {
  InitElementDefs();
  ForEachConfigFileLine(cfg_path, ApplyConfigLine);
}

}  // namespace yrk
