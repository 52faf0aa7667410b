#pragma once
// The editor's picture of the live board: every cell as play draws it, but
// never dark and without the message line, a blinking cursor, and the
// editor's sidebar.
namespace yrk {

// Draws one cell (1..60, 1..25) without changing the board: draw procedures
// that update the cell or the player's look as a side effect (the player,
// a star) have their writes undone.
void EditorDrawCell(int x, int y);
void EditorDrawBoard();
// The cursor's blink step, called while the editor waits for a key.
void EditorCursorBlink();
// The cursor cell shown at once (after a move), its blink restarted.
void EditorShowCursor();
void EditorDrawSidebar();

}  // namespace yrk
