#pragma once
// The world customisation file (name + .CFG), first pass: element table rows,
// the 22 OTHER.* / THEME.* world settings and the default palette. The text
// lines of the same file are read by LoadGameTexts.
#include <cstdint>
#include <string>
#include <string_view>

#include "world/model.h"

namespace yrk {

constexpr int kConfigSettingCount = 22;

// The key of world setting 1..22 ("OTHER.ALTCHAR" ..); "_nil" otherwise.
std::string_view SettingKeyName(int index);

// True when the file can be opened for reading (it is closed again).
bool IsFileThere(const std::string& path);

// A value text as a number: a colour name or "0".."15" first, else a signed
// decimal integer; anything else (or a number outside 16 bits) is 0.
std::int16_t ConfigValue(std::string_view value_text);

// InitElementDefs, then one pass over the file at cfg_path (an empty path or
// a file that cannot be opened leaves the defaults). WorldSettings are not
// reset here: the caller resets them first.
void ApplyWorldConfig(const std::string& cfg_path);
// The same over text already in memory.
void ApplyWorldConfigFromText(std::string_view text);

// One element line: property (upper case, "CHAR", "PUSHABLE", ...) of the
// row element gets value_text (upper case). Unknown properties do nothing.
void ApplyElementProperty(ElementId element, std::string_view property, std::string_view value_text);

// The board a world starts on once its customisation is read: OTHER.STARTBOARD
// when it is not -1 and the world is not a saved game, otherwise
// current_board. A start board outside 0..board_count is ignored.
int StartBoardFromConfig(int current_board, int board_count, bool is_save);

}  // namespace yrk
