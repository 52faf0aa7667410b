/*
 * Turns the text of a key script into keys and screen checkpoints, each stamped with a time in
 * microseconds. One pass cuts the text into tokens, and each token either adds entries at the
 * current script clock or moves that clock on, so the order of the tokens alone sets the times.
 * The first bad token ends the pass: its message is stored and false travels back up through the
 * calls. The result is built apart and handed to the caller only when the whole text was good.
 */
#include "platform/key_script.h"

#include <array>
#include <charconv>
#include <utility>

#include "platform/cp437.h"

namespace yrk {
namespace {

struct NamedKey {
  std::string_view Name;
  std::uint16_t Code;
};

// Names match whole and in upper case: "up" is no key name and, being two characters, no single
// key either.
constexpr std::array<NamedKey, 25> kNamedKeys = {{
    {"UP", kKeyUp},        {"DOWN", kKeyDown},         {"LEFT", kKeyLeft},
    {"RIGHT", kKeyRight},  {"PGUP", kKeyPageUp},       {"PGDN", kKeyPageDown},
    {"HOME", kKeyHome},    {"END", kKeyEnd},           {"INS", kKeyInsert},
    {"DEL", kKeyDelete},   {"ENTER", kKeyEnter},       {"ESC", kKeyEscape},
    {"SPACE", ' '},        {"TAB", kKeyTab},           {"BACKSPACE", kKeyBackspace},
    {"F1", kKeyF1},        {"F2", kKeyF2},             {"F3", kKeyF3},
    {"F4", kKeyF4},        {"F5", kKeyF5},             {"F6", kKeyF6},
    {"F7", kKeyF7},        {"F8", kKeyF8},             {"F9", kKeyF9},
    {"F10", kKeyF10},
}};

constexpr std::array<NamedKey, 4> kShiftedArrows = {{
    {"SHIFT+UP", kKeyUp}, {"SHIFT+DOWN", kKeyDown}, {"SHIFT+LEFT", kKeyLeft},
    {"SHIFT+RIGHT", kKeyRight},
}};

// Spelled out rather than left to std::isspace, which depends on the locale and is undefined for
// the negative char values that UTF-8 bytes can have.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Good for one Run: the position and the clock start at zero and are not reset. The script and
// error pointers must both be valid, since they are written without a check.
class Parser {
 public:
  Parser(std::string_view text, KeyScript* script, std::string* error)
      : text_(text), script_(script), error_(error) {}

  bool Run() {
    while (true) {
      while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
      if (pos_ >= text_.size()) break;
      if (!(text_[pos_] == '"' ? QuotedToken() : PlainToken())) return false;
    }
    // Counts the gap after the last key and any closing wait: "a WAIT:50" ends at 10000 + 500000 =
    // 510000.
    script_->EndUs = clock_us_;
    return true;
  }

 private:
  bool Fail(std::string_view token, std::string_view why) {
    *error_ = "bad key script token '" + std::string(token) + "': " + std::string(why);
    return false;
  }

  bool Add(std::uint16_t code, std::uint8_t shift, std::string_view token) {
    // Tested before the clock moves, so a key exactly at the limit is still taken and the clock
    // can end one gap beyond it.
    if (clock_us_ > kMaxScriptUs) return Fail(token, "the script runs too long");
    script_->Keys.push_back(ScriptedKey{clock_us_, KeyPress{code, shift}});
    clock_us_ += kKeyGapUs;
    return true;
  }

  bool PlainToken() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsSpace(text_[pos_])) ++pos_;
    const std::string_view token = text_.substr(start, pos_ - start);
    for (const NamedKey& key : kNamedKeys)
      if (token == key.Name) return Add(key.Code, 0, token);
    for (const NamedKey& key : kShiftedArrows)
      if (token == key.Name) return Add(key.Code, kShiftLeft, token);
    if (token.starts_with("WAIT:")) return Wait(token);
    if (token.starts_with("DUMP:")) return Checkpoint(token, 5, CheckpointKind::kDump);
    if (token.starts_with("EXPECT:")) return Checkpoint(token, 7, CheckpointKind::kExpect);
    std::size_t at = 0;
    // The decoded character must use up the whole token: a two-byte letter passes, while "ab"
    // stops after one byte and is refused.
    const std::optional<char32_t> cp = DecodeUtf8(token, &at);
    if (cp && at == token.size()) return TypedCharacter(*cp, token);
    return Fail(token, "not a key name, a single character, \"text\", WAIT:H, DUMP:FILE or EXPECT:FILE");
  }

  bool Wait(std::string_view token) {
    const std::string_view digits = token.substr(5);
    std::uint64_t hundredths = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), hundredths);
    // from_chars takes no sign or leading space for an unsigned number and stops at the first
    // other character, so "10x" is caught by the end test and an overflowing number by ec.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
      return Fail(token, "WAIT needs a number of hundredths");
    // The first test caps the count at 8640000, so the multiplication in the second cannot wrap.
    if (hundredths > kMaxScriptUs / 10000 || clock_us_ + hundredths * 10000 > kMaxScriptUs)
      return Fail(token, "the script runs too long");
    clock_us_ += hundredths * 10000;
    return true;
  }

  // The file name is the rest of the token, so it holds no white space.
  bool Checkpoint(std::string_view token, std::size_t prefix, CheckpointKind kind) {
    const std::string_view path = token.substr(prefix);
    if (path.empty()) return Fail(token, "a checkpoint needs a file name after the colon");
    if (path.size() > kMaxCheckpointPath)
      return Fail(token.substr(0, prefix + 20), "the file name is too long");
    if (path.find('\0') != std::string_view::npos) return Fail(token, "the file name holds a zero byte");
    // The clock stays put, so in "a DUMP:f b" the checkpoint and b both fall at 10000; the
    // headless front-end runs the checkpoint first, before b is delivered.
    script_->Checkpoints.push_back(ScreenCheckpoint{clock_us_, kind, std::string(path)});
    return true;
  }

  bool TypedCharacter(char32_t cp, std::string_view token) {
    const std::optional<unsigned char> code = cp == U' ' ? 32 : UnicodeToCp437(cp);
    // Control characters are typed by name (ENTER, TAB ...), not as text.
    if (!code || cp < 32 || cp == 127) return Fail(token, "no such key");
    return Add(*code, 0, token);
  }

  bool QuotedToken() {
    const std::size_t start = pos_;
    ++pos_;
    // Characters are collected first and become keys only once the closing quote and what follows
    // it have been checked. An empty pair of quotes is valid and types nothing.
    std::vector<char32_t> typed;
    while (true) {
      if (pos_ >= text_.size()) return Fail(text_.substr(start), "the quote is not closed");
      const char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        break;
      }
      if (c == '\\') {
        if (pos_ + 1 >= text_.size() || (text_[pos_ + 1] != '"' && text_[pos_ + 1] != '\\'))
          return Fail(text_.substr(start, pos_ + 2 - start), "only \\\" and \\\\ may follow a backslash");
        typed.push_back(static_cast<char32_t>(text_[pos_ + 1]));
        pos_ += 2;
        continue;
      }
      const std::optional<char32_t> cp = DecodeUtf8(text_, &pos_);
      if (!cp) return Fail(text_.substr(start, pos_ - start), "not UTF-8 text");
      typed.push_back(*cp);
    }
    const std::string_view token = text_.substr(start, pos_ - start);
    if (pos_ < text_.size() && !IsSpace(text_[pos_]))
      return Fail(token, "white space must follow the closing quote");
    for (char32_t cp : typed)
      if (!TypedCharacter(cp, token)) return false;
    return true;
  }

  std::string_view text_;
  KeyScript* script_;
  std::string* error_;
  std::size_t pos_ = 0;
  std::uint64_t clock_us_ = 0;
};

}  // namespace

// On failure *script is left as it was; error may be null, because the parser writes to a local
// message instead.
bool ParseKeyScript(std::string_view text, KeyScript* script, std::string* error) {
  KeyScript parsed;
  std::string message;
  if (!Parser(text, &parsed, &message).Run()) {
    if (error != nullptr) *error = std::move(message);
    return false;
  }
  *script = std::move(parsed);
  return true;
}

}  // namespace yrk
