/*
 * Evaluates one script condition and gives true or false. The caller reads the condition's first
 * word into ScriptRun.CurrentWord and leaves the cursor just behind it; EvaluateCondition then
 * picks the test by that word, and the test reads its own arguments, moving the cursor past them.
 * Built-in words and counters are tried first, and a word that is neither is looked up as a flag.
 * Every read goes through the shared ScriptRun fields, so a value needed later is copied out
 * before the next read.
 */
#include "script/conditions.h"

#include <string>
#include <string_view>

#include "script/counters.h"
#include "script/flags.h"
#include "script/interpreter_functions.h"
#include "script/kinds.h"
#include "script/reader.h"
#include "script/script_hooks.h"
#include "world/board_vocabulary.h"
#include "world/model.h"
#include "world/random.h"

namespace yrk {
namespace {

// NOT NOT ... nests one evaluation per word; a faithful copy has no limit.
constexpr int kMaxConditionNesting = 64;
// Depth of the evaluations now running, shared by all stats. It must be back at its old value when
// an evaluation ends, or later conditions would reach the limit too early.
int condition_nesting = 0;

// An index outside the table gets an unchanging default record, so the tests can hold a reference
// without checking it.
const Stat& OwnStat(int stat_index) {
  static const Stat kNoStat{};
  if (stat_index < 0 || stat_index >= kMaxStats) return kNoStat;
  return TheWorld.Board.Stats[stat_index];
}

const Stat& Player() { return TheWorld.Board.Stats[0]; }

// The tile a direction points at: what the object covers for (0, 0).
bool TileInDirection(const Stat& own, int dx, int dy, Tile& tile) {
  // The object itself stands on its own cell, so the tile of interest there is the one it covers.
  if (dx == 0 && dy == 0) {
    tile = own.UnderTile;
    return true;
  }
  const int x = own.X + dx;
  const int y = own.Y + dy;
  // Off the grid the tile is left unset; both callers then make the condition false.
  if (!OnGrid(x, y)) return false;
  tile = TileAt(TheWorld.Board, x, y);
  return true;
}

// The faults of COLOR, AT, DETECT and ANY leave the condition false; a
// faithful copy leaves the result undefined.
bool ColorCondition(int stat_index, std::int16_t& cursor) {
  const Stat& own = OwnStat(stat_index);
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  ReadDirection(stat_index, cursor, dx, dy);
  ScriptReadValue(stat_index, cursor);
  const int fg = ScriptRun.CurrentValue;
  // The background is optional. When no value follows, the cursor goes back here so that the word
  // after the colour is still there for the next reader.
  const std::int16_t before = cursor;
  ScriptReadValue(stat_index, cursor);
  int bg = ScriptRun.CurrentValue;
  // Only a written 0 asks for a black background; a missing one also ends as bg 0, but without the
  // flag.
  bool back_black = bg == 0;
  if (bg == NoValue) {
    cursor = before;
    bg = 0;
    back_black = false;
  }
  // Background 1 with foreground 14 gives 16 * 1 + 14 = 30. A missing background must be 0 by now,
  // since NoValue would make the sum negative and fault.
  const int attribute = 16 * bg + fg;
  if (attribute < 0 || attribute > 255) {
    ScriptFault(stat_index, cursor, "Unknown color");
    return false;
  }
  TileKind kind;
  kind.Element = kAnyElement;
  kind.Colour = static_cast<std::uint8_t>(attribute);
  kind.ForeIsBlack = fg == 0;
  kind.BackIsBlack = back_black;
  Tile tile;
  return TileInDirection(own, dx, dy, tile) && TileMatchesKind(tile, kind);
}

bool IsCounter(int stat_index, std::string_view name) {
  return IsReadOnlyCounter(name) || static_cast<bool>(FindByteCounter(stat_index, name)) ||
         FindWordCounter(stat_index, name) != nullptr;
}

// Call only for a name IsCounter accepts: the last branch reads the byte counter without testing
// that it was found.
bool CounterCondition(int stat_index, std::int16_t& cursor, std::string_view name) {
  int value = 0;
  if (IsReadOnlyCounter(name)) {
    value = ReadOnlyCounterValue(stat_index, name);
  } else if (const std::int16_t* word = FindWordCounter(stat_index, name)) {
    value = *word;
  } else {
    value = FindByteCounter(stat_index, name).Read();
  }
  const std::int16_t before = cursor;
  ScriptReadWord(stat_index, cursor);
  const std::string op = ScriptRun.CurrentWord.Str();
  if (op != "ABOVE" && op != "BELOW" && op != "IS") {
    // Without an operator the word belongs to what follows the condition, so it is unread and the
    // counter just has to be positive.
    cursor = before;
    return value > 0;
  }
  ScriptReadValue(stat_index, cursor);
  const int reference = ScriptRun.CurrentValue;  // NoValue (-128) when missing, and compared as such
  if (reference == NoValue) ScriptFault(stat_index, cursor, "Could not read " + op + " value");
  if (op == "ABOVE") return value > reference;
  if (op == "BELOW") return value < reference;
  return value == reference;
}

bool WithinCondition(int stat_index, std::int16_t& cursor) {
  const Stat& own = OwnStat(stat_index);
  ScriptReadValue(stat_index, cursor);
  const int n = ScriptRun.CurrentValue;
  // For n = 5 the limit is 25: five columns away passes (25), three rows passes (15.75), four rows
  // fails (28). From n = 182 the square, 33124, wraps to -32412, which no distance can meet.
  const auto limit = static_cast<std::int16_t>(n * n);  // a signed 16-bit product
  const double ddx = Player().X - own.X;
  const double ddy = Player().Y - own.Y;
  return ddx * ddx + 1.75 * ddy * ddy <= limit;
}

bool DetectCondition(int stat_index, std::int16_t& cursor) {
  const Stat& own = OwnStat(stat_index);
  Tile tile;
  bool have_tile = false;
  // Peeking leaves the cursor alone, so a word other than PLAYER is still there for ReadDirection.
  if (ScriptPeekWord(stat_index, cursor) == "PLAYER") {
    ScriptReadWord(stat_index, cursor);
    tile = Player().UnderTile;
    have_tile = true;
  } else {
    std::int16_t dx = 0;
    std::int16_t dy = 0;
    ReadDirection(stat_index, cursor, dx, dy);
    have_tile = TileInDirection(own, dx, dy, tile);
  }
  TileKind kind;
  // The kind is read even when there is no tile, to bring the cursor past it.
  if (!ReadTileKind(stat_index, cursor, kind)) {
    ScriptFault(stat_index, cursor, "Bad object kind");
    return false;
  }
  return have_tile && TileMatchesKind(tile, kind);
}

bool AnyCondition(int stat_index, std::int16_t& cursor) {
  TileKind kind;
  if (!ReadTileKind(stat_index, cursor, kind)) {
    ScriptFault(stat_index, cursor, "Bad object kind");
    return false;
  }
  // The same starting point as in #CHANGE; one match is enough, so the search is not repeated.
  int x = 0;
  int y = 1;
  return FindNextTile(x, y, kind);
}

// No condition at all: an empty word, or THEN with nothing after it. A
// faithful copy looked the empty word up as a flag name, which finds an
// empty flag slot, so a bare #IF held while any slot was free. It is the
// "Bad condition" fault instead, and the condition is false.
bool ConditionMissing(int stat_index, std::int16_t& cursor, const std::string& word) {
  if (!word.empty() && !(word == "THEN" && ScriptPeekWord(stat_index, cursor).empty())) return false;
  ScriptFault(stat_index, cursor, "Bad condition");
  return true;
}

bool Evaluate(int stat_index, std::int16_t& cursor) {
  const Stat& own = OwnStat(stat_index);
  const Stat& player = Player();
  // A copy, because the tests below overwrite CurrentWord with their own reads.
  const std::string word = ScriptRun.CurrentWord.Str();
  if (ConditionMissing(stat_index, cursor, word)) return false;
  if (word == "NOT") {
    // EvaluateCondition expects its word already read, so NOT reads the next one first.
    ScriptReadWord(stat_index, cursor);
    // NOT of a missing condition is not made true by the negation.
    if (ConditionMissing(stat_index, cursor, ScriptRun.CurrentWord.Str())) return false;
    return !EvaluateCondition(stat_index, cursor);
  }
  if (word == "ALLIGNED") return own.X == player.X || own.Y == player.Y;
  if (word == "CONTACT") {
    const int ddx = own.X - player.X;
    const int ddy = own.Y - player.Y;
    // True only for the four direct neighbours: a diagonal gives 2, the same cell 0.
    return ddx * ddx + ddy * ddy == 1;
  }
  if (word == "BLOCKED") {
    std::int16_t dx = 0;
    std::int16_t dy = 0;
    ReadDirection(stat_index, cursor, dx, dy);
    return !CellWalkable(own.X + dx, own.Y + dy);
  }
  if (word == "COLOR") return ColorCondition(stat_index, cursor);
  if (word == "RND") return Random(2) == 0;
  if (word == "AT") {
    ScriptReadValue(stat_index, cursor);
    const int x = ScriptRun.CurrentValue;
    ScriptReadValue(stat_index, cursor);
    const int y = ScriptRun.CurrentValue;
    if (x == NoValue || y == NoValue) {
      ScriptFault(stat_index, cursor, "Bad condition");
      return false;
    }
    return own.X == x && own.Y == y;
  }
  // Counters come before the words below, so a counter of the same name would win over RUN,
  // WITHIN, DETECT or ANY.
  if (IsCounter(stat_index, word)) return CounterCondition(stat_index, cursor, word);
  if (word == "RUN") return RunFunction(stat_index, cursor) > 0;
  if (word == "WITHIN") return WithinCondition(stat_index, cursor);
  if (word == "DETECT") return DetectCondition(stat_index, cursor);
  if (word == "ANY") return AnyCondition(stat_index, cursor);
  // Any other word is a flag test; an unknown name is simply false, without a fault.
  return FindFlag(word) != -1;
}

// The words Evaluate tests before it falls back to a flag.
constexpr std::string_view kConditionWords[] = {"NOT", "ALLIGNED", "CONTACT", "BLOCKED", "COLOR", "RND",
                                                "AT",  "RUN",      "WITHIN",  "DETECT",  "ANY"};

}  // namespace

// Exact match against the list above, which has to follow the words in Evaluate. Counter and flag
// names give false here, though they work as conditions.
bool IsConditionWord(std::string_view word) {
  for (std::string_view w : kConditionWords) {
    if (w == word) return true;
  }
  return false;
}

bool EvaluateCondition(int stat_index, std::int16_t& cursor) {
  // The 65th nested evaluation gives false without reading anything, and each enclosing NOT still
  // inverts that result on the way out.
  if (condition_nesting >= kMaxConditionNesting) return false;
  ++condition_nesting;
  const bool result = Evaluate(stat_index, cursor);
  --condition_nesting;
  return result;
}

}  // namespace yrk
