#pragma once
// What the editor remembers while it runs: the cursor, the pen, the mode and
// whether the world has changed since it was loaded or saved.
#include <cstdint>
#include <optional>
#include <string>

#include "world/element_defs.h"
#include "world/model.h"

namespace yrk {

enum class EditorMode : std::uint8_t { kPlace, kDraw, kText, kSelect };

// What Space puts down: an element and colour, and for a cell picked up
// from the board its stat and script too (placed as a copy).
struct EditorPen {
  ElementId Element = SOLID;  // the first pattern slot
  std::uint8_t Colour = 0x0E;
  std::optional<Stat> StatTemplate;  // Script left null; the text is in Script
  std::string Script;
};

struct EditorState {
  int CursorX = 30;
  int CursorY = 12;
  int AnchorX = 30;  // the selection's other corner (select mode)
  int AnchorY = 12;
  EditorMode Mode = EditorMode::kPlace;
  EditorPen Pen;
  bool Changed = false;         // unsaved changes
  bool Leaving = false;         // the loop ends after this key
  std::int16_t StartBoard = 0;  // the board play starts on, kept in the saved file
  std::string Notice;           // the last refusal or result, shown on the sidebar
};

extern EditorState Editor;

}  // namespace yrk
