/*
 * Checks one script with the engine's own reader. ScratchScript places the script in a stat of the
 * live board and quiets the engine; Checker then gathers the labels and goes through the lines,
 * which end in a carriage return. Jumps to the script's own labels are collected on the way and
 * judged after the last line. What depends on other objects, such as sends with a colon, binds and
 * flags, is returned as ScriptFacts. Because global engine state is borrowed, a check must not
 * overlap with play or with another check.
 */
#include "worldsrc/script_check.h"

#include <algorithm>
#include <cctype>

#include "script/conditions.h"
#include "script/counters.h"
#include "script/interpreter_internal.h"
#include "script/kinds.h"
#include "script/reader.h"
#include "script/script_hooks.h"
#include "sound/sound.h"
#include "textwin/text_window.h"
#include "world/model.h"
#include "world/session.h"

namespace yrk::worldsrc {
namespace {

// The stat of the live board lent to the reader. Counter lookups are made for this stat as well.
constexpr int kScratchStat = 1;
constexpr std::size_t kWindowLineChars = 50;  // a text window keeps this much of a line

// FindCommand reports some commands through the flag and not through its result, so both are
// looked at.
bool IsCommand(std::string_view word) {
  bool board_command = false;
  return interp::FindCommand(word, board_command) != nullptr || board_command;
}

// A command word one letter away from word (changed, missing, extra or
// swapped), found in the engine's own command table.
std::string Suggestion(const std::string& word) {
  std::vector<std::string> candidates;
  for (std::size_t i = 0; i < word.size(); ++i) {
    candidates.push_back(word.substr(0, i) + word.substr(i + 1));
    if (i + 1 < word.size()) {
      std::string swapped = word;
      std::swap(swapped[i], swapped[i + 1]);
      candidates.push_back(swapped);
    }
  }
  // The last round, with i at the end of the word, can only insert, as no letter is left to
  // change.
  for (std::size_t i = 0; i <= word.size(); ++i) {
    for (char c = 'A'; c <= 'Z'; ++c) {
      if (i < word.size()) candidates.push_back(word.substr(0, i) + c + word.substr(i + 1));
      candidates.push_back(word.substr(0, i) + c + word.substr(i));
    }
  }
  for (const std::string& c : candidates) {
    // Changing a letter into itself gives the word back, which is no suggestion.
    if (c != word && IsCommand(c)) return c;
  }
  return "";
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The label at the start of text: letters, digits, "_" and "-".
std::string LabelAt(const Bytes& s, std::size_t at) {
  std::string label;
  // Bytes from 0x80 up end the label, whatever the locale counts as a letter.
  while (at < s.size() && (std::isalnum(s[at]) != 0 || s[at] == '_' || s[at] == '-') && s[at] < 0x80) {
    label += static_cast<char>(std::toupper(s[at++]));
  }
  return label;
}

bool IsCounterName(std::string_view name) {
  return IsReadOnlyCounter(name) || FindWordCounter(kScratchStat, name) != nullptr ||
         static_cast<bool>(FindByteCounter(kScratchStat, name));
}

}  // namespace

// Gives 1..64 for a counter kept in WorldParams and 0 for other names. The index is worked out
// from the address the lookup returns: a counter at WorldParams[5] lies 4 past the first, which
// gives 5.
int WorldCounterIndex(std::string_view name) {
  const std::int16_t* counter = FindWordCounter(kScratchStat, name);
  const std::int16_t* first = &TheWorld.Info.WorldParams[1];
  if (counter == nullptr || counter < first || counter > &TheWorld.Info.WorldParams[64]) return 0;
  return static_cast<int>(counter - first) + 1;
}

namespace {

// The script placed in a stat of the live board for the reader, with
// functions off (RUN gives 0), sounds refused, the debug flag clear and the
// message line made harmless (with the debug flag clear a fault never opens
// the inspector); all of it is put back when the check ends.
class ScratchScript {
 public:
  // The initialisers save the old state before the body changes it, so new settings changed here
  // need a saved member and a line in the destructor too.
  explicit ScratchScript(const Bytes& script)
      : saved_(TheWorld.Board.Stats[kScratchStat]),
        hooks_(ScriptHooks),
        functions_off_(ScriptRun.FunctionsOff),
        debug_flag_(Session.DebugFlagCache),
        sound_locked_(SoundQueue.SoundLocked.load()) {
    Stat& s = TheWorld.Board.Stats[kScratchStat];
    s.Script = ScriptText::Copy(reinterpret_cast<const char*>(script.data()), script.size());
    s.ScriptLen = static_cast<std::int16_t>(script.size());
    s.ScriptFlags = 0;
    ScriptRun.FunctionsOff = true;
    SoundQueue.SoundLocked = true;  // a fault's sound is refused
    Session.DebugFlagCache = false;
    ScriptHooks.flash_message = [](int, std::string_view) {};
  }
  ~ScratchScript() {
    TheWorld.Board.Stats[kScratchStat] = saved_;
    ScriptHooks = hooks_;
    ScriptRun.FunctionsOff = functions_off_;
    Session.DebugFlagCache = debug_flag_;
    SoundQueue.SoundLocked = sound_locked_;
  }
  // A copy would put the saved state back a second time, possibly over newer state.
  ScratchScript(const ScratchScript&) = delete;
  ScratchScript& operator=(const ScratchScript&) = delete;

  // Clears the fault mark the reader leaves (ScriptPos -1).
  void ClearFault() { TheWorld.Board.Stats[kScratchStat].ScriptPos = 0; }
  bool Faulted() const { return TheWorld.Board.Stats[kScratchStat].ScriptPos == -1; }

 private:
  Stat saved_;
  ScriptHookTable hooks_;
  bool functions_off_;
  bool debug_flag_;
  bool sound_locked_;
};

class Checker {
 public:
  Checker(const Bytes& script, const std::string& file, Diagnostics& out)
      : s_(script), file_(file), out_(out), scratch_(script) {
    facts_.File = file;
  }

  // The labels are collected before the walk because a ZAP may name a label further down.
  ScriptFacts Run() {
    CollectLabels();
    std::size_t start = 0;
    int line = 1;
    while (start < s_.size()) {
      std::size_t end = start;
      while (end < s_.size() && s_[end] != '\r') ++end;
      CheckLine(start, end, line);
      start = end + 1;
      ++line;
    }
    // Text at the end of the script has no later line to close its window, so it is measured here.
    CheckWindow(line);
    // A command word the engine does not know is a short way to send a label, so it is an error
    // just when the script has no such label either.
    for (const auto& [label, at] : self_jumps_) {
      if (facts_.Labels.count(label) != 0) continue;
      const std::string hint = Suggestion(label);
      out_.Error(file_, at,
                 "unknown command " + label + (hint.empty() ? "" : " (did you mean " + hint + "?)"));
    }
    for (const auto& [label, at] : self_links_) {
      if (facts_.Labels.count(label) == 0)
        out_.Error(file_, at, "the choice sends label " + label + ", which this object does not have");
    }
    return facts_;
  }

 private:
  void CollectLabels() {
    for (std::size_t at = 0; at < s_.size(); ++at) {
      // A label mark counts at the start of a line and is plain text elsewhere.
      if (at > 0 && s_[at - 1] != '\r') continue;
      // The object's name is taken from the first line alone.
      if (at == 0 && s_[0] == '@') {
        std::size_t end = 1;
        while (end < s_.size() && s_[end] != '\r') ++end;
        facts_.Name = Upper(std::string(s_.begin() + 1, s_.begin() + static_cast<long>(end)));
      }
      if (s_[at] == ':' || s_[at] == '\'') facts_.Labels.insert(LabelAt(s_, at + 1));
    }
  }

  void CheckLine(std::size_t start, std::size_t end, int line) {
    // An empty line has no first character. The carriage return put in its place makes it count as
    // a line of text in the window.
    const std::uint8_t c = start < end ? s_[start] : '\r';
    if (c == ':' || c == '\'') {
      // A label can be jumped to, so the lines after it can run again.
      dead_ = false;
      dead_reported_ = false;
    }
    const bool text = c != ':' && c != '\'' && c != '@' && c != '#' && c != '/' && c != '?';
    // One warning is given for the whole stretch up to the next label, and empty lines do not set
    // it off.
    if (dead_ && !dead_reported_ && start < end && c != ':' && c != '\'') {
      out_.Warning(file_, line,
                   "this line can never run: nothing jumps past the line that ends the script before it");
      dead_reported_ = true;
    }
    if (text) {
      ++window_lines_;
      if (window_start_ == 0) window_start_ = line;
      if (c == '!') Hyperlink(start + 1, line);
      // A line of exactly 50 characters passes and one of 51 is warned about. Choice lines are
      // exempt.
      if (c != '!' && end - start > kWindowLineChars) {
        out_.Warning(file_, line,
                     "a text line longer than " + std::to_string(kWindowLineChars) +
                         " characters is cut in the window");
      }
      return;
    }
    // A label does not close the window: text above and below it is counted together. Names,
    // commands and movements do close it.
    if (c != ':' && c != '\'') CheckWindow(line);
    if (c == '/' || c == '?') Movement(start, line);
    if (c == '#') Chain(start + 1, line);
  }

  // Reports at the first line of the text, then resets both figures; a start of 0 means no window
  // is open.
  void CheckWindow(int line) {
    if (window_lines_ > kTextWindowMaxLines) {
      out_.Error(file_, window_start_,
                 "the text from here shows " + std::to_string(window_lines_) +
                     " lines in one window; a window holds " + std::to_string(kTextWindowMaxLines));
    }
    (void)line;
    window_lines_ = 0;
    window_start_ = 0;
  }

  // "!label;text": choosing the line sends the label.
  void Hyperlink(std::size_t at, int line) {
    std::string address;
    while (at < s_.size() && s_[at] != ';' && s_[at] != '\r') address += static_cast<char>(s_[at++]);
    if (address.empty() || address[0] == '-') return;  // a file link
    AddSend(Upper(address), line, true);
  }

  // "GUARD:WAKE" is split at the colon and left to the facts, as the other object is not known
  // here. Without a colon the label must be in this script, except RESTART, which needs none. link
  // picks the list and so the later message.
  void AddSend(const std::string& address, int line, bool link = false) {
    const std::size_t colon = address.find(':');
    if (colon == std::string::npos) {
      if (address != "RESTART") (link ? self_links_ : self_jumps_).emplace_back(address, line);
      return;
    }
    facts_.Sends.push_back({address.substr(0, colon), address.substr(colon + 1), line});
  }

  // The reader takes 16-bit positions, so a script has to stay within 32767 bytes.
  std::int16_t Cursor(std::size_t at) const { return static_cast<std::int16_t>(at); }

  // One line may hold several moves in a row, such as "/N/N". Reading stops at the first character
  // that starts no move, or after the first bad direction.
  void Movement(std::size_t start, int line) {
    std::int16_t cursor = Cursor(start);
    for (;;) {
      ScriptReadChar(kScratchStat, cursor);
      if (ScriptRun.CurrentChar != '/' && ScriptRun.CurrentChar != '?') return;
      ScriptReadWord(kScratchStat, cursor);
      const std::string word = ScriptRun.CurrentWord.Str();
      std::int16_t dx = 0, dy = 0;
      if (!ParseDirection(kScratchStat, cursor, dx, dy)) {
        out_.Error(file_, line, "bad direction " + word);
        return;
      }
    }
  }

  bool Direction(std::int16_t& cursor, int line) {
    // The mark of an earlier fault is cleared so that it cannot affect this read.
    scratch_.ClearFault();
    std::int16_t dx = 0, dy = 0;
    const bool ok = ReadDirection(kScratchStat, cursor, dx, dy);
    if (!ok) out_.Error(file_, line, "bad direction " + ScriptRun.CurrentWord.Str());
    return ok;
  }

  bool Kind(std::int16_t& cursor, int line, const std::string& command) {
    TileKind kind;
    const bool ok = ReadTileKind(kScratchStat, cursor, kind);
    if (!ok)
      out_.Error(
          file_, line,
          "#" + command + " needs a tile kind (an element, maybe with colours), not " + ScriptRun.CurrentWord.Str());
    return ok;
  }

  // Reads the words of a command line; false once the line's commands end.
  void Chain(std::size_t at, int line) {
    std::int16_t cursor = Cursor(at);
    bool first = true;
    // The limit bounds the work on a line to 64 commands.
    for (int guard = 0; guard < 64; ++guard) {
      ScriptReadWord(kScratchStat, cursor);
      // THEN is a filler word and is skipped before the command it introduces.
      if (ScriptRun.CurrentWord == "THEN") ScriptReadWord(kScratchStat, cursor);
      const std::string word = ScriptRun.CurrentWord.Str();
      if (word.empty()) return;
      if (!IsCommand(word)) {
        AddSend(word, line);
        return;
      }
      // Just the first command on a line is sure to run. "#END" makes the next lines dead, while
      // the END in "#IF ALARM END" may be passed over and leaves them alive.
      if (first && (word == "END" || word == "RESTART" || word == "DIE" || word == "BECOME")) dead_ = true;
      first = false;
      if (!Command(word, cursor, line)) return;
    }
  }

  // Checks one command's arguments; true when the chain goes on after it.
  bool Command(const std::string& word, std::int16_t& cursor, int line) {
    if (word == "GO" || word == "WALK" || word == "SHOOT" || word == "THROWSTAR" || word == "STEP" ||
        word == "SHOVE") {
      Direction(cursor, line);
      return false;
    }
    if (word == "TRY") return Direction(cursor, line);
    if (word == "PUT") {
      // The kind is read just after a good direction; otherwise one mistake would be reported
      // twice. DUPLICATE and CHANGE treat their second argument the same way.
      if (Direction(cursor, line)) Kind(cursor, line, word);
      return false;
    }
    if (word == "DUPLICATE") {
      if (Direction(cursor, line)) Direction(cursor, line);
      return false;
    }
    if (word == "BECOME") {
      Kind(cursor, line, word);
      return false;
    }
    if (word == "CHANGE") {
      if (Kind(cursor, line, word)) Kind(cursor, line, word);
      return false;
    }
    if (word == "CHAR" || word == "CYCLE") {
      ScriptReadValue(kScratchStat, cursor);
      if (ScriptRun.CurrentValue == NoValue) out_.Error(file_, line, "#" + word + " needs a value");
      return false;
    }
    if (word == "SET" || word == "CLEAR") {
      ScriptReadWord(kScratchStat, cursor);
      const std::string name = ScriptRun.CurrentWord.Str();
      if (name.empty()) out_.Error(file_, line, "#" + word + " needs a flag or counter name");
      // A name that is no counter is a flag. CLEAR does not add it, because clearing a flag gives
      // no test a reason to succeed.
      if (word == "SET" && !name.empty() && !IsCounterName(name)) facts_.FlagsSet.insert(name);
      if (WorldCounterIndex(name) != 0) facts_.CountersSet.insert(name);
      return false;
    }
    if (word == "GIVE" || word == "TAKE") {
      ScriptReadWord(kScratchStat, cursor);
      const std::string name = ScriptRun.CurrentWord.Str();
      if (!IsCounterName(name))
        out_.Error(file_, line, "#" + word + " needs a counter, not " + (name.empty() ? "nothing" : name));
      if (WorldCounterIndex(name) != 0) facts_.CountersSet.insert(name);
      // The amount is read to move the cursor past it, since another command may follow.
      ScriptReadValue(kScratchStat, cursor);
      return true;
    }
    if (word == "IF") return Condition(cursor, line);
    if (word == "ELSE" || word == "AND") return true;
    if (word == "SEND") {
      ScriptReadWord(kScratchStat, cursor);
      if (ScriptRun.CurrentWord.Empty())
        out_.Error(file_, line, "#SEND needs a label");
      else
        AddSend(ScriptRun.CurrentWord.Str(), line);
      return false;
    }
    if (word == "BIND") {
      ScriptReadWord(kScratchStat, cursor);
      if (ScriptRun.CurrentWord.Empty())
        out_.Error(file_, line, "#BIND needs an object name");
      else
        facts_.Binds.push_back({ScriptRun.CurrentWord.Str(), "", line});
      return false;
    }
    if (word == "ZAP" || word == "RESTORE") {
      ScriptReadWord(kScratchStat, cursor);
      const std::string label = ScriptRun.CurrentWord.Str();
      if (label.empty())
        out_.Error(file_, line, "#" + word + " needs a label");
      else if (label.find(':') == std::string::npos && facts_.Labels.count(label) == 0) {
        out_.Warning(file_, line, "#" + word + " of label " + label + ", which this object does not have");
      }
      return false;
    }
    // Commands without a branch above end the line with their arguments unchecked.
    return false;
  }

  bool Condition(std::int16_t& cursor, int line) {
    ScriptReadWord(kScratchStat, cursor);
    const std::string word = ScriptRun.CurrentWord.Str();
    if (word.empty()) {
      out_.Error(file_, line, "#IF needs a condition");
      return false;
    }
    // What is neither a condition word nor a counter is taken as a flag and noted with its line.
    if (!IsConditionWord(word) && !IsCounterName(word)) facts_.FlagsTested.push_back({"", word, line});
    if (WorldCounterIndex(word) != 0) facts_.CountersRead.push_back({"", word, line});
    scratch_.ClearFault();
    // Whether the condition is true does not matter here and the result is dropped. The call shows
    // whether it can be read, and leaves the cursor at the command that follows.
    EvaluateCondition(kScratchStat, cursor);
    if (scratch_.Faulted()) {
      out_.Error(file_, line, "#IF " + word + ": the condition does not read");
      return false;
    }
    return true;
  }

  const Bytes& s_;
  const std::string& file_;
  Diagnostics& out_;
  // Holds the borrowed engine state for as long as the Checker lives.
  ScratchScript scratch_;
  ScriptFacts facts_;
  std::vector<std::pair<std::string, int>> self_jumps_;
  std::vector<std::pair<std::string, int>> self_links_;
  bool dead_ = false;
  bool dead_reported_ = false;
  int window_lines_ = 0;
  int window_start_ = 0;
};

}  // namespace

ScriptFacts CheckScript(const Bytes& script, const std::string& file, Diagnostics& out) {
  // The temporary Checker is destroyed at the end of this statement, so the engine's state is back
  // in place when the caller gets the facts.
  return Checker(script, file, out).Run();
}

}  // namespace yrk::worldsrc
