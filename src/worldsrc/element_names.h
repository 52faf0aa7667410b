#pragma once
// Element names and the meaning of a stat's parameters per element, as the
// source files write them. Names come from the engine's element table.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace yrk::worldsrc {

// The table name of an element, or its number written out above the table.
std::string ElementName(int element);
// The element of a name (letter case ignored) or a number 0..255.
std::optional<int> ElementOfName(std::string_view name);
// The element table's glyph of an element (0 above the table).
std::uint8_t ElementGlyph(int element);

// The key under which parameter 1..3 of a stat on this element is written:
// its meaning where the element gives it one, else "p1".."p3".
std::string_view ParamKey(int element, int param);
// Whether parameter 3 of the element names a board (a passage's target).
bool ParamNamesBoard(int element, int param);

}  // namespace yrk::worldsrc
