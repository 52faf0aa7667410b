/*
 * Turns the text of a world's parameter file into the names held in IniNames. A load first puts
 * the names back to their defaults, then hands the text line by line to ApplyIniLine, which splits
 * key from value and looks the key up in the list from BuildIniKeys; the position found is the
 * number by which ApplyIniKey picks the slot to fill. The key list and ApplyIniKey share the
 * number ranges below and must change together. World counter names go by order of appearance, so
 * next_world_name carries over between lines.
 */
#include "world/world_params.h"

#include <cctype>

#include "world/companion_files.h"

namespace yrk {

WorldParamNameSet IniNames;

namespace {

// Positions match BuiltinNameIndex and also key numbers 1 to 19, which lets ApplyIniKey pass a key
// number straight on as a name index. Entry 0 is filler.
constexpr std::array<std::string_view, kBuiltinNameCount + 1> kBuiltinDefaults{
    "",          "ENTER",     "RANDOM",   "ENERGIZED", "WICK",    "ISDARK",  "BLUEKEY",
    "GREENKEY",  "CYANKEY",   "REDKEY",   "PURPLEKEY", "YELLOWKEY", "WHITEKEY", "KEYSPEED",
    "MOUSEX",    "MOUSEY",    "PLAYERX",  "PLAYERY",   "THISX",   "THISY"};

// Key numbers of the groups of the parameter file.
constexpr int kKeyEnter = 1;
constexpr int kKeyFirstCounter = 2;
constexpr int kKeyLastCounter = 19;
constexpr int kKeyTerminal = 20;
// Three keys for each of eight bindings: 21 + 3 * 8 - 1 = 44 is the last one.
constexpr int kKeyFirstInput = 21;
constexpr int kKeyLastInput = 44;
constexpr int kKeyFirstBoardFlag = 45;
constexpr int kKeyFirstObjFlag = 52;
constexpr int kKeyWorldFlag = 61;
constexpr int kKeyWorldCounter = 62;

// The longest key, INPUT.8.SIDEBAR.ROW, has 19 characters, so a key cut at 20 can't match one by
// accident.
constexpr std::size_t kIniWordLen = 20;

std::array<std::string, kIniKeyCount + 1> BuildIniKeys() {
  std::array<std::string, kIniKeyCount + 1> keys{};
  keys[0] = "_nil";
  keys[kKeyEnter] = "OOP.MSG.ENTER";
  for (int i = kKeyFirstCounter; i <= kKeyLastCounter; ++i) keys[i] = "COUNTER." + std::string(kBuiltinDefaults[i]);
  keys[kKeyTerminal] = "INPUT.TERMINAL";
  constexpr std::array<std::string_view, 3> kInputParts{"KEYBIND", "LABEL", "SIDEBAR.ROW"};
  for (int n = 1; n <= kMaxInputBindings; ++n) {
    for (int k = 0; k < 3; ++k) {
      // Binding 2, part 1 lands at 21 + 3 + 1 = 25, which holds INPUT.2.LABEL.
      keys[kKeyFirstInput + 3 * (n - 1) + k] = "INPUT." + std::to_string(n) + "." + std::string(kInputParts[k]);
    }
  }
  for (int n = 1; n <= kLocalCounterCount; ++n) keys[kKeyFirstBoardFlag + n - 1] = "FLAG.BOARD." + std::to_string(n);
  for (int n = 1; n <= kObjectCounterCount; ++n) keys[kKeyFirstObjFlag + n - 1] = "FLAG.OBJ." + std::to_string(n);
  keys[kKeyWorldFlag] = "WORLD.FLAG";
  keys[kKeyWorldCounter] = "WORLD.COUNTER";
  return keys;
}

const std::array<std::string, kIniKeyCount + 1>& IniKeys() {
  // Built on the first call and kept for the life of the program, so the views IniKeyName returns
  // stay valid.
  static const std::array<std::string, kIniKeyCount + 1> keys = BuildIniKeys();
  return keys;
}

bool IsKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.'; }

// Next world counter to be named by WORLD.FLAG / WORLD.COUNTER (1-based).
int next_world_name = 1;

// Sets a built-in name and its reduced form together.
void SetBuiltinName(int n, std::string_view value) {
  IniNames.BuiltinNames[n].Assign(value);
  // The key is reduced from the stored name, not from value, so the two agree on what the slot
  // kept. "Blue Key 2" gives BLUEKEY2.
  std::string key;
  for (char c : IniNames.BuiltinNames[n].View()) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) key += c;
  }
  IniNames.BuiltinKeys[n].Assign(key);
}

// Stores a normalised name; a value that normalises to nothing is ignored so
// that no counter ends up with an empty name no script word can reach.
void SetNormalisedName(ParamName& name, std::string_view value) {
  std::string letters = KeyNameLetters(value);
  if (!letters.empty()) name.Assign(letters);
}

void ApplyIniKey(int n, std::string_view value) {
  if (n == kKeyEnter || (n >= kKeyFirstCounter && n <= kKeyLastCounter)) {
    SetBuiltinName(n, value);
  } else if (n == kKeyTerminal) {
    if (!value.empty()) SetNormalisedName(IniNames.InputTerminal, value);
  } else if (n >= kKeyFirstInput && n <= kKeyLastInput) {
    // Undoes the numbering of BuildIniKeys: key 25 gives 4 / 3 + 1 = binding 2 and 4 % 3 = part 1,
    // the label.
    int binding = (n - kKeyFirstInput) / 3 + 1;
    int part = (n - kKeyFirstInput) % 3;
    InputBinding& b = IniNames.InputBindings[binding];
    ParamName& text = part == 0 ? b.KeyBind : (part == 1 ? b.Label : b.SidebarRow);
    text.Assign(value);
    if (binding > IniNames.InputBindingCount) IniNames.InputBindingCount = binding;
  } else if (n >= kKeyFirstBoardFlag && n < kKeyFirstObjFlag) {
    if (!value.empty()) SetNormalisedName(IniNames.LocalCounterNames[n - kKeyFirstBoardFlag + 1], value);
  } else if (n >= kKeyFirstObjFlag && n < kKeyWorldFlag) {
    if (!value.empty()) SetNormalisedName(IniNames.ObjectCounterNames[n - kKeyFirstObjFlag + 1], value);
  } else if (n == kKeyWorldFlag || n == kKeyWorldCounter) {
    // Only 64 world counters exist: further names are ignored.
    if (value.empty() || KeyNameLetters(value).empty() || next_world_name > kWorldParamCount) return;
    // Both keys draw from one sequence, so a repeated key fills the next slot instead of replacing
    // the last. The test above keeps a value without letters or digits from using up a slot.
    SetNormalisedName(IniNames.WorldParamNames[next_world_name], value);
    ++next_world_name;
  }
}

// KEY = "value": the key keeps letters, digits and dots up to the first '=';
// the value runs from the next '"' to the one after it, 20 characters kept.
void ApplyIniLine(std::string_view line) {
  std::string key;
  std::size_t pos = 0;
  for (; pos < line.size() && line[pos] != '='; ++pos) {
    if (IsKeyChar(line[pos]) && key.size() < kIniWordLen) {
      key.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(line[pos]))));
    }
  }
  // Without an '=' pos is at the end of the line, no quote is found and the value stays empty; the
  // key is still applied.
  std::string_view value;
  std::size_t open = line.find('"', pos);
  if (open != std::string_view::npos) {
    value = line.substr(open + 1);
    value = value.substr(0, value.find('"'));
    value = value.substr(0, kIniWordLen);
  }
  const auto& keys = IniKeys();
  // Starts at 1 to pass over the "_nil" filler; a key that isn't in the list is dropped without a
  // message.
  for (int n = 1; n <= kIniKeyCount; ++n) {
    if (keys[n] == key) {
      ApplyIniKey(n, value);
      return;
    }
  }
}

std::string Numbered(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

struct ColourWord {
  std::string_view word;
  int value;
};

constexpr std::array<ColourWord, 34> kColourWords{{
    {"BLACK", 0},  {"DKBLUE", 1}, {"DKGREEN", 2}, {"DKCYAN", 3}, {"DKRED", 4},   {"DKPURPLE", 5},
    {"BROWN", 6},  {"GRAY", 7},   {"GREY", 7},    {"DKGRAY", 8}, {"DKGREY", 8},  {"BLUE", 9},
    {"GREEN", 10}, {"CYAN", 11},  {"RED", 12},    {"PURPLE", 13}, {"YELLOW", 14}, {"WHITE", 15},
    {"0", 0},      {"1", 1},      {"2", 2},       {"3", 3},      {"4", 4},       {"5", 5},
    {"6", 6},      {"7", 7},      {"8", 8},       {"9", 9},      {"10", 10},     {"11", 11},
    {"12", 12},    {"13", 13},    {"14", 14},     {"15", 15},
}};

}  // namespace

std::string KeyNameLetters(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    if (u < 128 && std::isalpha(u)) out.push_back(static_cast<char>(std::toupper(u)));
    else if (u < 128 && std::isdigit(u)) out.push_back(ch);
  }
  return out;
}

std::string_view IniKeyName(int n) {
  if (n < 1 || n > kIniKeyCount) return "_nil";
  return IniKeys()[n];
}

void ResetWorldParameters() {
  IniNames.InputTerminal.Assign("_nil");
  IniNames.InputBindingCount = 0;
  // Without this a second load would go on naming after the slot where the previous one stopped.
  next_world_name = 1;
  const std::string unset(1, kUnsetBinding);
  for (int i = 1; i <= kBuiltinNameCount; ++i) SetBuiltinName(i, kBuiltinDefaults[i]);
  for (int n = 1; n <= kMaxInputBindings; ++n) {
    IniNames.InputBindings[n].KeyBind.Assign(unset);
    IniNames.InputBindings[n].Label.Assign(unset);
    IniNames.InputBindings[n].SidebarRow.Assign(unset);
  }
  for (int i = 1; i <= kWorldParamCount; ++i) IniNames.WorldParamNames[i].Assign(Numbered("FLAG", i));
  for (int i = 1; i <= kLocalCounterCount; ++i) IniNames.LocalCounterNames[i].Assign(Numbered("LOCAL", i));
  for (int i = 1; i <= kObjectCounterCount; ++i) IniNames.ObjectCounterNames[i].Assign(Numbered("OBJ", i));
}

void LoadWorldParametersFromText(std::string_view text) {
  ResetWorldParameters();
  ForEachConfigLine(text, ApplyIniLine);
}

void LoadWorldParameters(const std::string& ini_path) {
  // The reset comes first so that a name this file leaves out falls back to its default, not to
  // the previous world's name.
  ResetWorldParameters();
  ForEachConfigFileLine(ini_path, ApplyIniLine);
}

int ColourFromName(std::string_view word) {
  // Numbers are matched as words too, so "7" gives 7 while "07" and "16" give kNoColour.
  for (const ColourWord& c : kColourWords) {
    if (c.word == word) return c.value;
  }
  return kNoColour;
}

}  // namespace yrk
