#include "script/export.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "board/primitives.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/file_places.h"
#include "world/session.h"

namespace yrk {
namespace {

constexpr char kCarriageReturn = '\r';

std::string Offsets(std::string_view command, int dx, int dy) {
  return std::string(command) + " BY " + std::to_string(dx) + " " + std::to_string(dy) + " ";
}

// An attribute below 16 is written with a black background word after it.
std::string ColourText(std::uint8_t colour) {
  return colour < 16 ? std::to_string(colour) + " 0" : std::to_string(colour);
}

}  // namespace

std::string ExportTileText(Tile tile, std::uint8_t glyph, int dx, int dy) {
  if (tile.Element >= kElementCount) return {};
  if (tile.Element != OBJECT) {
    return Offsets("#PUT", dx, dy) + ColourText(tile.Colour) + " " +
           ElementDefs[tile.Element].name.Str() + kCarriageReturn;
  }
  return Offsets("#PUT", dx, dy) + "0 OBJECT" + kCarriageReturn + Offsets("#PSET", dx, dy) +
         "P1 " + std::to_string(glyph) + kCarriageReturn + Offsets("#COLOR", dx, dy) +
         ColourText(tile.Colour) + kCarriageReturn;
}

bool ExportTile(int x, int y, int dx, int dy) {
  const int cell_x = x + dx;
  const int cell_y = y + dy;
  // A faithful copy reads whatever memory the values point at.
  if (!OnGrid(cell_x, cell_y)) return false;
  const Tile tile = TheWorld.Board.Tiles[cell_x][cell_y];
  // An OBJECT tile without a stat shows the element table's glyph (a
  // faithful copy reads the stat record at index -1).
  std::uint8_t glyph = DefOf(tile.Element).glyph;
  const int stat = StatAt(cell_x, cell_y);
  if (stat >= 0) glyph = TheWorld.Board.Stats[static_cast<std::size_t>(stat)].P1;
  const std::string text = ExportTileText(tile, glyph, dx, dy);
  // A faithful copy writes past the buffer's end once it is full; here a record
  // that does not fit whole (with the end marks) is refused.
  if (text.empty() || WorkBuffers.ExportWritePos > WorkBuffers.ExportBuffer.size() ||
      WorkBuffers.ExportBuffer.size() - WorkBuffers.ExportWritePos < text.size() + kExportEndMarks) {
    return false;
  }
  for (char c : text) WorkBuffers.ExportBuffer[WorkBuffers.ExportWritePos++] = static_cast<std::uint8_t>(c);
  ++WorkBuffers.ExportCount;
  return true;
}

bool WriteExport(const std::string& file_path) {
  const std::size_t end = std::min(WorkBuffers.ExportWritePos, WorkBuffers.ExportBuffer.size());
  for (std::size_t i = 0; i < kExportEndMarks && end + i < WorkBuffers.ExportBuffer.size(); ++i) {
    WorkBuffers.ExportBuffer[end + i] = kCarriageReturn;
  }
  WorkBuffers.ExportWritePos = 0;
  if (file_path.empty()) return false;
  // Appending needs an existing file: a world writes OUTPUT.TXT only where
  // one has been put for it.
  std::FILE* file = std::fopen(file_path.c_str(), "r+b");
  if (file == nullptr) return false;
  std::fseek(file, 0, SEEK_END);
  std::string line;
  int empty_run = 0;
  for (std::size_t i = 0; i < WorkBuffers.ExportBuffer.size(); ++i) {
    const char c = static_cast<char>(WorkBuffers.ExportBuffer[i]);
    if (c != kCarriageReturn) {
      line.push_back(c);
      continue;
    }
    if (line.empty()) {
      if (++empty_run >= 2) break;
      continue;
    }
    empty_run = 0;
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), file);
    line.clear();
  }
  WorkBuffers.ExportCount = 0;
  std::fclose(file);
  return true;
}

std::string ExportFilePath() { return FindWorldCompanion("OUTPUT", ".TXT"); }

}  // namespace yrk
