#pragma once
// The lexical layer of the object script language: characters, words, values
// and text lines read from a stat's script at a cursor, direction words turned
// into steps, and the one script fault report. Results are left in the shared
// reader state below, which every call overwrites.
#include <cstdint>
#include <string>
#include <string_view>

#include "world/model.h"
#include "world/pstring.h"

namespace yrk {

using ScriptWord = PString<20>;

// The marker of a missing or unreadable value; reading -128 also yields it.
constexpr std::int16_t NoValue = -128;

// What the script layer keeps between calls, owned by it: the reader's last
// results (overwritten by every read), the pointer cell scripts see, the
// result of the last function and the counters of board switches and
// command words.
struct ScriptRunState {
  std::uint8_t CurrentChar = 0;         // last character read; 0 at the end of the text
  ScriptWord CurrentWord;               // last word read, upper-cased
  std::int16_t CurrentValue = NoValue;  // last value read, or NoValue
  // Pointer position as seen by scripts (MOUSEX, MOUSEY); the player's tick
  // copies the pointer cell here every turn.
  std::int8_t ScriptMouseX = 0;
  std::int8_t ScriptMouseY = 0;
  std::int16_t FunctionResult = -1;  // set by #END, returned by RunFunction
  // Counts every board switch or world load made by a script command; a
  // caller compares it before and after running a script to learn whether
  // the live board was replaced meanwhile.
  std::uint32_t ScriptBoardSwitches = 0;
  std::uint64_t ScriptCommandWordsRun = 0;  // command words run by every script call (measurements)
  // Set by a tool that only reads scripts (the world checker): RUN reads the
  // function's name and gives 0; no file is loaded and nothing runs.
  bool FunctionsOff = false;

  void Reset() { *this = ScriptRunState{}; }
};
extern ScriptRunState ScriptRun;

// The ARRAY value of a stat (bits 0..6 of ScriptFlags); 0 for an index
// outside the stat table.
int ScriptArrayValue(int stat_index);

// Every operation below takes the stat whose script is read and a cursor into
// it, advanced by the call. A cursor outside the text reads as its end.
// Inline: every instruction and every skipped line reads characters.
inline void ScriptReadChar(int stat_index, std::int16_t& cursor) {
  const Stat* stat = stat_index >= 0 && stat_index < kMaxStats ? &TheWorld.Board.Stats[stat_index] : nullptr;
  if (stat != nullptr && stat->Script != nullptr && cursor >= 0 && cursor < stat->ScriptLen) {
    ScriptRun.CurrentChar = static_cast<std::uint8_t>(stat->Script[static_cast<std::size_t>(cursor)]);
    ++cursor;
  } else {
    ScriptRun.CurrentChar = 0;
  }
}
void ScriptReadWord(int stat_index, std::int16_t& cursor);
// The next word; the cursor and CurrentWord are left as they were.
std::string ScriptPeekWord(int stat_index, std::int16_t cursor);
void ScriptSkipLine(int stat_index, std::int16_t& cursor);
// The rest of the line (up to 255 characters); the carriage return is consumed.
std::string ScriptReadText(int stat_index, std::int16_t& cursor);
void ScriptReadValue(int stat_index, std::int16_t& cursor);

// Interprets CurrentWord as a direction, reading further words or values as
// it needs. False with (0, 0) when it names none.
bool ParseDirection(int stat_index, std::int16_t& cursor, std::int16_t& dx, std::int16_t& dy);
// ScriptReadWord, then ParseDirection.
bool ReadAndParseDirection(int stat_index, std::int16_t& cursor, std::int16_t& dx, std::int16_t& dy);
// Reads a word and parses it; faults "Bad direction " + word when that fails
// (the step is then (0, 0)). Returns whether a direction was read.
bool ReadDirection(int stat_index, std::int16_t& cursor, std::int16_t& dx, std::int16_t& dy);
// The step for the cell (target_x, target_y) given by the direction that
// follows; peeked is the next word, already peeked by the caller.
void ReadTargetStep(int stat_index, std::int16_t& cursor, std::int16_t& dx, std::int16_t& dy,
                    int target_x, int target_y, std::string_view peeked);

// Reports a script error (ERROR.MSG + message, ERROR.SND) and stops the
// stat's script (ScriptPos = -1). With an empty ERROR.MSG and the debug flag
// clear nothing happens at all.
void ScriptFault(int stat_index, std::int16_t cursor, std::string_view message);

}  // namespace yrk
