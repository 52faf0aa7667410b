// The editor's loop: one key at a time, each acting on the live board of the
// world in memory, then the board and sidebar drawn again.
#include <algorithm>
#include <functional>
#include <string>

#include "board/sidebar.h"
#include "editor/block_ops.h"
#include "editor/board_size.h"
#include "editor/board_view.h"
#include "editor/colour_chooser.h"
#include "editor/damaged_world.h"
#include "editor/editor.h"
#include "editor/editor_keys.h"
#include "editor/editor_save.h"
#include "editor/editor_state.h"
#include "editor/element_menu.h"
#include "editor/pen.h"
#include "editor/stat_editor.h"
#include "editor/stat_list.h"
#include "editor/test_play.h"
#include "editor/undo.h"
#include "editor/world_undo.h"
#include "editor/world_windows.h"
#include "game/world_load.h"
#include "platform/platform.h"
#include "world/board_pack.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/title_edit.h"
#include "world/world_file.h"

namespace yrk {
namespace {

constexpr int kLongStep = 8;

std::uint8_t Upper(std::uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
}

// The title screen shows stat 0 as a monitor; the editor shows and saves
// the player.
void ShowPlayerOnBoard() {
  Board& board = TheWorld.Board;
  const Stat& player = board.Stats[0];
  if (!OnPlayfield(player.X, player.Y)) return;
  Tile& tile = board.Tiles[player.X][player.Y];
  if (tile.Element == MONITOR) tile = Tile{PLAYER, ElementDefs[PLAYER].colour};
}

void EnterBoard(std::int16_t number) {
  // A damaged stored board comes up as the sound part of it.
  if (!SwitchBoard(number)) Editor.Notice = "Board " + std::to_string(number) + " repaired";
  ShowPlayerOnBoard();
  const Stat& player = TheWorld.Board.Stats[0];
  if (OnPlayfield(player.X, player.Y)) {
    Editor.CursorX = player.X;
    Editor.CursorY = player.Y;
  }
}

// A board grown past the stored limit is put back as it was: the engine
// could not pack or save it.
bool KeptUnderLimit() {
  if (BoardFitsStoredLimit()) return true;
  UndoStep();
  RedoForget();
  Editor.Notice = "Board too large";
  return false;
}

// A change to the live board, undoable. A refused change of one cell
// changed nothing and leaves no step behind; a block operation keeps the
// cells it did change before a refusal, as one step.
void Change(const std::function<std::string()>& edit, bool block = false) {
  UndoRecord();
  const std::string refusal = edit();
  if (!refusal.empty() && !block) {
    UndoDiscardLast();
    Editor.Notice = refusal;
    return;
  }
  if (!KeptUnderLimit()) return;
  Editor.Notice = refusal;
  Editor.Changed = true;
}

// The stat editor on the cursor's cell; one undo step for all it changed.
void EditStat() {
  UndoRecord();
  bool changed = false;
  Editor.Notice = EditStatAt(Editor.CursorX, Editor.CursorY, changed);
  if (!changed) {
    UndoDiscardLast();
    return;
  }
  if (KeptUnderLimit()) Editor.Changed = true;
}

// Board info: one undo step of the board. The board list's operations are
// world undo steps of their own.
void EditBoard() {
  UndoRecord();
  if (EditBoardInfo(Editor.Notice)) {
    Editor.Changed = true;
  } else {
    UndoDiscardLast();
  }
}

void EditBoards() {
  const std::int16_t board = TheWorld.Info.CurrentBoard;
  const std::int16_t count = TheWorld.BoardCount;
  if (EditBoardList(Editor.Notice)) Editor.Changed = true;
  if (TheWorld.Info.CurrentBoard != board || TheWorld.BoardCount != count) {
    EnterBoard(TheWorld.Info.CurrentBoard);
  }
}

// World info: one world undo step for all it changed.
void EditWorldFigures() {
  const WorldUndoMark before = WorldUndoBegin();
  if (!EditWorldInfo(Editor.Notice)) return;
  WorldUndoSettled(before);
  Editor.Changed = true;
}

// An undo or redo may be the board list's and leave another board live.
void UndoOrRedo(bool (*step)(), const char* done, const char* none) {
  const std::int16_t board = TheWorld.Info.CurrentBoard;
  const std::int16_t count = TheWorld.BoardCount;
  if (!step()) {
    Editor.Notice = none;
    return;
  }
  Editor.Changed = true;
  // The same number may now be another board (a delete undone on the board
  // after it).
  if (TheWorld.Info.CurrentBoard != board || TheWorld.BoardCount != count) {
    EnterBoard(TheWorld.Info.CurrentBoard);
  }
  Editor.Notice = done;
}

void PlaceAtCursor() {
  Change([] { return PlacePen(Editor.CursorX, Editor.CursorY); });
}

void MoveCursor(int dx, int dy) {
  Editor.CursorX = std::clamp(Editor.CursorX + dx, 1, kBoardWidth);
  Editor.CursorY = std::clamp(Editor.CursorY + dy, 1, kBoardHeight);
  if (Editor.Mode == EditorMode::kDraw) PlaceAtCursor();
}

bool ArrowKey(const EditorKey& key) {
  const int step = key.Shift ? kLongStep : 1;
  switch (key.Code) {
    case kKeyUp:
      MoveCursor(0, -step);
      return true;
    case kKeyDown:
      MoveCursor(0, step);
      return true;
    case kKeyLeft:
      MoveCursor(-step, 0);
      return true;
    case kKeyRight:
      MoveCursor(step, 0);
      return true;
    default:
      return false;
  }
}

void SetPen(ElementId element) {
  Editor.Pen.Element = element;
  Editor.Pen.StatTemplate.reset();
  Editor.Pen.Script.clear();
}

void Leave() {
  if (Editor.Changed && SidebarAskYesNo("Save changes? ")) {
    const std::string notice = EditorSavePrompt();
    if (Editor.Changed) {
      Editor.Notice = notice.empty() ? "Not saved" : notice;
      return;
    }
  }
  Editor.Leaving = true;
}

// Text mode: letters are written, Backspace erases, Esc and F4 end it.
void TextModeKey(const EditorKey& key) {
  const std::uint8_t code = key.Code;
  if (code == kKeyEscape || code == kKeyF4) {
    Editor.Mode = EditorMode::kPlace;
  } else if (code == kKeyBackspace) {
    if (Editor.CursorX > 1) --Editor.CursorX;
    Change([] {
      const ElementId pen = Editor.Pen.Element;
      Editor.Pen.Element = EMPTY;
      std::string refusal = PlacePen(Editor.CursorX, Editor.CursorY);
      Editor.Pen.Element = pen;
      return refusal;
    });
  } else if (code == kKeyEnter) {
    Editor.CursorX = 1;
    Editor.CursorY = std::min(Editor.CursorY + 1, kBoardHeight);
  } else if (code >= 32 && code < 128) {
    Change([code] { return PlaceLetter(Editor.CursorX, Editor.CursorY, code); });
    if (Editor.CursorX < kBoardWidth) ++Editor.CursorX;
  } else {
    ArrowKey(key);
  }
}

// Select mode: the arrows stretch the block from the anchor; a block key
// acts on it and ends the mode.
void SelectKey(const EditorKey& key) {
  const std::uint8_t code = Upper(key.Code);
  const BlockRect rect = SelectedRect();
  switch (code) {
    case 'C':
      BlockCopy(rect);
      Editor.Notice = "Block copied";
      break;
    case 'X':
      BlockCopy(rect);
      Change([&] { return BlockClear(rect); }, true);
      break;
    case 'F':
      Change([&] { return BlockFill(rect); }, true);
      break;
    case 'D':
    case kKeyDelete:
      Change([&] { return BlockClear(rect); }, true);
      break;
    case kKeyEscape:
    case 'B':
      break;
    default:
      if (ArrowKey(key)) return;
      return;
  }
  Editor.Mode = EditorMode::kPlace;
}

void CommandKey(const EditorKey& key) {
  const std::uint8_t code = Upper(key.Code);
  if (code >= '1' && code <= '5') {
    SetPen(PatternSlot(code - '0'));
    return;
  }
  switch (code) {
    case ' ':
      PlaceAtCursor();
      break;
    case kKeyTab:
      Editor.Mode = Editor.Mode == EditorMode::kDraw ? EditorMode::kPlace : EditorMode::kDraw;
      if (Editor.Mode == EditorMode::kDraw) PlaceAtCursor();
      break;
    case kKeyF1:
    case kKeyF2:
    case kKeyF3:
      if (const auto element = ChooseElement(code - kKeyF1)) SetPen(*element);
      break;
    case kKeyF5:
      if (const auto element = ChooseElement(3)) SetPen(*element);
      break;
    case kKeyF4:
      Editor.Mode = EditorMode::kText;
      break;
    case 'C':
      Editor.Pen.Colour = NextForeground(Editor.Pen.Colour);
      break;
    case 'K':
      if (const auto colour = ChooseColour(Editor.Pen.Colour)) Editor.Pen.Colour = *colour;
      break;
    case 'P':
      PickCell(Editor.CursorX, Editor.CursorY);
      break;
    case kKeyEnter:
      EditStat();
      break;
    case 'I':
      EditBoard();
      break;
    case 'O':
      if (const auto cell = ChooseStatCell()) {
        Editor.CursorX = cell->first;
        Editor.CursorY = cell->second;
      }
      break;
    case 'H':
      ShowEditorKeys();
      break;
    case 'T':
      Editor.Notice = TestPlayFromCursor(Editor.CursorX, Editor.CursorY);
      Play.PlayerElement = PLAYER;
      ShowPlayerOnBoard();
      break;
    case 'L':
      EditBoards();
      break;
    case 'W':
      EditWorldFigures();
      break;
    case 'B':
      Editor.Mode = EditorMode::kSelect;
      Editor.AnchorX = Editor.CursorX;
      Editor.AnchorY = Editor.CursorY;
      break;
    case 'V':
      Change([] { return BlockPaste(Editor.CursorX, Editor.CursorY); }, true);
      break;
    case 'F':
      Change([] { return FloodFill(Editor.CursorX, Editor.CursorY); }, true);
      break;
    case 'U':
      UndoOrRedo(EditorUndo, "Undone", "Nothing to undo");
      break;
    case 'R':
      UndoOrRedo(EditorRedo, "Redone", "Nothing to redo");
      break;
    case 'S':
      Editor.Notice = EditorSavePrompt();
      break;
    case kKeyEscape:
      Leave();
      break;
    default:
      ArrowKey(key);
      break;
  }
}

void Redraw() {
  EditorDrawBoard();
  EditorDrawSidebar();
  EditorShowCursor();
}

// A world played since it was loaded is read again from its file first, as
// the title's play does, so the editor edits what the file holds.
void ReloadPlayedWorld() {
  WorldInfo& info = TheWorld.Info;
  if (info.IsSave == 0) return;
  if (LoadWorld(info.Name.View(), ".YRK")) {
    Play.ReturnBoard = info.CurrentBoard;
    Editor.Notice = "Read again from file";
  }
}

// The engine refuses a damaged world file whole and starts the empty world
// instead: the editor opened on one says so.
void TellWorldNotRead() {
  if (!EditAtStart || Session.StartupWorldName.Empty() || !LoadedWorldName().Empty()) return;
  // What can be read of it is edited, and the notice says what was mended.
  const std::string repaired = LoadReadablePart(Session.StartupWorldName.Str());
  Editor.Notice = repaired.empty() ? Session.StartupWorldName.Str().substr(0, 10) + " not read" : repaired;
  if (!repaired.empty()) Play.ReturnBoard = TheWorld.Info.CurrentBoard;
}

}  // namespace

void EditWorld() {
  Editor = EditorState{};
  TellWorldNotRead();
  ReloadPlayedWorld();
  Editor.StartBoard = Play.ReturnBoard;
  Play.PlayerElement = PLAYER;
  EnterBoard(Editor.StartBoard);
  Redraw();
  while (!Editor.Leaving) {
    const EditorKey key = ReadEditorKey(EditorCursorBlink);
    if (key.Closing) {
      Session.QuitRequested = true;
      break;
    }
    Editor.Notice.clear();
    switch (Editor.Mode) {
      case EditorMode::kText:
        TextModeKey(key);
        break;
      case EditorMode::kSelect:
        SelectKey(key);
        break;
      default:
        CommandKey(key);
        break;
    }
    Redraw();
  }
  UndoForgetAll();
  Play.ReturnBoard = Editor.StartBoard;
  Play.PlayerElement = MONITOR;
  SwitchBoard(0);
}

void InstallEditor() { EditWorldFromTitle = EditWorld; }

}  // namespace yrk
