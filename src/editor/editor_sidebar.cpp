// The editor's sidebar: where the cursor is, what lies under it, the pen,
// the mode, the last notice and the editor's keys.
#include <cstdio>
#include <string>

#include "board/primitives.h"
#include "board/sidebar.h"
#include "editor/board_view.h"
#include "editor/editor_state.h"
#include "video/video.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/model.h"

namespace yrk {
namespace {

constexpr int kTextColumn = 61;
// 61 + 19 = 80, so a full row ends in column 79.
constexpr int kWidth = 19;

std::uint8_t Text1() { return SidebarColour(ThemeText1(), ThemeSidebarBg()); }
std::uint8_t Text2() { return SidebarColour(ThemeText2(), ThemeSidebarBg()); }

// Blanks the row before writing, so a shorter text leaves nothing of a longer one behind. Rows
// with extra pieces, such as the pen's, must call this first and write the pieces after it.
void Row(int y, std::uint8_t colour, std::string text) {
  SidebarBlankRow(y);
  if (text.size() > kWidth) text.resize(kWidth);
  ScreenWrite(kTextColumn, static_cast<std::uint8_t>(y), colour, text);
}

// Masks to one byte so the result has two digits: 14 gives 0E.
std::string Hex2(unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X", value & 0xFFu);
  return buffer;
}

std::string ModeName() {
  switch (Editor.Mode) {
    case EditorMode::kDraw:
      return "Draw";
    case EditorMode::kText:
      return "Text";
    case EditorMode::kSelect:
      return "Select";
    default:
      return "Place";
  }
}

void CellRows() {
  const Board& board = TheWorld.Board;
  const int x = Editor.CursorX;
  const int y = Editor.CursorY;
  const Tile tile = TileAt(board, x, y);
  Row(6, Text2(), "At " + std::to_string(x) + "," + std::to_string(y));
  Row(7, Text1(), " " + DefOf(tile.Element).name.Str());
  // A text tile keeps its character in the Colour byte, so the same byte is labelled Char there.
  Row(8, Text1(),
      IsTextElement(tile.Element) ? " Char " + Hex2(tile.Colour) : " Colour " + Hex2(tile.Colour));
  const int stat_index = StatAt(x, y);
  // Index 0 is a stat like the others here, so the player's cell shows its figures; only a
  // negative index means the cell has none.
  if (stat_index < 0) {
    Row(9, Text1(), "");
    return;
  }
  const Stat& stat = board.Stats[static_cast<std::size_t>(stat_index)];
  // Stat 3 with Cycle 2 and P1 to P3 of 1, 0 and 4 reads #3 C2 1,0,4.
  Row(9, Text1(),
      " #" + std::to_string(stat_index) + " C" + std::to_string(stat.Cycle) + " " + std::to_string(stat.P1) +
          "," + std::to_string(stat.P2) + "," + std::to_string(stat.P3));
}

void PenRows() {
  const EditorPen& pen = Editor.Pen;
  Row(11, Text2(), "Pen:");
  const ElementDef& def = DefOf(pen.Element);
  // A text element is shown as a sample letter in its own colour, since the element and not the
  // pen's colour decides how it looks.
  const char glyph = static_cast<char>(IsTextElement(pen.Element) ? 'A' : def.glyph);
  ScreenWrite(66, 11, IsTextElement(pen.Element) ? def.colour : pen.Colour, std::string_view(&glyph, 1));
  ScreenWrite(68, 11, Text1(), def.name.View().substr(0, 12));
  Row(12, Text1(), " Colour " + Hex2(pen.Colour));
  ScreenWrite(72, 12, pen.Colour, "\xDB\xDB");
  Row(13, Text2(), "Mode: " + ModeName());
}

// Keys start in column 61 and labels in column 67, and neither is cut, so a key has room for 5
// characters and a gap, and a label for 13.
struct KeyHelp {
  const char* key;
  const char* label;
};
// Eleven entries fill rows 14 to 24 exactly; a twelfth would be written on row 25, below the rows
// this sidebar uses.
constexpr KeyHelp kKeys[] = {
    {"Spc", "Place pen"}, {"Tab", "Draw mode"}, {"1-5", "Patterns"},   {"F1-3", "Elements"},
    {"F4", "Text mode"},  {"C K", "Colour"},    {"B", "Select block"}, {"U R", "Undo, redo"},
    {"S", "Save"},        {"H", "All keys"},    {"Esc", "Leave"},
};
constexpr KeyHelp kSelectKeys[] = {
    {"C", "Copy"}, {"X", "Cut"}, {"F", "Fill with pen"}, {"D", "Clear"}, {"Esc", "Cancel"},
};
constexpr KeyHelp kTextKeys[] = {
    {"Bksp", "Erase"},
    {"Enter", "Next line"},
    {"Esc", "End text"},
};

template <std::size_t N>
void KeyRows(const KeyHelp (&keys)[N]) {
  int y = 14;
  for (const KeyHelp& key : keys) {
    SidebarBlankRow(y);
    ScreenWrite(kTextColumn, static_cast<std::uint8_t>(y), KeyCapColour(y), std::string(key.key));
    ScreenWrite(67, static_cast<std::uint8_t>(y), Text1(), key.label);
    ++y;
  }
  // The three text mode keys end at row 16, and rows 17 to 24 are then blanked.
  for (; y <= 24; ++y) SidebarBlankRow(y);
}

}  // namespace

void EditorDrawSidebar() {
  for (int y = 0; y <= 24; ++y) SidebarBlankRow(y);
  ScreenWrite(62, 1, SidebarColour(ThemeAlt(), ThemeAlt1()), "  Board editor   ");
  const Board& board = TheWorld.Board;
  Row(3, Text2(),
      "Board " + std::to_string(TheWorld.Info.CurrentBoard) + " of " + std::to_string(TheWorld.BoardCount) +
          (Editor.Changed ? " *" : ""));
  Row(4, Text1(), board.Name.Str());
  Row(5, SidebarColour(ThemeSpecial(), ThemeSidebarBg()), Editor.Notice);
  CellRows();
  PenRows();
  switch (Editor.Mode) {
    case EditorMode::kSelect:
      KeyRows(kSelectKeys);
      break;
    case EditorMode::kText:
      KeyRows(kTextKeys);
      break;
    default:
      KeyRows(kKeys);
      break;
  }
}

}  // namespace yrk
