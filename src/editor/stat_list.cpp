/*
 * Fills text windows with one line per entry and waits for the reader. ChooseStatCell lists the
 * stats in index order and turns the chosen line back into a stat and its cell, so the window must
 * hold one line per stat and nothing before them. ShowEditorKeys only shows fixed text and ignores
 * the choice.
 */
#include "editor/stat_list.h"

#include <string>

#include "textwin/text_window.h"
#include "world/board_vocabulary.h"
#include "world/model.h"

namespace yrk {
namespace {

// "@name" on a script's first line names the object.
std::string ObjectName(const Stat& stat) {
  // A lone "@" gives no name.
  if (stat.Script == nullptr || stat.ScriptLen <= 1 || stat.Script[0] != '@') return "";
  std::string name;
  // Stops at the end of the first line or of the script, and after 20 characters to keep the list
  // line short.
  for (int i = 1; i < stat.ScriptLen && stat.Script[i] != '\r' && name.size() < 20; ++i)
    name += stat.Script[i];
  return " @" + name;
}

}  // namespace

std::optional<std::pair<int, int>> ChooseStatCell() {
  const Board& board = TheWorld.Board;
  TextWindow window;
  TextWindowClear(window);
  window.Title = "Stats: " + std::to_string(board.StatCount + 1);
  // StatCount is the last index, not the count: with StatCount 3 there are stats 0 to 3, and the
  // title says 4.
  for (int i = 0; i <= board.StatCount; ++i) {
    const Stat& stat = board.Stats[static_cast<std::size_t>(i)];
    const Tile tile = TileAt(board, stat.X, stat.Y);
    TextWindowAppend(window, "  #" + std::to_string(i) + " " + DefOf(tile.Element).name.Str() + " " +
                                 std::to_string(stat.X) + "," + std::to_string(stat.Y) + ObjectName(stat));
  }
  TextWindowOpen(window);
  TextWindowSelect(window, kTextWindowNoLinks);
  TextWindowClose(window);
  // Read before the window is freed.
  const int line = window.LinePos;
  TextWindowFree(window);
  if (TextWindowRejected || line < 1 || line > board.StatCount + 1) return std::nullopt;
  const Stat& stat = board.Stats[static_cast<std::size_t>(line - 1)];
  // A stat may lie off the playfield; it is listed, but choosing it gives no cell for the cursor
  // to go to.
  if (!OnPlayfield(stat.X, stat.Y)) return std::nullopt;
  return std::make_pair(static_cast<int>(stat.X), static_cast<int>(stat.Y));
}

void ShowEditorKeys() {
  // Kept in step with the editor's keys by hand; nothing here reads the real bindings.
  static constexpr const char* kLines[] = {
      "Arrows      move the cursor (Shift: 8 cells)",
      "Space       place the pen",
      "Tab         draw mode: place on every move",
      "1 2 3 4 5   pens: solid, normal, breakable,",
      "            water, empty",
      "F1 F2 F3    items, creatures, terrain menus",
      "F4          text mode (Esc ends it)",
      "F5          the text colours menu",
      "C           next foreground colour",
      "K           colour chooser",
      "P           pick up the cell into the pen",
      "Enter       edit the stat under the cursor",
      "O           list of the board's stats",
      "B           select a block, then C copy,",
      "            X cut, F fill, D clear",
      "V           paste the block at the cursor",
      "F           flood fill with the pen",
      "U R         undo, redo",
      "I           board info",
      "L           board list",
      "W           world info",
      "T           test play from the cursor",
      "S           save the world",
      "Esc         leave the editor",
  };
  TextWindow window;
  TextWindowClear(window);
  window.Title = "Editor keys";
  for (const char* line : kLines) TextWindowAppend(window, line);
  TextWindowOpen(window);
  TextWindowSelect(window, kTextWindowNoLinks);
  TextWindowClose(window);
  TextWindowFree(window);
}

}  // namespace yrk
