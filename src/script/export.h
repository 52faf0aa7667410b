#pragma once
// The tile export of the script language: #OUT records tiles as script lines
// (#PUT, #PSET and #COLOR with BY steps) in the frame's WorkBuffers.ExportBuffer, and
// #XOUT appends the recorded lines to an existing OUTPUT.TXT.
#include <cstdint>
#include <string>

#include "world/model.h"

namespace yrk {

// Bytes kept free at the end of WorkBuffers.ExportBuffer for the end marks #XOUT writes.
constexpr std::size_t kExportEndMarks = 3;

// The lines (each ended by a carriage return) that rebuild tile at offset
// (dx, dy) from the running object; glyph is the P1 of an OBJECT's stat.
// Empty for an element past the table.
std::string ExportTileText(Tile tile, std::uint8_t glyph, int dx, int dy);

// Records the tile at (x + dx, y + dy) with offsets (dx, dy) and counts it
// in WorkBuffers.ExportCount. False, with nothing recorded, when the cell lies outside
// the 62x27 board or WorkBuffers.ExportBuffer has no room left for all its lines.
bool ExportTile(int x, int y, int dx, int dy);

// Ends the record and starts the buffer afresh. When file_path names a
// file that can be opened for appending, every recorded line is appended to
// it as a text line (carriage return and line feed) and WorkBuffers.ExportCount becomes
// 0; otherwise the recorded lines are dropped. True when the file was written.
bool WriteExport(const std::string& file_path);

// The existing OUTPUT.TXT of the world (letter case ignored), or "".
std::string ExportFilePath();

}  // namespace yrk
