/*
 * Converts a recorded game to text and back. FormatDemo writes the fields in a fixed order without
 * checking them. ParseDemo splits the text into lines, checks the version line itself and hands
 * each later line to ReaderV1, which validates it and fills the caller's DemoFile. An error
 * travels back as a string, empty meaning success, and ParseDemo puts the line number in front.
 * After the last line, Finish reports what was never given.
 */
#include "platform/demo/demo_file.h"

#include <charconv>
#include <optional>
#include <sstream>

namespace yrk {
namespace {

constexpr std::string_view kMagic = "yrk-demo";
constexpr std::uint32_t kHsecPerDay = 24U * 360000U;

bool IsPlain(unsigned char c) { return c > 0x20 && c < 0x7F && c != '%'; }

// Start-up lines are stored with every byte that is not plain printable
// text (space, '%', controls, bytes above 126) as %XX.
std::string Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if (IsPlain(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      // The high four bits come first, so a space (0x20) becomes %20.
      out += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Stricter than a plain decoder: a raw byte that Escape would have encoded is refused. It is
// looser the other way, since lower-case digits and needless escapes pass: %41 gives 'A'.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c != '%') {
      if (!IsPlain(c)) return std::nullopt;
      out.push_back(static_cast<char>(c));
      continue;
    }
    // Both digits must lie inside the text: with "%2" at the end, i + 2 equals the size and the
    // text is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

std::optional<std::uint64_t> Number(std::string_view text, std::uint64_t max) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not a digit, so the end check is what refuses
  // "12x". It takes no sign or leading space for an unsigned value, and a number too large for 64
  // bits comes back in ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > max)
    return std::nullopt;
  return value;
}

// The words of a line, split at single spaces; empty words are kept so that
// doubled spaces are refused.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t space = line.find(' ', pos);
    // "key  5" with two spaces gives "key", "" and "5", and the extra word then fails the caller's
    // count or number check.
    words.push_back(line.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos));
    if (space == std::string_view::npos) return words;
    pos = space + 1;
  }
}

// Upper-case digits are refused, so a stored hash has the same form as the one Sha256OfFile
// produces.
bool IsSha256(std::string_view text) {
  if (text.size() != 64) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The reader of version 1: what follows the first line.
class ReaderV1 {
 public:
  // The reader borrows demo and writes into it as lines arrive, so demo must outlive the reader.
  explicit ReaderV1(DemoFile* demo) : demo_(demo) {}

  // An empty result: the line is good.
  std::string Line(std::string_view line) {
    if (ended_) return "nothing may follow the end line";
    const std::vector<std::string_view> w = Words(line);
    // Words returns at least one word for any line, so w[0] exists.
    const std::string_view name = w[0];
    if (name == "world") {
      if (w.size() != 2 || w[1].empty() || w[1].size() > 255 || w[1].find('/') != std::string_view::npos)
        return "world needs a file name without a directory";
      // The value is checked before the repeat, so a malformed second world line is reported as
      // malformed, not as given twice.
      return Once(world_, [&] { demo_->WorldName = std::string(w[1]); });
    }
    if (name == "sha256") {
      if (w.size() != 2 || !IsSha256(w[1])) return "sha256 needs 64 lower-case hexadecimal digits";
      return Once(sha_, [&] { demo_->WorldSha256 = std::string(w[1]); });
    }
    if (name == "seed") {
      const auto v = w.size() == 2 ? Number(w[1], UINT32_MAX) : std::nullopt;
      if (!v) return "seed needs an unsigned 32-bit number";
      return Once(seed_, [&] { demo_->Seed = static_cast<std::uint32_t>(*v); });
    }
    if (name == "clock") {
      const auto v = w.size() == 2 ? Number(w[1], kHsecPerDay - 1) : std::nullopt;
      if (!v) return "clock needs the hundredths since midnight (below 8640000)";
      return Once(clock_, [&] { demo_->ClockStartHsec = static_cast<std::uint32_t>(*v); });
    }
    if (name == "startup") return Startup(w);
    if (name == "key") return Key(w);
    if (name == "end") {
      const auto v = w.size() == 2 ? Number(w[1], kMaxScriptUs) : std::nullopt;
      if (!v) return "end needs a time in microseconds (at most a day)";
      // An end at the same time as the last key is accepted. Without keys last_key_us_ is 0 and
      // any end time passes.
      if (*v < last_key_us_) return "the end lies before the last key";
      demo_->EndUs = *v;
      ended_ = true;
      return {};
    }
    return "unknown line '" + std::string(name.substr(0, 20)) + "'";
  }

  // After the last line: what is missing, if anything.
  std::string Finish() const {
    if (!world_ || !sha_ || !seed_ || !clock_)
      return "the world, sha256, seed and clock lines are all needed";
    if (!ended_) return "the demo is cut short: it has no end line";
    return {};
  }

 private:
  template <typename Set>
  static std::string Once(bool& seen, Set set) {
    // A repeat is refused before set runs, so the first value stays in the demo.
    if (seen) return "a line given twice";
    seen = true;
    set();
    return {};
  }

  std::string Startup(const std::vector<std::string_view>& w) {
    const auto index = w.size() == 3 ? Number(w[1], kDemoStartupLines - 1) : std::nullopt;
    if (!index) return "startup needs a line number 0..5 and the line's text";
    const auto text = Unescape(w[2]);
    // The limit applies to the decoded text: 50 spaces take 150 characters in the file and still
    // fit.
    if (!text || text->empty() || text->size() > kMaxDemoStartupLineLen)
      return "startup text is 1 to 50 characters, %XX for a space, '%' or another byte";
    std::string& line = demo_->StartupLines[static_cast<std::size_t>(*index)];
    // Empty text was refused above, so a non-empty slot can only mean that this index was already
    // given; no separate flag is needed.
    if (!line.empty()) return "a startup line given twice";
    line = *text;
    return {};
  }

  std::string Key(const std::vector<std::string_view>& w) {
    const auto at = w.size() == 4 ? Number(w[1], kMaxScriptUs) : std::nullopt;
    const auto code = w.size() == 4 ? Number(w[2], 255) : std::nullopt;
    const auto shift = w.size() == 4 ? Number(w[3], 255) : std::nullopt;
    if (!at || !code || !shift)
      return "key needs a time (microseconds, at most a day), a code and a shift (0..255)";
    // Equal times are allowed, and such keys keep their order in the file.
    if (*at < last_key_us_) return "keys must come in time order";
    // Tested before the push, so exactly kMaxDemoKeys keys are accepted.
    if (demo_->Keys.size() >= kMaxDemoKeys) return "more than 1000000 keys";
    last_key_us_ = *at;
    demo_->Keys.push_back(
        {*at, KeyPress{static_cast<std::uint16_t>(*code), static_cast<std::uint8_t>(*shift)}});
    return {};
  }

  DemoFile* demo_;
  bool world_ = false, sha_ = false, seed_ = false, clock_ = false, ended_ = false;
  // Time of the latest key accepted; the next key and the end line may not lie before it.
  std::uint64_t last_key_us_ = 0;
};

}  // namespace

std::string FormatDemo(const DemoFile& demo) {
  std::ostringstream out;
  out << kMagic << ' ' << kDemoVersion << '\n'
      << "world " << demo.WorldName << '\n'
      << "sha256 " << demo.WorldSha256 << '\n'
      << "seed " << demo.Seed << '\n'
      << "clock " << demo.ClockStartHsec << '\n';
  for (std::size_t i = 0; i < demo.StartupLines.size(); ++i) {
    // Empty lines are left out because the reader refuses empty text; the written index keeps the
    // others in their slots.
    if (!demo.StartupLines[i].empty()) out << "startup " << i << ' ' << Escape(demo.StartupLines[i]) << '\n';
  }
  // unsigned{} makes the stream print the shift as a number; an eight-bit value would come out as
  // a character.
  for (const ScriptedKey& key : demo.Keys)
    out << "key " << key.AtUs << ' ' << key.Key.Code << ' ' << unsigned{key.Key.Shift} << '\n';
  out << "end " << demo.EndUs << '\n';
  return out.str();
}

// *demo is reset first and filled line by line, so after a false return it may hold part of a demo
// and must not be used.
bool ParseDemo(std::string_view text, DemoFile* demo, std::string* error) {
  *demo = DemoFile{};
  const auto fail = [&](std::size_t line_no, const std::string& why) {
    *error = "line " + std::to_string(line_no) + ": " + why;
    return false;
  };
  if (text.size() > kMaxDemoBytes) return fail(1, "the file is larger than 16 MiB");
  std::size_t pos = 0, line_no = 0;
  std::optional<ReaderV1> reader;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // For a last line without a newline this goes one past the size, which ends the loop.
    pos = end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank and comment lines are skipped even before the version line and after the end line, but
    // they have been counted, so error numbers match the file.
    if (line.empty() || line[0] == '#') continue;
    if (!reader) {
      const std::vector<std::string_view> w = Words(line);
      if (w.size() != 2 || w[0] != kMagic)
        return fail(line_no, "not a demo file (it must start with 'yrk-demo VERSION')");
      const auto version = Number(w[1], 1000000);
      if (!version || *version == 0) return fail(line_no, "the demo's version is not a number");
      if (*version > static_cast<std::uint64_t>(kDemoVersion))
        return fail(line_no, "unknown demo version " + std::to_string(*version) +
                                 " (this program reads up to " + std::to_string(kDemoVersion) + ")");
      demo->Version = static_cast<int>(*version);
      // From here on the version is known to be readable. A further version needs its own reader
      // chosen at this point.
      reader.emplace(demo);
      continue;
    }
    if (const std::string why = reader->Line(line); !why.empty()) {
      // A last line without its newline: the file was cut there.
      const bool cut = end == text.size() && text.back() != '\n';
      return fail(line_no, cut ? "the demo is cut short (" + why + ")" : why);
    }
  }
  // Names the line where the version line was expected: 1 for an empty text, 4 after three comment
  // lines.
  if (!reader) return fail(line_no + 1, "not a demo file (it is empty)");
  if (const std::string why = reader->Finish(); !why.empty()) return fail(line_no, why);
  return true;
}

}  // namespace yrk
