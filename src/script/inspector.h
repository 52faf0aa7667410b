#pragma once
// Read-only listings for world authors, in a text window without links: the
// current board's settings and exits, and one object's fields, counters and
// script with a line marked.
#include <cstdint>
#include <string_view>

#include "textwin/text_window.h"

namespace yrk {

// The lines of the board listing; LineCount ends as their number.
void BuildBoardInspectorLines(TextWindow& window);
// The lines of the object listing of stat stat_index: with a message, the
// message line first (instead of the field block); the script line holding
// the byte at cursor (cursor 0: none) gets the arrow, followed by the message
// again when there is one. An index that names no stat lists no fields.
void BuildObjectInspectorLines(TextWindow& window, int stat_index, std::int16_t cursor,
                               std::string_view message);

// "Inspecting Board", shown until the user leaves it.
void BoardInspector();
// "Inspecting Object" for a stat at a cursor, with a message of up to 255 characters.
void ObjectInspector(int stat_index, std::int16_t cursor, std::string_view message);

}  // namespace yrk
