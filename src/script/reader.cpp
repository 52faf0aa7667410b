#include "script/reader.h"

#include <array>
#include <bit>
#include <charconv>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/step.h"
#include "script/counters.h"
#include "script/inspector.h"
#include "script/script_hooks.h"
#include "sound/sound.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/random.h"
#include "world/session.h"

namespace yrk {

ScriptRunState ScriptRun;

namespace {

// Nested direction words (CW CW ... N) recurse once per word. A faithful
// copy recurses without limit, so a long enough chain could exhaust the stack; past
// this depth a direction reads as not given.
constexpr int kMaxDirectionNesting = 64;
int direction_nesting = 0;

Stat* StatOrNull(int stat_index) {
  if (stat_index < 0 || stat_index >= kMaxStats) return nullptr;
  return &TheWorld.Board.Stats[stat_index];
}

constexpr std::uint8_t UpperCase(std::uint8_t c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

constexpr bool IsLetter(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
constexpr bool IsWordChar(std::uint8_t c) {
  return IsLetter(c) || IsDigit(c) || c == '_' || c == ':' || c == '-' || c == '^';
}
constexpr std::array<bool, 256> kWordChars = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = IsWordChar(static_cast<std::uint8_t>(c));
  return table;
}();
constexpr bool IsValueChar(std::uint8_t c) { return IsLetter(c) || IsDigit(c) || c == '-' || c == '^'; }
constexpr std::array<bool, 256> kValueChars = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = IsValueChar(static_cast<std::uint8_t>(c));
  return table;
}();
// UpperCase as a table: the word and value loops upper-case every character.
constexpr std::array<std::uint8_t, 256> kUpperCase = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = UpperCase(static_cast<std::uint8_t>(c));
  return table;
}();

// The character at at, upper-cased and advancing at; 0 outside the text
// (also for a negative at), leaving at. limit is the text's length, 0 for
// no text: one unsigned compare bounds both ends.
inline std::uint8_t NextUpper(const char* script, unsigned limit, int& at) {
  return static_cast<unsigned>(at) < limit ? kUpperCase[static_cast<std::uint8_t>(script[at++])] : 0;
}

// The limit NextUpper reads the stat's text by.
unsigned TextLimit(const Stat* stat) {
  if (stat == nullptr || stat->Script == nullptr || stat->ScriptLen <= 0) return 0;
  return static_cast<unsigned>(stat->ScriptLen);
}

// A word or value token being read: up to the capacity of 20 characters,
// the rest dropped, written where the caller keeps it (no allocation).
struct WordBuffer {
  char* chars;  // kCapacity characters
  std::size_t size = 0;

  explicit WordBuffer(char* into) : chars(into) {}
  void Append(char c) {
    if (size < ScriptWord::kCapacity) chars[size++] = c;
  }
  void AppendNumber(int value) {
    char digits[16];
    const auto [end, err] = std::to_chars(digits, digits + sizeof digits, value);
    for (const char* c = digits; c < end; ++c) Append(*c);
  }
  std::string_view View() const { return {chars, size}; }
};

// ScriptReadChar for a stat already looked up: words are read a character
// at a time on every command.
inline void ReadCharOf(const Stat* stat, std::int16_t& cursor) {
  if (stat != nullptr && stat->Script != nullptr && cursor >= 0 && cursor < stat->ScriptLen) {
    ScriptRun.CurrentChar = static_cast<std::uint8_t>(stat->Script[cursor]);
    ++cursor;
  } else {
    ScriptRun.CurrentChar = 0;
  }
}

void PushBack(std::int16_t& cursor) {
  if (cursor > 0) --cursor;
}

// Decimal with an optional leading "-"; anything else, or a number beyond
// 32 bits, is 0. The result is the low 16 bits read as signed.
std::int16_t NumericToken(std::string_view token) {
  // Up to nine digits, most values (a count, a coordinate), fit 32 bits:
  // summed in place of the library's parse.
  if (token.size() <= 9) {
    std::uint32_t sum = 0;
    std::size_t i = 0;
    for (; i < token.size() && IsDigit(static_cast<std::uint8_t>(token[i])); ++i) {
      sum = sum * 10 + static_cast<std::uint32_t>(token[i] - '0');
    }
    if (i == token.size()) return static_cast<std::int16_t>(static_cast<std::uint16_t>(sum & 0xFFFFu));
  }
  std::int32_t n = 0;
  const char* first = token.data();
  const char* last = first + token.size();
  auto [end, err] = std::from_chars(first, last, n);
  if (err != std::errc() || end != last) n = 0;
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>(static_cast<std::uint32_t>(n) & 0xFFFFu));
}

int ArrayPart(int stat_index) { return ScriptArrayValue(stat_index); }

}  // namespace

int ScriptArrayValue(int stat_index) {
  const Stat* stat = StatOrNull(stat_index);
  return stat == nullptr ? 0 : (stat->ScriptFlags & 0x7F);
}


namespace {

#if defined(__SSE2__)
// A word of up to 15 characters that starts at at with 16 bytes of the text
// left, read sixteen bytes at once: upper-cased and classified in one vector,
// its length the first byte that is no word character. False (nothing
// written) for a longer word, or one holding "^" (the ARRAY value is spliced
// in): the character loop reads those.
bool ReadShortWord(const char* script, int at, ScriptWord& out, std::int16_t& cursor) {
  const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(script + at));
  // Signed byte compares: bytes from 80h read as negative and fall in no range.
  const auto in_range = [](__m128i v, char lo, char hi) {
    return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(lo - 1))),
                         _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(hi + 1))));
  };
  const __m128i lower = in_range(raw, 'a', 'z');
  const __m128i upper = _mm_sub_epi8(raw, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
  // The digits and ":" are one range.
  const __m128i word = _mm_or_si128(
      _mm_or_si128(in_range(upper, 'A', 'Z'), in_range(upper, '0', ':')),
      _mm_or_si128(_mm_cmpeq_epi8(upper, _mm_set1_epi8('_')),
                   _mm_cmpeq_epi8(upper, _mm_set1_epi8('-'))));
  const unsigned word_bits = static_cast<unsigned>(_mm_movemask_epi8(word));
  const unsigned ends = ~word_bits & 0xFFFFu;
  if (ends == 0) return false;
  const int size = std::countr_zero(ends);
  // A "^" up to the end would have continued the word.
  const unsigned caret = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(raw, _mm_set1_epi8('^'))));
  if ((caret & ((2u << size) - 1)) != 0) return false;
  // The characters up to the word's end; the caller blanked all 20.
  const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i keep = _mm_cmplt_epi8(index, _mm_set1_epi8(static_cast<char>(size)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out.Chars.data()), _mm_and_si128(upper, keep));
  out.Len = static_cast<std::uint8_t>(size);
  ScriptRun.CurrentChar = kUpperCase[static_cast<std::uint8_t>(script[at + size])];
  cursor = static_cast<std::int16_t>(at + size);
  return true;
}
#endif

// The upper-cased word characters, 0 for every byte that ends a word: "^"
// ends the plain loop below too, which the general one then takes up.
constexpr std::array<std::uint8_t, 256> kPlainWordChars = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const std::uint8_t upper = UpperCase(static_cast<std::uint8_t>(c));
    table[c] = IsWordChar(upper) && upper != '^' ? upper : 0;
  }
  return table;
}();

// The word of stat's text as the language reads it, from a cursor that
// stands on its first character: "^" splices the ARRAY value in.
void ReadWordSpliced(int stat_index, const char* script, unsigned length, int at, std::int16_t& cursor) {
  ScriptWord& out = ScriptRun.CurrentWord;
  out.Chars.fill('\0');
  WordBuffer word(out.Chars.data());
  std::uint8_t c = NextUpper(script, length, at);
  while (kWordChars[c]) {
    if (c == '^') {
      word.AppendNumber(ArrayPart(stat_index));
    } else {
      word.Append(static_cast<char>(c));
    }
    c = NextUpper(script, length, at);
  }
  cursor = static_cast<std::int16_t>(at);
  ScriptRun.CurrentChar = c;
  out.Len = static_cast<std::uint8_t>(word.size);
  PushBack(cursor);
}

}  // namespace

void ScriptReadWord(int stat_index, std::int16_t& cursor) {
  const Stat* stat = StatOrNull(stat_index);
  // Words are read on every command, and most are a few letters: one table
  // look-up a character gives both the upper-cased letter and whether the
  // word goes on, straight into the current word (blanked first, as an
  // assignment would).
  const char* script = stat != nullptr ? stat->Script.get() : nullptr;
  const unsigned length = TextLimit(stat);
  int at = cursor;
  while (static_cast<unsigned>(at) < length && script[at] == ' ') ++at;
  const int start = at;
  ScriptWord& out = ScriptRun.CurrentWord;
#if defined(__SSE2__)
  // Sixteen bytes from the word's first character, when the text holds them.
  if (static_cast<unsigned>(at) + 16 <= length) {
    out.Chars.fill('\0');
    if (ReadShortWord(script, at, out, cursor)) return;
  }
#endif
  out.Chars.fill('\0');
  unsigned size = 0;
  std::uint8_t next = 0;
  while (static_cast<unsigned>(at) < length) {
    const std::uint8_t raw = static_cast<std::uint8_t>(script[at]);
    const std::uint8_t upper = kPlainWordChars[raw];
    if (upper == 0) {
      if (raw == '^') {
        ReadWordSpliced(stat_index, script, length, start, cursor);
        return;
      }
      next = kUpperCase[raw];
      break;
    }
    if (size < ScriptWord::kCapacity) out.Chars[size++] = static_cast<char>(upper);
    ++at;
  }
  out.Len = static_cast<std::uint8_t>(size);
  ScriptRun.CurrentChar = next;
  // The character that ended the word is read again by the next operation;
  // the end of the text leaves the cursor on the word's last character.
  cursor = static_cast<std::int16_t>(at);
  if (static_cast<unsigned>(at) >= length) PushBack(cursor);
}

std::string ScriptPeekWord(int stat_index, std::int16_t cursor) {
  const ScriptWord saved = ScriptRun.CurrentWord;
  ScriptReadWord(stat_index, cursor);
  std::string result = ScriptRun.CurrentWord.Str();
  ScriptRun.CurrentWord = saved;
  return result;
}

void ScriptSkipLine(int stat_index, std::int16_t& cursor) {
  const Stat* stat = StatOrNull(stat_index);
  do {
    ReadCharOf(stat, cursor);
  } while (ScriptRun.CurrentChar != 0 && ScriptRun.CurrentChar != '\r');
}

std::string ScriptReadText(int stat_index, std::int16_t& cursor) {
  std::string text;
  const int array_value = ArrayPart(stat_index);
  for (;;) {
    ScriptReadChar(stat_index, cursor);
    if (ScriptRun.CurrentChar == 0 || ScriptRun.CurrentChar == '\r') break;
    if (ScriptRun.CurrentChar == '^' && array_value != 0) {
      text += std::to_string(array_value);
    } else {
      text.push_back(static_cast<char>(ScriptRun.CurrentChar));
    }
    if (text.size() > 255) text.resize(255);
  }
  return text;
}

namespace {

// A value of one digit at at (after the spaces), ended by a byte that is no
// value character or by the text's end: most counts and numbers a command
// reads ("#GIVE SCORE 1", "#CYCLE 3"). False for any other token, which the
// full read then takes.
bool ReadOneDigit(const char* script, unsigned length, int at, std::int16_t& cursor) {
  const unsigned digit = static_cast<unsigned>(static_cast<std::uint8_t>(script[at])) - '0';
  if (digit > 9) return false;
  const unsigned next = static_cast<unsigned>(at) + 1;
  if (next < length) {
    const std::uint8_t after = kUpperCase[static_cast<std::uint8_t>(script[next])];
    if (kValueChars[after]) return false;
    ScriptRun.CurrentChar = after;
    cursor = static_cast<std::int16_t>(next);
  } else {
    // The text's end: the cursor steps back onto the digit.
    ScriptRun.CurrentChar = 0;
    cursor = static_cast<std::int16_t>(at);
  }
  ScriptRun.CurrentValue = static_cast<std::int16_t>(digit);
  return true;
}

}  // namespace

void ScriptReadValue(int stat_index, std::int16_t& cursor) {
  {
    const Stat* stat = StatOrNull(stat_index);
    const char* script = stat != nullptr ? stat->Script.get() : nullptr;
    const unsigned length = TextLimit(stat);
    int at = cursor;
    while (static_cast<unsigned>(at) < length && script[at] == ' ') ++at;
    if (static_cast<unsigned>(at) < length && ReadOneDigit(script, length, at, cursor)) return;
  }
  char token_chars[ScriptWord::kCapacity];
  WordBuffer token(token_chars);
  bool has_letter = false;
  const Stat* stat = StatOrNull(stat_index);
  // Values are read on most commands: the loop keeps the script, the cursor
  // and the character in locals, as ScriptReadWord does.
  const char* script = stat != nullptr ? stat->Script.get() : nullptr;
  const unsigned length = TextLimit(stat);
  int at = cursor;
  std::uint8_t c = 0;
  do {
    c = NextUpper(script, length, at);
  } while (c == ' ');
  while (kValueChars[c]) {
    if (c == '^') {
      token.AppendNumber(ArrayPart(stat_index));
    } else {
      // A letter cut off past 20 characters does not make the token a name.
      if (token.size < ScriptWord::kCapacity && IsLetter(c)) has_letter = true;
      token.Append(static_cast<char>(c));
    }
    c = NextUpper(script, length, at);
  }
  cursor = static_cast<std::int16_t>(at);
  ScriptRun.CurrentChar = c;
  PushBack(cursor);
  if (token.size == 0) {
    ScriptRun.CurrentValue = NoValue;
  } else if (!has_letter) {
    ScriptRun.CurrentValue = NumericToken(token.View());
  } else {
    ScriptRun.CurrentValue = ValueOfName(stat_index, cursor, token.View());
  }
}

namespace {

const Stat& OwnStat(int stat_index) {
  static const Stat kNoStat{};
  const Stat* stat = StatOrNull(stat_index);
  return stat == nullptr ? kNoStat : *stat;
}

std::int16_t Narrow(int v) { return static_cast<std::int16_t>(v); }

// Reads two values; false when either is missing.
bool ReadTwoValues(int stat_index, std::int16_t& cursor, int& a, int& b) {
  ScriptReadValue(stat_index, cursor);
  a = ScriptRun.CurrentValue;
  ScriptReadValue(stat_index, cursor);
  b = ScriptRun.CurrentValue;
  return a != NoValue && b != NoValue;
}

// The next word parsed as a direction (for the compound words).
bool NestedDirection(int stat_index, std::int16_t& cursor, std::int16_t& dx, std::int16_t& dy) {
  ScriptReadWord(stat_index, cursor);
  return ParseDirection(stat_index, cursor, dx, dy);
}

struct UnitWord {
  std::string_view short_name;
  std::string_view long_name;
  std::int16_t dx;
  std::int16_t dy;
};
constexpr UnitWord kUnitWords[] = {
    {"N", "NORTH", 0, -1}, {"S", "SOUTH", 0, 1}, {"E", "EAST", 1, 0},
    {"W", "WEST", -1, 0},  {"I", "IDLE", 0, 0},
};

bool ParseDirectionWord(int stat_index, std::int16_t& cursor, std::int16_t& dx, std::int16_t& dy) {
  const Stat& own = OwnStat(stat_index);
  const int x = own.X;
  const int y = own.Y;
  // A copy, not a view: the compound words read further words into
  // CurrentWord before this one is looked at again.
  const ScriptWord own_word = ScriptRun.CurrentWord;
  const std::string_view word = own_word.View();
  for (const UnitWord& unit : kUnitWords) {
    // The one-letter words, the most used, by their letter.
    const bool same = word.size() == 1 ? word[0] == unit.short_name[0]
                                       : word.size() == unit.long_name.size() && word == unit.long_name;
    if (same) {
      dx = unit.dx;
      dy = unit.dy;
      return true;
    }
  }
  if (word == "PLAYER") {
    const Stat& player = TheWorld.Board.Stats[0];
    dx = Narrow(player.X - x);
    dy = Narrow(player.Y - y);
    return true;
  }
  if (word == "BY" || word == "AT" || word == "TOWARD") {
    int a = 0;
    int b = 0;
    if (!ReadTwoValues(stat_index, cursor, a, b)) return false;
    if (word == "BY") {
      dx = Narrow(a);
      dy = Narrow(b);
    } else if (word == "AT") {
      dx = Narrow(a - x);
      dy = Narrow(b - y);
    } else {
      dx = Narrow(a);
      dy = Narrow(b);
      StepToward(x, y, dx, dy);
    }
    return true;
  }
  if (word == "SEEK") {
    SeekStep(x, y, dx, dy);
    return true;
  }
  if (word == "FLOW") {
    dx = own.StepX;
    dy = own.StepY;
    return true;
  }
  if (word == "RND") {
    RandomStep(dx, dy);
    return true;
  }
  if (word == "RNDNS") {
    dy = Random(2) == 0 ? -1 : 1;
    return true;
  }
  if (word == "RNDNE") {
    if (Random(2) == 0) {
      dy = -1;
    } else {
      dx = 1;
    }
    return true;
  }
  if (word == "CW" || word == "CCW" || word == "RNDP" || word == "OPP" || word == "FIND") {
    std::int16_t ndx = 0;
    std::int16_t ndy = 0;
    const bool ok = NestedDirection(stat_index, cursor, ndx, ndy);
    bool clockwise = word == "CW";
    if (word == "RNDP") clockwise = Random(2) == 0;
    if (word == "OPP") {
      dx = Narrow(-ndx);
      dy = Narrow(-ndy);
    } else if (word == "FIND") {
      dx = Narrow(x + ndx);
      dy = Narrow(y + ndy);
      PathStep(x, y, dx, dy);
    } else if (clockwise) {
      dx = Narrow(-ndy);
      dy = ndx;
    } else {
      dx = ndy;
      dy = Narrow(-ndx);
    }
    return ok;
  }
  if (word == "TO") {
    std::int16_t dx1 = 0;
    std::int16_t dy1 = 0;
    std::int16_t dx2 = 0;
    std::int16_t dy2 = 0;
    NestedDirection(stat_index, cursor, dx1, dy1);
    const bool ok = NestedDirection(stat_index, cursor, dx2, dy2);
    dx = Narrow(dx1 + dx2);
    dy = Narrow(dy1 + dy2);
    return ok;
  }
  return false;
}

}  // namespace

bool ParseDirection(int stat_index, std::int16_t& cursor, std::int16_t& dx, std::int16_t& dy) {
  dx = 0;
  dy = 0;
  if (direction_nesting >= kMaxDirectionNesting) return false;
  // The one-letter words, most of the steps objects take, without the
  // whole word list.
  const ScriptWord& current = ScriptRun.CurrentWord;
  if (current.Len == 1) {
    for (const UnitWord& unit : kUnitWords) {
      if (current.Chars[0] != unit.short_name[0]) continue;
      dx = unit.dx;
      dy = unit.dy;
      return true;
    }
  }
  ++direction_nesting;
  const bool ok = ParseDirectionWord(stat_index, cursor, dx, dy);
  --direction_nesting;
  if (!ok) {
    dx = 0;
    dy = 0;
  }
  return ok;
}

namespace {

// The one-letter directions by their byte, in either case.
struct UnitStep {
  bool named = false;
  std::int8_t dx = 0;
  std::int8_t dy = 0;
};
constexpr std::array<UnitStep, 256> kUnitSteps = [] {
  std::array<UnitStep, 256> table{};
  for (const UnitWord& unit : kUnitWords) {
    const auto letter = static_cast<std::uint8_t>(unit.short_name[0]);
    const UnitStep step{true, static_cast<std::int8_t>(unit.dx), static_cast<std::int8_t>(unit.dy)};
    table[letter] = step;
    table[letter + ('a' - 'A')] = step;
  }
  return table;
}();

// The step of a one-letter direction (N, S, E, W, I in either case) that
// stands at at, its word ended by the byte after it (or the text's end);
// false for any other word, which the full read then takes.
bool UnitDirectionAt(const char* script, unsigned length, unsigned at, std::int16_t& dx, std::int16_t& dy) {
  if (at >= length) return false;
  const UnitStep step = kUnitSteps[static_cast<std::uint8_t>(script[at])];
  if (!step.named) return false;
  if (at + 1 < length && kWordChars[kUpperCase[static_cast<std::uint8_t>(script[at + 1])]]) return false;
  dx = step.dx;
  dy = step.dy;
  return true;
}

}  // namespace

bool ReadAndParseDirection(int stat_index, std::int16_t& cursor, std::int16_t& dx, std::int16_t& dy) {
  // Most steps are one letter ("/e"): read here as ScriptReadWord and
  // ParseDirection would, without the whole word and direction lists.
  const Stat* stat = StatOrNull(stat_index);
  const char* script = stat != nullptr ? stat->Script.get() : nullptr;
  const unsigned length = TextLimit(stat);
  int at = cursor;
  while (static_cast<unsigned>(at) < length && script[at] == ' ') ++at;
  if (direction_nesting < kMaxDirectionNesting && static_cast<unsigned>(at) < length &&
      UnitDirectionAt(script, length, static_cast<unsigned>(at), dx, dy)) {
    ScriptWord& word = ScriptRun.CurrentWord;
    word.Chars.fill('\0');
    word.Chars[0] = static_cast<char>(kUpperCase[static_cast<std::uint8_t>(script[at])]);
    word.Len = 1;
    // The byte after the letter is read again next; the text's end leaves
    // the cursor on the letter.
    const unsigned next = static_cast<unsigned>(at) + 1;
    ScriptRun.CurrentChar = next < length ? kUpperCase[static_cast<std::uint8_t>(script[next])] : 0;
    cursor = static_cast<std::int16_t>(next < length ? next : static_cast<unsigned>(at));
    return true;
  }
  ScriptReadWord(stat_index, cursor);
  return ParseDirection(stat_index, cursor, dx, dy);
}

bool ReadDirection(int stat_index, std::int16_t& cursor, std::int16_t& dx, std::int16_t& dy) {
  if (ReadAndParseDirection(stat_index, cursor, dx, dy)) return true;
  ScriptFault(stat_index, cursor, "Bad direction " + ScriptRun.CurrentWord.Str());
  dx = 0;
  dy = 0;
  return false;
}

void ReadTargetStep(int stat_index, std::int16_t& cursor, std::int16_t& dx, std::int16_t& dy,
                    int target_x, int target_y, std::string_view peeked) {
  const Stat& own = OwnStat(stat_index);
  const int x = own.X;
  const int y = own.Y;
  if (peeked == "FIND") {
    ScriptReadWord(stat_index, cursor);
    std::int16_t ndx = 0;
    std::int16_t ndy = 0;
    ReadDirection(stat_index, cursor, ndx, ndy);
    dx = Narrow(x + ndx);
    dy = Narrow(y + ndy);
    PathStep(target_x, target_y, dx, dy);
    return;
  }
  if (peeked == "TOWARD") {
    ScriptReadWord(stat_index, cursor);
    int a = 0;
    int b = 0;
    if (!ReadTwoValues(stat_index, cursor, a, b)) {
      dx = 0;
      dy = 0;
      ScriptFault(stat_index, cursor, "Bad direction TOWARD");
      return;
    }
    dx = Narrow(a);
    dy = Narrow(b);
    StepToward(target_x, target_y, dx, dy);
    return;
  }
  // A failed AT x y gives (0, 0) like every failed direction; a faithful
  // copy still subtracts the target's offset, a step toward no cell in particular.
  if (ReadDirection(stat_index, cursor, dx, dy) && peeked == "AT") {
    dx = Narrow(dx - (target_x - x));
    dy = Narrow(dy - (target_y - y));
  }
}

void ScriptFault(int stat_index, std::int16_t cursor, std::string_view message) {
  const std::string prefix(GameText(GameTextId::ErrorMsg));
  Stat* stat = StatOrNull(stat_index);
  if (Session.DebugFlagCache) {
    SoundPlayPattern(5, NotationToPattern(GameText(GameTextId::ErrorSnd)));
    ObjectInspector(stat_index, cursor, prefix + std::string(message));
  } else {
    // An empty prefix makes every fault silent and harmless: the script goes on.
    if (prefix.empty()) return;
    ScriptHooks.flash_message(200, prefix + std::string(message));
    SoundPlayPattern(5, NotationToPattern(GameText(GameTextId::ErrorSnd)));
  }
  if (stat != nullptr) stat->ScriptPos = -1;
}

}  // namespace yrk
