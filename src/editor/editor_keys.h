#pragma once
// Keys for the editor: read straight from the type-ahead with their shift
// state, so digits stay digits (play reads them as directions) and
// Shift+arrow can be told from an arrow.
#include <cstdint>

namespace yrk {

struct EditorKey {
  std::uint8_t Code = 0;  // character code, or scan code + 128
  bool Shift = false;
  bool Closing = false;  // the platform asked the program to end
};

// Waits for the next key; calls idle (the cursor blink) between polls.
EditorKey ReadEditorKey(void (*idle)());

}  // namespace yrk
