#pragma once
// The world parameter file (name + .INI): the world's names for the script
// counters, the input terminal and up to eight custom input bindings; and the
// colour names of the script language.
#include <array>
#include <string>
#include <string_view>

#include "world/pstring.h"

namespace yrk {

using ParamName = PString<20>;

// Indices of BuiltinNames.
enum BuiltinNameIndex : int {
  kNameEnter = 1, kNameRandom = 2, kNameEnergized = 3, kNameWick = 4, kNameIsDark = 5,
  kNameBlueKey = 6, kNameGreenKey = 7, kNameCyanKey = 8, kNameRedKey = 9, kNamePurpleKey = 10,
  kNameYellowKey = 11, kNameWhiteKey = 12, kNameKeySpeed = 13, kNameMouseX = 14, kNameMouseY = 15,
  kNamePlayerX = 16, kNamePlayerY = 17, kNameThisX = 18, kNameThisY = 19,
};
constexpr int kBuiltinNameCount = 19;
constexpr int kWorldParamCount = 64;
constexpr int kLocalCounterCount = 7;
constexpr int kObjectCounterCount = 9;
constexpr int kMaxInputBindings = 8;
constexpr int kIniKeyCount = 62;
// Fill of an unset binding text: matches no key.
constexpr char kUnsetBinding = '\x02';

struct InputBinding {
  ParamName KeyBind;     // the key: its first character counts
  ParamName Label;       // the caption and the label sent
  ParamName SidebarRow;  // sidebar row as decimal text
};

// The names the parameter file gives, owned by this module and rebuilt by
// every load. All arrays are used from index 1; index 0 is unused.
// BuiltinNames hold the file's text unchanged: compare through letters-only
// upper-casing. The other names are stored already normalised.
struct WorldParamNameSet {
  std::array<ParamName, kBuiltinNameCount + 1> BuiltinNames{};
  // BuiltinNames reduced to their letters (upper-cased) and digits, the form
  // scripts name them by; the loaders keep it in step with BuiltinNames so
  // that a counter lookup compares names without reducing them every time.
  std::array<ParamName, kBuiltinNameCount + 1> BuiltinKeys{};
  std::array<ParamName, kWorldParamCount + 1> WorldParamNames{};
  std::array<ParamName, kLocalCounterCount + 1> LocalCounterNames{};
  std::array<ParamName, kObjectCounterCount + 1> ObjectCounterNames{};
  ParamName InputTerminal{"_nil"};  // "_nil": no terminal object
  std::array<InputBinding, kMaxInputBindings + 1> InputBindings{};
  int InputBindingCount = 0;  // highest n of any INPUT.n key read
};
extern WorldParamNameSet IniNames;

// Only the letters (upper-cased) and digits of text, in order: the form
// names are compared in.
std::string KeyNameLetters(std::string_view text);

// The key text of number 1..62 ("OOP.MSG.ENTER" ..); "_nil" otherwise.
std::string_view IniKeyName(int n);

// Resets every name to its default, then applies the file at ini_path (an
// empty path or a file that cannot be opened gives the defaults).
void LoadWorldParameters(const std::string& ini_path);
// The same from text already in memory.
void LoadWorldParametersFromText(std::string_view text);
void ResetWorldParameters();

// Colour names. Missing colour: the script language's missing value (-128).
constexpr int kNoColour = -128;

// Plain form: BLACK..WHITE (GRAY/GREY, DKGRAY/DKGREY) and "0".."15"; the
// word is compared exactly (upper case). The stat form is in
// script/counters.h.
int ColourFromName(std::string_view word);

}  // namespace yrk
