/*
 * The editor's windows are lists of InfoEntry rows, each pairing a label with a function that
 * reads the value as text and one that asks for a new value and reports whether it changed
 * anything. Small makers build the rows for numbers, yes/no values, texts, exits and actions,
 * bound by reference to fields of TheWorld. RunInfoWindow works through the list, and its result
 * is passed up to the caller. ChooseBoard and BoardTitle serve the rows that deal with boards.
 */
#include "editor/world_windows.h"

#include "board/sidebar.h"
#include "editor/board_list_ops.h"
#include "editor/editor_state.h"
#include "editor/field_prompts.h"
#include "editor/info_window.h"
#include "script/flags.h"
#include "textwin/text_window.h"
#include "world/board_pack.h"
#include "world/model.h"
#include "world/world_params.h"

namespace yrk {
namespace {

// A signed 16-bit figure asked within bounds.
InfoEntry Figure(const std::string& label, std::int16_t& value, int min, int max) {
  // Both functions hold the field by reference, so the row shows its present value and the field
  // must outlive the entry. The bounds must fit 16 bits, or the cast below would wrap.
  return {label, [&value] { return std::to_string(value); },
          [&value, label, min, max](std::string& notice) {
            const auto asked = AskNumber(label, value, min, max, notice);
            // A cancelled question and an unchanged answer both count as no change.
            if (!asked || *asked == value) return false;
            value = static_cast<std::int16_t>(*asked);
            return true;
          }};
}

// Works as Figure does, but the bounds must stay within 0 to 255: a 300 let through would be
// stored as 44.
InfoEntry Byte(const std::string& label, std::uint8_t& value, int min, int max) {
  return {label, [&value] { return std::to_string(value); },
          [&value, label, min, max](std::string& notice) {
            const auto asked = AskNumber(label, value, min, max, notice);
            if (!asked || *asked == value) return false;
            value = static_cast<std::uint8_t>(*asked);
            return true;
          }};
}

InfoEntry YesNo(const std::string& label, std::uint8_t& value) {
  return {label, [&value] { return std::string(value != 0 ? "yes" : "no"); },
          [&value, label](std::string&) {
            const std::uint8_t asked = SidebarAskYesNo(label + "? ") ? 1 : 0;
            // Compared as yes or no rather than by raw value, so a field holding 5 and answered
            // "yes" keeps its 5 and reports no change.
            if (asked == (value != 0 ? 1 : 0)) return false;
            value = asked;
            return true;
          }};
}

// The capacity N of the string is also the longest input asked for. The after function runs only
// when the text really changed, and after it is stored, so it can copy the new value elsewhere.
template <std::size_t N>
InfoEntry Text(const std::string& label, PString<N>& value, const std::function<void()>& after = {}) {
  return {label, [&value] { return value.Str(); },
          [&value, label, after](std::string&) {
            const auto asked = AskLine(label, value.View(), static_cast<int>(N));
            if (!asked || *asked == value.View()) return false;
            value = *asked;
            if (after) after();
            return true;
          }};
}

InfoEntry Exit(const char* label, std::uint8_t& exit) {
  // Only the label's pointer is captured by the second function, so callers must pass text that
  // outlives the entry, such as a literal.
  return {std::string("Exit ") + label,
          [&exit] { return exit == 0 ? std::string("none") : BoardTitle(exit); },
          [&exit, label](std::string&) {
            // The no-board line comes back as 0, the same value that means no exit here, so it can
            // be stored directly.
            const auto chosen = ChooseBoard(std::string("Exit ") + label, true);
            if (!chosen || *chosen == exit) return false;
            exit = static_cast<std::uint8_t>(*chosen);
            return true;
          }};
}

// There is no value to show, so the reader stays empty; what act returns becomes the notice.
InfoEntry Action(const std::string& label, std::string (*act)()) {
  return {label,
          {},
          [act](std::string& notice) {
            notice = act();
            return true;
          },
          true};
}

// The 64 world counters by the names the world's parameter file gives
// them, each a signed 16-bit word as the script language keeps it.
bool EditWorldCounters(std::string& notice) {
  std::vector<InfoEntry> entries;
  // Names and counters are both indexed from 1, so the last valid index is kWorldParamCount
  // itself.
  for (int i = 1; i <= kWorldParamCount; ++i) {
    entries.push_back(Figure(IniNames.WorldParamNames[static_cast<std::size_t>(i)].Str(),
                             TheWorld.Info.WorldParams[static_cast<std::size_t>(i)], -32768, 32767));
  }
  return RunInfoWindow("World counters", entries, notice);
}

// A counter holding 0 counts as not set: with three nonzero ones the text begins "3 of".
std::string CountersSet() {
  int set = 0;
  for (int i = 1; i <= kWorldParamCount; ++i)
    set += TheWorld.Info.WorldParams[static_cast<std::size_t>(i)] != 0;
  return std::to_string(set) + " of " + std::to_string(kWorldParamCount) + " set";
}

}  // namespace

std::string BoardTitle(int n) {
  // The live board's name is read from the board itself, the others from the name list. That list
  // is indexed unchecked, so n must be an existing board number.
  const std::string_view name = n == TheWorld.Info.CurrentBoard
                                    ? TheWorld.Board.Name.View()
                                    : TheWorld.BoardNames[static_cast<std::size_t>(n)].View();
  return std::to_string(n) + " " + std::string(name);
}

std::optional<int> ChooseBoard(std::string_view title, bool allow_none) {
  TextWindow window;
  TextWindowClear(window);
  window.Title = title;
  if (allow_none) TextWindowAppend(window, "  (no board)");
  // With the no-board line offered, board 0 is left out, since 0 is then the answer for none.
  const int first = allow_none ? 1 : 0;
  for (int n = first; n <= TheWorld.BoardCount; ++n) {
    TextWindowAppend(window, "  " + BoardTitle(n) + (n == Editor.StartBoard ? "  (start)" : ""));
  }
  window.LinePos = static_cast<std::int16_t>(allow_none ? 1 : TheWorld.Info.CurrentBoard + 1);
  TextWindowOpen(window);
  TextWindowSelect(window, kTextWindowNoLinks);
  TextWindowClose(window);
  // The selected line has to be read before the window is freed.
  const int line = window.LinePos;
  TextWindowFree(window);
  if (TextWindowRejected) return std::nullopt;
  // With the no-board line first, line 2 is board 1; without it, line 1 is board 0.
  return allow_none ? line - 1 : line - 1;
}

bool EditBoardInfo(std::string& notice) {
  Board& board = TheWorld.Board;
  BoardInfo& info = board.Info;
  const int n = TheWorld.Info.CurrentBoard;
  // These rows are bound to the live board, so it must stay the same while the window is open. A
  // new title is also copied into BoardNames, because BoardTitle reads the name from there once
  // another board is live.
  const std::vector<InfoEntry> entries = {
      Text("Title", board.Name,
           [n] { TheWorld.BoardNames[static_cast<std::size_t>(n)] = TheWorld.Board.Name.View(); }),
      Byte("Shots", info.MaxShots, 0, 255),
      YesNo("Dark", info.IsDark),
      YesNo("Re-enter when zapped", info.ReenterWhenZapped),
      Figure("Time limit", info.TimeLimit, 0, 32767),
      Exit("north", info.Exits[0]),
      Exit("south", info.Exits[1]),
      Exit("west", info.Exits[2]),
      Exit("east", info.Exits[3]),
      Text("Message", info.Message),
  };
  return RunInfoWindow("Board " + std::to_string(n) + " info", entries, notice);
}

bool EditBoardList(std::string& notice) {
  std::vector<InfoEntry> entries = {
      {"Switch to a board",
       {},
       [](std::string& result) {
         const auto chosen = ChooseBoard("Switch to", false);
         // A damaged stored board comes up as the sound part of it.
         if (chosen && !SwitchBoard(static_cast<std::int16_t>(*chosen))) {
           result = "Board " + std::to_string(*chosen) + " repaired";
         }
         // Going to another board is not counted as a change to the world; a repair is told
         // through the notice alone.
         return false;
       },
       true},
      Action("Add a board after this one", AddBoardAfterCurrent),
      Action("Copy this board", CopyCurrentBoard),
      Action("Delete this board", DeleteCurrentBoard),
      {"Move this board",
       {},
       [](std::string& result) {
         // The lowest target is 1, so a board cannot be moved into place 0.
         const auto to = AskNumber("Move to", TheWorld.Info.CurrentBoard, 1, TheWorld.BoardCount, result);
         if (!to) return false;
         result = MoveCurrentBoard(*to);
         return true;
       },
       true},
      {"Start board", [] { return BoardTitle(Editor.StartBoard); },
       [](std::string&) { return SetStartBoardToCurrent(); }},
  };
  // BoardCount is the highest board number, not how many there are: with boards 0 to 4 it is 4,
  // and the title says 5.
  return RunInfoWindow(
      "Boards: " + std::to_string(TheWorld.BoardCount + 1) + " of " + std::to_string(kMaxBoards), entries,
      notice);
}

bool EditWorldInfo(std::string& notice) {
  WorldInfo& info = TheWorld.Info;
  std::vector<InfoEntry> entries = {
      Text("Name", info.Name),
      Figure("Health", info.Health, 0, 32767),
      Figure("Ammo", info.Ammo, 0, 32767),
      Figure("Gems", info.Gems, 0, 32767),
      Figure("Torches", info.Torches, 0, 32767),
      Figure("Score", info.Score, 0, 32767),
  };
  // The empty first name lines the table up with Info.Keys, where the keys are at 1 to 7.
  static constexpr const char* kKeyNames[] = {"",    "Blue",   "Green",  "Cyan",
                                              "Red", "Purple", "Yellow", "White"};
  for (int k = 1; k <= 7; ++k) {
    entries.push_back(
        Byte(std::string(kKeyNames[k]) + " keys", info.Keys[static_cast<std::size_t>(k)], 0, 255));
  }
  // This row only shows the flags and has no edit function; the two rows after it do the changing.
  // Empty slots are skipped, and "none" appears when no slot has a name.
  entries.push_back({"Flags",
                     [] {
                       std::string names;
                       for (int i = 1; i <= FlagSlotCount(); ++i) {
                         const std::string name = FlagSlotName(i);
                         if (!name.empty()) names += name + " ";
                       }
                       return names.empty() ? std::string("none") : names;
                     },
                     {}});
  entries.push_back({"Set a flag", {}, [](std::string&) {
                       const auto name = AskLine("Set flag:", "", FlagSlotWidth());
                       // Cancelling or entering nothing leaves the flags alone.
                       if (!name || name->empty()) return false;
                       SetFlag(*name);
                       return true;
                     }});
  entries.push_back({"Clear a flag", {}, [](std::string&) {
                       const auto name = AskLine("Clear flag:", "", FlagSlotWidth());
                       if (!name || name->empty()) return false;
                       ClearFlag(*name);
                       return true;
                     }});
  // Opens a second window from within this one, and its result becomes this row's result.
  entries.push_back({"Counters", CountersSet, EditWorldCounters});
  return RunInfoWindow("World info", entries, notice);
}

}  // namespace yrk
