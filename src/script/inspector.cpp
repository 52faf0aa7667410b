/*
 * Turns live board and stat data into lines of a text window and shows them. Each inspector makes
 * a local TextWindow, has its Build function clear and fill it from TheWorld and the names in
 * IniNames, then passes it to ShowListing, which takes the window from opening to freeing. The
 * Build functions never open the window, so the lines can be made without showing them. For an
 * object, the message decides whether the fields or the message itself precede the script.
 */
#include "script/inspector.h"

#include <string>

#include "world/model.h"
#include "world/world_params.h"

namespace yrk {
namespace {

constexpr std::size_t kMessageLen = 255;
constexpr char kGlyphLine = '\xFF';
constexpr char kArrow = '\x10';

std::string Num(int value) { return std::to_string(value); }

std::string HighlightedLine(std::string_view message) {
  // Braces make a string of these two characters; parentheses would take the first as a repeat
  // count.
  return std::string{kGlyphLine, ' '} + std::string(message);
}

const char* DarkText(const BoardInfo& info) { return info.IsDark > 0 ? "Dark, " : "Not Dark, "; }
const char* ZappyText(const BoardInfo& info) {
  return info.ReenterWhenZapped != 0 ? "Zappy" : "Not Zappy";
}

std::string TimeLine(const BoardInfo& info) {
  const std::int16_t remaining = TheWorld.Info.BoardTimeSec;
  // The value read is subtracted from the limit: 30 with a limit of 100 gives "70s remains of 100s
  // limit". A negative value gives the no-limit line even when a limit is set.
  if (info.TimeLimit > 0 && remaining >= 0) {
    return "Time: " + Num(info.TimeLimit - remaining) + "s remains of " + Num(info.TimeLimit) +
           "s limit";
  }
  return "Time: No time limit";
}

std::string ExitLine(char arrow, std::uint8_t exit) {
  std::string line = std::string("  ") + arrow;
  // Exit 0 means no exit, so board 0 is never named here.
  if (exit == 0) return line + "  None";
  // An exit past the board list names no board.
  const std::string name = exit < kMaxBoards ? TheWorld.BoardNames[exit].Str() : std::string();
  return line + "  " + name;
}

std::string CounterLine(const ParamName& name, int value) { return name.Str() + ": " + Num(value); }

void AppendFieldBlock(TextWindow& window, const Stat& stat) {
  TextWindowAppend(window, "$** Object Stats: **");
  TextWindowAppend(window, "Params: " + Num(stat.P1) + ", " + Num(stat.P2) + ", " + Num(stat.P3));
  TextWindowAppend(window, "Step: " + Num(stat.StepX) + ", " + Num(stat.StepY));
  TextWindowAppend(window, "Cycle: " + Num(stat.Cycle));
  const std::int16_t words[4] = {stat.ObjCounter1, stat.ObjCounter2, stat.ObjCounter3,
                                 stat.ObjCounter4};
  for (int i = 1; i <= 4; ++i) {
    TextWindowAppend(window,
                     CounterLine(IniNames.ObjectCounterNames[static_cast<std::size_t>(i)], words[i - 1]));
  }
  TextWindowAppend(window, CounterLine(IniNames.ObjectCounterNames[5], stat.Leader));
  TextWindowAppend(window, CounterLine(IniNames.ObjectCounterNames[6], stat.Follower));
  // These three are held as unsigned bytes but shown as signed: 255 prints as -1 and 200 as -56.
  const std::uint8_t bytes[3] = {stat.ObjCounter7, stat.ObjCounter8, stat.ObjCounter9};
  for (int i = 7; i <= 9; ++i) {
    TextWindowAppend(window, CounterLine(IniNames.ObjectCounterNames[static_cast<std::size_t>(i)],
                                         static_cast<std::int8_t>(bytes[i - 7])));
  }
  TextWindowAppend(window, "$** Object Data: **");
}

// Every carriage-return-ended line of the script; text after the last one
// is not shown.
void AppendScript(TextWindow& window, const Stat& stat, std::int16_t cursor,
                  std::string_view message) {
  if (stat.Script == nullptr || stat.ScriptLen <= 0) {
    TextWindowAppend(window, "There is no object data.");
    return;
  }
  // ScriptLen alone sets the end of the text; no terminator is looked for.
  const std::string_view script(stat.Script.get(), static_cast<std::size_t>(stat.ScriptLen));
  std::size_t start = 0;
  for (std::size_t end = script.find('\r'); end != std::string_view::npos;
       end = script.find('\r', start)) {
    const std::string_view line = script.substr(start, end - start);
    // The range includes the carriage return at end: in "AB\rCD\r" cursor 2 marks AB and cursor 3
    // marks CD. Ranges do not overlap, so at most one line is marked. Testing cursor > 0 first
    // keeps a negative cursor from turning into a huge size_t.
    const bool current = cursor > 0 && static_cast<std::size_t>(cursor) >= start &&
                         static_cast<std::size_t>(cursor) <= end;
    if (current) {
      TextWindowAppend(window, std::string{kGlyphLine, kArrow} + std::string(line));
      if (!message.empty()) TextWindowAppend(window, HighlightedLine(message));
    } else {
      TextWindowAppend(window, line);
    }
    start = end + 1;
  }
}

void ShowListing(TextWindow& window, std::string_view title) {
  window.Title = title;
  TextWindowOpen(window);
  // Nothing is read back from the selection; it holds the listing open until the user leaves, so
  // closing and freeing have to follow it.
  TextWindowSelect(window, kTextWindowNoLinks);
  TextWindowClose(window);
  TextWindowFree(window);
}

}  // namespace

void BuildBoardInspectorLines(TextWindow& window) {
  const Board& board = TheWorld.Board;
  const BoardInfo& info = board.Info;
  TextWindowClear(window);
  TextWindowAppend(window, "$** Board Stats: **");
  TextWindowAppend(window, std::string("Board is: ") + DarkText(info) + ZappyText(info));
  TextWindowAppend(window, "Re-enter at: " + Num(info.StartX) + ", " + Num(info.StartY));
  TextWindowAppend(window, "Max Shots: " + Num(info.MaxShots));
  TextWindowAppend(window, TimeLine(info));
  // StatCount is the highest stat index, so stat 0 is not included in this number.
  TextWindowAppend(window, "Stat Count: " + Num(board.StatCount));
  TextWindowAppend(window, "Player Color: " + Num(TheWorld.Info.PlayerColour));
  TextWindowAppend(window, std::string("Player Char: ") + static_cast<char>(TheWorld.Info.PlayerGlyph));
  for (int i = 1; i <= kLocalCounterCount; ++i) {
    TextWindowAppend(window, CounterLine(IniNames.LocalCounterNames[static_cast<std::size_t>(i)],
                                         info.LocalCounters[static_cast<std::size_t>(i)]));
  }
  TextWindowAppend(window, "$** Board connections: **");
  // Arrow i labels exit i, so this order has to match that of info.Exits.
  const char arrows[4] = {'\x1E', '\x1F', '\x11', '\x10'};
  for (std::size_t i = 0; i < 4; ++i) TextWindowAppend(window, ExitLine(arrows[i], info.Exits[i]));
}

void BuildObjectInspectorLines(TextWindow& window, int stat_index, std::int16_t cursor,
                               std::string_view message) {
  // Cut before any use, so both places that show the message have the same limit.
  message = message.substr(0, kMessageLen);
  TextWindowClear(window);
  // Added before the index check, so a message still shows when the stat does not exist.
  if (!message.empty()) TextWindowAppend(window, HighlightedLine(message));
  const Board& board = TheWorld.Board;
  if (stat_index < 0 || stat_index > board.StatCount) {
    TextWindowAppend(window, "There is no object data.");
    return;
  }
  const Stat& stat = board.Stats[static_cast<std::size_t>(stat_index)];
  if (message.empty()) AppendFieldBlock(window, stat);
  AppendScript(window, stat, cursor, message);
}

void BoardInspector() {
  TextWindow window;
  BuildBoardInspectorLines(window);
  ShowListing(window, "Inspecting Board");
}

void ObjectInspector(int stat_index, std::int16_t cursor, std::string_view message) {
  TextWindow window;
  BuildObjectInspectorLines(window, stat_index, cursor, message);
  ShowListing(window, "Inspecting Object");
}

}  // namespace yrk
