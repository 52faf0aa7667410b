// The interpreter's own commands: flow, messages, locks, self-changes, sound
// and functions. The counter commands live in counters.cpp, the board
// commands behind RunBoardCommand.
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "board/draw.h"
#include "board/primitives.h"
#include "board/pushing.h"
#include "script/conditions.h"
#include "script/counters.h"
#include "script/interpreter.h"
#include "script/interpreter_functions.h"
#include "script/interpreter_internal.h"
#include "script/interpreter_labels.h"
#include "script/kinds.h"
#include "script/reader.h"
#include "script/script_hooks.h"
#include "sound/sound.h"
#include "world/board_vocabulary.h"
#include "world/model.h"

namespace yrk::interp {
namespace {

constexpr std::uint8_t kConditionFailedBit = 0x80;

void SkipSpaces(InterpreterState& st) {
  do {
    ScriptReadChar(st.stat_index, Cursor(st));
  } while (ScriptRun.CurrentChar == ' ');
}

// Puts back the character just read; nothing was consumed at the end of the text.
void PutBack(InterpreterState& st) {
  if (ScriptRun.CurrentChar != 0 && Cursor(st) > 0) --Cursor(st);
}

// #GO and #TRY: true when the object moved; direction_read false after a
// bad direction (faulted).
bool StepOnce(InterpreterState& st, bool& direction_read) {
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  direction_read = ReadDirection(st.stat_index, Cursor(st), dx, dy);
  const Stat& self = Self(st);
  const int x = self.X + dx;
  const int y = self.Y + dy;
  // A step off the playfield (BY, AT, PLAYER, TO can give one) stays blocked.
  if (!OnPlayfield(x, y)) return false;
  if (!CellWalkable(x, y)) PushCell(x, y, dx, dy);
  if (!CellWalkable(x, y)) return false;
  MoveStat(st.stat_index, x, y);
  return true;
}

void Go(InterpreterState& st) {
  bool direction_read = true;
  if (!StepOnce(st, direction_read)) st.repeat = true;
  // After a bad direction the fault has stopped the script (cursor -1), and
  // a faithful copy then skipped the rest of the line from there, read the
  // end of the text and so ended the script: #GO faulted once while "/"
  // faulted on every turn. The line is not skipped, so the repeat brings
  // #GO back to fault again on the next turn, as "/" does.
  if (!direction_read) st.line_done = false;
  st.stop = true;
}

void Try(InterpreterState& st) {
  bool direction_read = true;
  if (StepOnce(st, direction_read)) {
    st.stop = true;
  } else {
    st.continue_chain = true;
  }
}

void Walk(InterpreterState& st) {
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  ReadDirection(st.stat_index, Cursor(st), dx, dy);
  Stat& self = Self(st);
  self.StepX = dx;
  self.StepY = dy;
}

void Counter(InterpreterState& st, CounterOp op) {
  if (!CounterCommand(op, st.stat_index, Cursor(st))) st.continue_chain = true;
}
void Set(InterpreterState& st) { Counter(st, CounterOp::kSet); }
void Clear(InterpreterState& st) { Counter(st, CounterOp::kClear); }
void Give(InterpreterState& st) { Counter(st, CounterOp::kGive); }
void Take(InterpreterState& st) { Counter(st, CounterOp::kTake); }

void If(InterpreterState& st) {
  Self(st).ScriptFlags &= static_cast<std::uint8_t>(~kConditionFailedBit);
  ScriptReadWord(st.stat_index, Cursor(st));
  if (EvaluateCondition(st.stat_index, Cursor(st))) {
    st.continue_chain = true;
  } else {
    Self(st).ScriptFlags |= kConditionFailedBit;
  }
}

void Else(InterpreterState& st) {
  if ((Self(st).ScriptFlags & kConditionFailedBit) != 0) st.continue_chain = true;
}

void And(InterpreterState& st) {
  if ((Self(st).ScriptFlags & kConditionFailedBit) == 0) st.continue_chain = true;
}

void Run(InterpreterState& st) { RunFunction(st.stat_index, Cursor(st)); }

void End(InterpreterState& st) {
  ScriptReadValue(st.stat_index, Cursor(st));
  ScriptRun.FunctionResult = ScriptRun.CurrentValue;
  Cursor(st) = -1;
  ScriptRun.CurrentChar = 0;
}

void EndGame(InterpreterState&) {
  TheWorld.Info.Health = 0;
  TheWorld.Info.GraceTicks = WorldSettings[kGracePeriod];
}

void Idle(InterpreterState& st) { st.stop = true; }

void Restart(InterpreterState& st) {
  Cursor(st) = 0;
  st.line_done = false;
}

// #ZAP and #RESTORE: switch label lines (":" and "'") or hyperlink lines
// ("!" and "@") off and on, count times.
void ZapOrRestore(InterpreterState& st, bool zap) {
  SkipSpaces(st);
  char find = zap ? ':' : '\'';
  char write = zap ? '\'' : ':';
  int count = zap ? 1 : 99;
  if (ScriptRun.CurrentChar == '!') {
    find = zap ? '!' : '@';
    write = zap ? '@' : '!';
    count = 1;
  } else {
    PutBack(st);
  }
  ScriptReadWord(st.stat_index, Cursor(st));
  const std::string address = ScriptRun.CurrentWord.Str();
  ScriptReadValue(st.stat_index, Cursor(st));
  if (ScriptRun.CurrentValue >= 0) count = ScriptRun.CurrentValue;
  const std::string prefix = std::string("\r") + find;
  for (int round = 0; round < count; ++round) {
    bool changed = false;
    int index = 0;
    int position = 0;
    while (FindLabelInRecipients(st.stat_index, address, index, position, prefix)) {
      Stat& target = TheWorld.Board.Stats[static_cast<std::size_t>(index)];
      // RESTART gives position 0 without a label line; a faithful copy then
      // writes over the script's second byte. Only the find-character of a
      // found line is changed here.
      const int at = position + 1;
      if (target.Script != nullptr && at < target.ScriptLen && target.Script[at] == find) {
        target.Script[at] = write;
        changed = true;
      }
    }
    // Nothing found now is found in a later round either.
    if (!changed) break;
  }
}
void Zap(InterpreterState& st) { ZapOrRestore(st, true); }
void Restore(InterpreterState& st) { ZapOrRestore(st, false); }

void Lock(InterpreterState& st, std::uint8_t value) {
  ScriptReadWord(st.stat_index, Cursor(st));
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  if (ParseDirection(st.stat_index, Cursor(st), dx, dy)) {
    const Stat& self = Self(st);
    const int target = StatAt(self.X + dx, self.Y + dy);
    if (target >= 0) TheWorld.Board.Stats[static_cast<std::size_t>(target)].P2 = value;
  } else {
    Self(st).P2 = value;
  }
}
void LockSelf(InterpreterState& st) { Lock(st, 1); }
void Unlock(InterpreterState& st) { Lock(st, 0); }

void Send(InterpreterState& st) {
  SkipSpaces(st);
  if (ScriptRun.CurrentChar == '/') {
    ScriptReadWord(st.stat_index, Cursor(st));
    std::int16_t dx = 0;
    std::int16_t dy = 0;
    if (!ParseDirection(st.stat_index, Cursor(st), dx, dy)) return;
    ScriptReadWord(st.stat_index, Cursor(st));
    const std::string label = ScriptRun.CurrentWord.Str();
    const Stat& self = Self(st);
    const int target = StatAt(self.X + dx, self.Y + dy);
    if (target > 0 && SendLabel(-target, label, false)) st.line_done = false;
    return;
  }
  PutBack(st);
  ScriptReadWord(st.stat_index, Cursor(st));
  const std::string label = ScriptRun.CurrentWord.Str();
  if (SendLabel(st.stat_index, label, false)) st.line_done = false;
}

void Become(InterpreterState& st) {
  TileKind kind;
  if (ReadTileKind(st.stat_index, Cursor(st), kind)) {
    st.replace = true;
    st.replacement = Tile{kind.Element, kind.Colour};
    st.replace_exact = kind.ForeIsBlack || kind.BackIsBlack;
  } else {
    ScriptFault(st.stat_index, Cursor(st), "Bad #BECOME");
  }
}

void Die(InterpreterState& st) {
  st.replace = true;
  st.replace_exact = true;
  st.replacement = Self(st).UnderTile;
  ScriptReadWord(st.stat_index, Cursor(st));
  if (ScriptRun.CurrentWord == "ITEM") st.move_in = true;
}

void CycleCommand(InterpreterState& st) {
  ScriptReadValue(st.stat_index, Cursor(st));
  if (ScriptRun.CurrentValue > 0) Self(st).Cycle = ScriptRun.CurrentValue;
}

void Char(InterpreterState& st) {
  ScriptReadValue(st.stat_index, Cursor(st));
  if (ScriptRun.CurrentValue >= 1 && ScriptRun.CurrentValue <= 255) {
    Stat& self = Self(st);
    self.P1 = static_cast<std::uint8_t>(ScriptRun.CurrentValue);
    DrawTile(self.X, self.Y);
  }
}

void PlayText(InterpreterState& st, int priority) {
  const std::string text = ScriptReadText(st.stat_index, Cursor(st));
  const SoundPattern pattern = NotationToPattern(text);
  if (!pattern.empty()) SoundPlayPattern(static_cast<std::int16_t>(priority), pattern);
  st.line_done = false;
}

void Play(InterpreterState& st) {
  ScriptReadChar(st.stat_index, Cursor(st));
  if (ScriptRun.CurrentChar == '\r') SoundSilence();
  PutBack(st);
  PlayText(st, -1);
}

void BgPlay(InterpreterState& st) { PlayText(st, 2); }

void Bind(InterpreterState& st) {
  ScriptReadWord(st.stat_index, Cursor(st));
  const std::string target = ScriptRun.CurrentWord.Str();
  int found = 0;
  if (!NextRecipient(st.stat_index, found, target)) return;
  if (found != st.stat_index) {
    ReleaseScript(st.stat_index);
    Stat& self = Self(st);
    const Stat& other = TheWorld.Board.Stats[static_cast<std::size_t>(found)];
    self.Script = other.Script;
    self.ScriptLen = other.ScriptLen;
  }
  Cursor(st) = 0;
}

struct CommandEntry {
  std::string_view word;
  CommandProc proc;  // nullptr: a board command
};

// The dispatch order; a word that is none of these is a label.
constexpr CommandEntry kCommands[] = {
    {"GO", Go},           {"TRY", Try},         {"WALK", Walk},         {"SET", Set},
    {"CLEAR", Clear},     {"IF", If},           {"ELSE", Else},         {"AND", And},
    {"RUN", Run},         {"OUT", nullptr},     {"XOUT", nullptr},      {"LOAD", nullptr},
    {"PALETTE", nullptr}, {"PLAYER", nullptr},  {"QUICKSAVE", nullptr}, {"QUICKLOAD", nullptr},
    {"SHOOT", nullptr},   {"THROWSTAR", nullptr}, {"PSET", nullptr},    {"GIVE", Give},
    {"TAKE", Take},       {"EDGE", nullptr},    {"BOARD", nullptr},     {"END", End},
    {"ENDGAME", EndGame}, {"IDLE", Idle},       {"RESTART", Restart},   {"ZAP", Zap},
    {"RESTORE", Restore}, {"UNLOCK", Unlock},   {"LOCK", LockSelf},     {"SEND", Send},
    {"BECOME", Become},   {"STEP", nullptr},    {"DUPLICATE", nullptr}, {"SHOVE", nullptr},
    {"PUT", nullptr},     {"COLOR", nullptr},   {"CHANGE", nullptr},    {"PLAY", Play},
    {"BGPLAY", BgPlay},   {"CYCLE", CycleCommand}, {"CHAR", Char},      {"DIE", Die},
    {"BIND", Bind},
};

}  // namespace

namespace {

// The commands by a hash of their first, second and last letters and their
// length, so a word (a label above all) is compared with one of them at
// most. Built when compiled, and checked then to give every command a place
// of its own: a table built at the first call costs a guard test on every
// call.
constexpr std::size_t kHashSize = 128;
constexpr std::size_t kShortestCommand = 2;
constexpr std::size_t kLongestCommand = 9;
constexpr std::size_t CommandHash(std::string_view word) {
  const auto letter = [&](std::size_t i) {
    return static_cast<std::size_t>(static_cast<std::uint8_t>(word[i]));
  };
  return (letter(0) + letter(1) * 10 + letter(word.size() - 1) * 22 + word.size()) % kHashSize;
}
constexpr std::uint8_t kNoCommand = 0xFF;
struct HashTable {
  std::array<std::uint8_t, kHashSize> slots{};
  bool fits = true;  // every command within the lengths, in a place of its own
};
constexpr HashTable kByHash = [] {
  HashTable table;
  table.slots.fill(kNoCommand);
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    const std::string_view word = kCommands[i].word;
    if (word.size() < kShortestCommand || word.size() > kLongestCommand) {
      table.fits = false;
      continue;
    }
    std::uint8_t& slot = table.slots[CommandHash(word)];
    if (slot != kNoCommand) table.fits = false;
    slot = static_cast<std::uint8_t>(i);
  }
  return table;
}();
static_assert(kByHash.fits, "a command word needs another hash");

// A word of up to 16 characters as two machine words, the bytes past it
// zero: the form a current word is compared in, its characters loaded at
// once. The keys are built in the byte order a load of them gives.
struct CommandKey {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
};
constexpr std::uint64_t EightBytes(const char* bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i) {
    const int shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
    value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[i])) << shift;
  }
  return value;
}
constexpr CommandKey KeyOf(std::string_view word, char fill = 0) {
  std::array<char, 16> bytes{};
  for (std::size_t i = 0; i < word.size() && i < bytes.size(); ++i) bytes[i] = fill != 0 ? fill : word[i];
  return {EightBytes(bytes.data()), EightBytes(bytes.data() + 8)};
}
constexpr auto kCommandKeys = [] {
  std::array<CommandKey, std::size(kCommands)> keys{};
  for (std::size_t i = 0; i < std::size(kCommands); ++i) keys[i] = KeyOf(kCommands[i].word);
  return keys;
}();
// The bytes of a word of each length up to the longest command.
constexpr auto kKeepMasks = [] {
  std::array<CommandKey, kLongestCommand + 1> masks{};
  for (std::size_t len = 0; len <= kLongestCommand; ++len) {
    masks[len] = KeyOf(std::string_view("                ", len), static_cast<char>(0xFF));
  }
  return masks;
}();

// Compared in place: a library call costs more than these few letters.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

CommandProc FindCommand(std::string_view word, bool& board_command) {
  board_command = false;
  if (word.size() < kShortestCommand || word.size() > kLongestCommand) return nullptr;
  const std::uint8_t index = kByHash.slots[CommandHash(word)];
  if (index == kNoCommand) return nullptr;
  const CommandEntry& entry = kCommands[index];
  if (!SameWord(entry.word, word)) return nullptr;
  board_command = entry.proc == nullptr;
  return entry.proc;
}

CommandProc FindCommand(const ScriptWord& word, bool& board_command) {
  board_command = false;
  const std::size_t len = word.Len;
  if (len < kShortestCommand || len > kLongestCommand) return nullptr;
  const std::uint8_t index = kByHash.slots[CommandHash(std::string_view(word.Chars.data(), len))];
  if (index == kNoCommand) return nullptr;
  // Sixteen characters loaded at once, those past the word masked off.
  CommandKey key;
  std::memcpy(&key.low, word.Chars.data(), sizeof key.low);
  std::memcpy(&key.high, word.Chars.data() + sizeof key.low, sizeof key.high);
  const CommandKey& keep = kKeepMasks[len];
  const CommandKey& command = kCommandKeys[index];
  if ((key.low & keep.low) != command.low || (key.high & keep.high) != command.high ||
      kCommands[index].word.size() != len) {
    return nullptr;
  }
  board_command = kCommands[index].proc == nullptr;
  return kCommands[index].proc;
}

}  // namespace yrk::interp
