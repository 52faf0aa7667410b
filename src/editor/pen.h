#pragma once
// Putting the pen on the board, the five pattern slots, text mode's letters
// and picking a cell up into the pen. Every change goes through the board
// primitives, so the board keeps its invariants: a stat's cell shows its
// element, stat 0 (the player) always exists, the stat limit holds.
#include <cstdint>
#include <string>

#include "world/model.h"

namespace yrk {

// The pattern slots of keys 1..5: solid, normal, breakable, water, empty.
ElementId PatternSlot(int slot);

// The colour a cell gets when the pen's element is put down: text elements
// take the character; elements whose table colour is fixed keep it; doors
// and passages show the pen's colour as their background.
std::uint8_t PlacedColour(ElementId element, std::uint8_t pen_colour);

// Puts the pen at (x, y). Empty when done; otherwise why it was refused
// (the board is left as it was).
std::string PlacePen(int x, int y);
// Puts a tile (its colour as given) at (x, y); an element that carries a
// stat gets one: a copy of stat (with its own copy of script) when given,
// else the element table's defaults.
std::string PlaceTile(int x, int y, Tile tile, const Stat* stat, const std::string& script);
// Text mode: a text element of the pen's colour showing character c.
std::string PlaceLetter(int x, int y, std::uint8_t c);
// The text element that shows letters in a colour.
ElementId TextElementForColour(std::uint8_t colour);
// The cell at (x, y) into the pen, with a copy of its stat and script.
void PickCell(int x, int y);

}  // namespace yrk
