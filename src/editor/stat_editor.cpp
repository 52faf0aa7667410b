/*
 * Shows a stat's fields in a text window and changes them one at a time. EditStatAt finds the
 * stat, then loops: FillWindow rebuilds the lines from the live stat, the window returns the
 * chosen line, and EditField asks for that field and stores the answer. The loop ends when the
 * window is rejected. Line numbers tie the two together, so the heading must stay one line and the
 * fields must follow in list order.
 */
#include "editor/stat_editor.h"

#include <vector>

#include "board/primitives.h"
#include "board/sidebar.h"
#include "editor/field_prompts.h"
#include "editor/script_editor.h"
#include "editor/stat_fields.h"
#include "textwin/text_window.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"

namespace yrk {
namespace {

// The window's lines: a heading, then one line per field.
void FillWindow(TextWindow& window, const Stat& stat, ElementId element, int index,
                const std::vector<StatField>& fields) {
  TextWindowClear(window);
  window.Title = "Stat " + std::to_string(index) + ": " + ElementDefs[element].name.Str();
  TextWindowAppend(window, "At " + std::to_string(stat.X) + "," + std::to_string(stat.Y));
  for (const StatField& field : fields) {
    TextWindowAppend(window, "  " + std::string(field.Label) + ": " + StatFieldText(stat, field));
  }
}

// Asks for one field; true when it changed.
bool EditField(int index, const StatField& field, std::string& notice) {
  Stat& stat = TheWorld.Board.Stats[static_cast<std::size_t>(index)];
  const int current = StatFieldValue(stat, field);
  std::optional<int> value;
  switch (field.Kind) {
    case StatFieldKind::kSlider:
      value = AskSlider(field.Label, current);
      break;
    case StatFieldKind::kHighBit:
      value = SidebarAskYesNo(std::string(field.Label) + "? ") ? 1 : 0;
      break;
    case StatFieldKind::kDirection:
      value = AskDirection(field.Label);
      break;
    case StatFieldKind::kBoard:
      // The limit is the world's current board count, which can be lower than the field's own Max.
      value = AskNumber(field.Label, current, 0, TheWorld.BoardCount, notice);
      break;
    case StatFieldKind::kScript:
      // The script editor stores the text itself; SetStatFieldValue refuses this kind.
      return EditStatScript(index, notice);
    default:
      value = AskNumber(field.Label, current, field.Min, field.Max, notice);
      break;
  }
  // No answer and the same value both count as unchanged, so changed is not set for them.
  if (!value || *value == current) return false;
  return SetStatFieldValue(stat, field, *value);
}

}  // namespace

std::string EditStatAt(int x, int y, bool& changed) {
  changed = false;
  const int index = StatAt(x, y);
  if (index < 0) return "No stat here";
  const ElementId element = TheWorld.Board.Tiles[x][y].Element;
  const std::vector<StatField> fields = StatFieldsOf(element);
  std::string notice;
  TextWindow window;
  int line = 2;
  for (;;) {
    FillWindow(window, TheWorld.Board.Stats[static_cast<std::size_t>(index)], element, index, fields);
    window.LinePos = static_cast<std::int16_t>(std::min<int>(line, window.LineCount));
    TextWindowOpen(window);
    TextWindowSelect(window, kTextWindowNoLinks);
    TextWindowClose(window);
    // Kept so that the window reopens on the field just edited.
    line = window.LinePos;
    if (TextWindowRejected) break;
    if (line >= 2 && line - 2 < static_cast<int>(fields.size())) {
      if (EditField(index, fields[static_cast<std::size_t>(line - 2)], notice)) changed = true;
    }
  }
  TextWindowFree(window);
  return notice;
}

}  // namespace yrk
