/*
 * Turns a TOML settings text into a FrontendSettings and back again. One table of rules drives
 * both directions: ApplySettingsText looks up the parsed keys in it and lets the matching rule
 * check and store the value, while FormatSettings walks it to write the file out. Bad input does
 * not stop a read; it becomes a message in the returned list, and the field concerned keeps the
 * value it had. ReadSettingsFile supplies the text from disk, and ApplyOverrides has to run after
 * it, or the file's values would replace the overrides.
 */
#include "frame/settings_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sstream>

#include "world/atomic_file.h"

namespace yrk {
namespace {

// One key of the file: how its value is checked and applied, and how it is
// written back.
struct SettingRule {
  // Matched exactly against the file's key, and also the name FormatSettings writes and the first
  // word of a bad value's message.
  const char* Key;
  // Must stay on one line: FormatSettings puts a single "# " before it, so text after a line break
  // would be read back as a setting.
  const char* Comment;
  // Applies the value; false with *why when it cannot be used.
  std::function<bool(const toml::node&, FrontendSettings*, std::string* why)> Apply;
  // Gives the value as TOML source, which Apply has to accept when the file is read again.
  std::function<std::string(const FrontendSettings&)> Format;
};

// Leaves quoting and escaping to toml++, so a path holding quotes or backslashes reads back
// unchanged.
std::string Quoted(const std::string& text) {
  std::ostringstream out;
  out << toml::value<std::string>(text);
  return out.str();
}

std::string Listed(std::initializer_list<const char*> choices) {
  std::string text;
  for (const char* choice : choices) text += (text.empty() ? "" : ", ") + std::string(choice);
  return text;
}

// The match is exact, case included: "Window" is refused where "window" is a choice. A refused
// value leaves *field alone.
bool ApplyChoice(const toml::node& node, std::initializer_list<const char*> choices, std::string* field,
                 std::string* why) {
  const auto value = node.value<std::string>();
  if (value && std::find(choices.begin(), choices.end(), *value) != choices.end()) {
    *field = *value;
    return true;
  }
  *why = "is one of " + Listed(choices);
  return false;
}

// Both ends of the range are accepted. The comparison is made on the 64-bit value before the cast
// to int, so a huge number is refused instead of wrapping into range.
bool ApplyWhole(const toml::node& node, int low, int high, int* field, std::string* why) {
  // The is_integer test is needed because value<int64_t>() also converts other types when nothing
  // is lost, so 2.0 would pass as 2.
  const auto value = node.is_integer() ? node.value<std::int64_t>() : std::nullopt;
  if (value && *value >= low && *value <= high) {
    *field = static_cast<int>(*value);
    return true;
  }
  *why = "is a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  return false;
}

// value<bool>() can convert an integer too; is_boolean() keeps "mute = 1" from counting as true.
bool ApplyBool(const toml::node& node, bool* field, std::string* why) {
  if (const auto value = node.value<bool>(); value && node.is_boolean()) {
    *field = *value;
    return true;
  }
  *why = "is true or false";
  return false;
}

// Built on the first call and shared afterwards. The order here is the order of the written file.
// The ranges and choices named in a comment text are separate from those passed to the Apply
// helpers, so change both together; a new setting that can be overridden also needs its line in
// ApplyOverrides.
const std::vector<SettingRule>& Rules() {
  static const std::vector<SettingRule> rules = {
      {"frontend", "auto (a window on a desktop, else the terminal), window, terminal or headless",
       [](const toml::node& n, FrontendSettings* s, std::string* why) {
         return ApplyChoice(n, {"auto", "window", "terminal", "headless"}, &s->Frontend, why);
       },
       [](const FrontendSettings& s) { return Quoted(s.Frontend); }},
      {"font", "window: ega, vga8, vga9 or the path of a TrueType PC font; \"\" = ega",
       [](const toml::node& n, FrontendSettings* s, std::string* why) {
         const auto value = n.value<std::string>();
         if (!value || !n.is_string() || value->size() > 4096) {
           *why = "is a font name or path in quotes";
           return false;
         }
         s->Font = *value;
         return true;
       },
       [](const FrontendSettings& s) { return Quoted(s.Font); }},
      {"scale", "window: whole times the picture's width (1..16); 0 = the largest that fits the desktop",
       [](const toml::node& n, FrontendSettings* s, std::string* why) {
         return ApplyWhole(n, 0, 16, &s->Scale, why);
       },
       [](const FrontendSettings& s) { return std::to_string(s.Scale); }},
      {"aspect",
       "window: \"4:3\" (the shape of the monitor these screens were drawn for) or \"square\" pixels",
       [](const toml::node& n, FrontendSettings* s, std::string* why) {
         return ApplyChoice(n, {"4:3", "square"}, &s->Aspect, why);
       },
       [](const FrontendSettings& s) { return Quoted(s.Aspect); }},
      {"fullscreen", "window: start full screen (Alt+Enter switches)",
       [](const toml::node& n, FrontendSettings* s, std::string* why) {
         return ApplyBool(n, &s->Fullscreen, why);
       },
       [](const FrontendSettings& s) { return std::string(s.Fullscreen ? "true" : "false"); }},
      {"key_repeat",
       "window: \"game\" (held keys repeat as the game sets) or \"desktop\" (as the desktop does)",
       [](const toml::node& n, FrontendSettings* s, std::string* why) {
         return ApplyChoice(n, {"game", "desktop"}, &s->KeyRepeat, why);
       },
       [](const FrontendSettings& s) { return Quoted(s.KeyRepeat); }},
      {"mute", "start with the sound off",
       [](const toml::node& n, FrontendSettings* s, std::string* why) { return ApplyBool(n, &s->Mute, why); },
       [](const FrontendSettings& s) { return std::string(s.Mute ? "true" : "false"); }},
      {"volume", "loudness of the speaker, 0..100 (50 = the square wave's own level)",
       [](const toml::node& n, FrontendSettings* s, std::string* why) {
         return ApplyWhole(n, 0, 100, &s->Volume, why);
       },
       [](const FrontendSettings& s) { return std::to_string(s.Volume); }},
      {"speaker_filter", "round the square wave's edges as a small speaker cone does",
       [](const toml::node& n, FrontendSettings* s, std::string* why) {
         return ApplyBool(n, &s->SpeakerFilter, why);
       },
       [](const FrontendSettings& s) { return std::string(s.SpeakerFilter ? "true" : "false"); }},
  };
  return rules;
}

std::string Problem(const std::string& file, std::uint32_t line, const std::string& what) {
  return file + ":" + std::to_string(line) + ": " + what + " (ignored)";
}

// A value as the file wrote it, for messages (long ones cut).
std::string Shown(const toml::node& node) {
  std::ostringstream out;
  // visit hands over the node as its concrete type, which is what has a stream operator.
  node.visit([&](const auto& value) { out << value; });
  std::string text = out.str();
  if (text.size() > 40) text = text.substr(0, 40) + "...";
  return text;
}

// Syntax errors reported one by one; past this many the rest of the file is
// left out at once, so a file of bad lines costs a few parses, not one a line.
constexpr int kMaxSyntaxErrors = 16;

// The offset where line `line` (1-based) of text starts, or the text's size.
std::size_t LineStart(const std::string& text, std::uint32_t line) {
  std::size_t start = 0;
  for (std::uint32_t n = 1; n < line && start < text.size(); ++n) {
    const std::size_t end = text.find('\n', start);
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return start;
}

// The start of the last line of text that holds anything.
std::size_t LastLineStart(const std::string& text) {
  // Trailing newlines are skipped first: in "a\nb\n\n" the last character found is "b" at 2, so
  // the result is 2. A text of one line, or of newlines alone, gives 0, which the caller takes as
  // nothing left to keep.
  const std::size_t last = text.find_last_not_of('\n');
  if (last == std::string::npos) return 0;
  const std::size_t newline = text.rfind('\n', last);
  return newline == std::string::npos ? 0 : newline + 1;
}

std::uint32_t LineOf(const std::string& text, std::size_t offset) {
  return 1 + static_cast<std::uint32_t>(
                 std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Parses text; a syntax error is reported and its line left out, until the
// rest parses. Past kMaxSyntaxErrors, or at an error no line can be left out
// for (an unclosed string runs to the end), the file is cut before the
// error's line, or before its last line, until the rest parses; the report
// names the line from which the rest of the file went. Every round removes
// text and the rounds are bounded, so it ends after a few parses.
toml::table ParseLeavingOutBadLines(std::string text, const std::string& file,
                                    std::vector<std::string>* problems) {
  // Set at the first cut and kept. From then on no single lines are removed and later errors are
  // not reported, since they lie in text that is shrinking anyway.
  std::optional<std::string> cut_report;
  // With a limit of 16, rounds 0 to 14 may each leave out a line; a cut starts at round 15 at the
  // latest, which leaves the rounds up to 31 for further cuts.
  for (int round = 0; round < 2 * kMaxSyntaxErrors; ++round) {
    try {
      toml::table table = toml::parse(text, file);
      if (cut_report) problems->push_back(Problem(file, LineOf(text, text.size()), *cut_report));
      return table;
    } catch (const toml::parse_error& error) {
      const std::uint32_t line = std::max<std::uint32_t>(1, error.source().begin.line);
      const std::string what(error.description());
      const std::size_t start = LineStart(text, line);
      // The last line may have no newline; find then gives npos and min brings it back to the
      // text's size. An empty line, or an error at the very end, gives end == start: nothing to
      // erase, so the cut below takes over.
      const std::size_t end = start < text.size() ? std::min(text.find('\n', start), text.size()) : start;
      if (!cut_report && round + 1 < kMaxSyntaxErrors && end > start) {
        problems->push_back(Problem(file, line, what));
        text.erase(start, end - start);  // the line's newline stays: later lines keep their numbers
        continue;
      }
      if (!cut_report) cut_report = what + "; the rest of the file";
      // The error may be placed at the end of the text, where cutting at start would remove
      // nothing; taking the last line's start if that is smaller makes the text shorter in every
      // round.
      const std::size_t cut = std::min(start, LastLineStart(text));
      if (cut == 0) break;
      text.resize(cut);
    }
  }
  // Reached when a cut would leave nothing or the rounds run out. The empty table means no setting
  // changes.
  problems->push_back(Problem(file, 1, "the file cannot be read as settings; the whole file"));
  return {};
}

}  // namespace

// A relative XDG_CONFIG_HOME is passed over, as the XDG rules ask, and HOME is tried next. The
// empty result means no place is known, and ReadSettingsFile treats it like a file that does not
// exist.
std::string SettingsFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config == '/') return std::string(config) + "/yrk/yrk.conf";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::string(home) + "/.config/yrk/yrk.conf";
  return "";
}

// Changes *settings in place, key by key, so good keys take effect even when others are refused.
// An oversized text is turned down before parsing and changes nothing. Syntax problems come first
// in the result, then the unusable keys and values.
std::vector<std::string> ApplySettingsText(std::string_view text, const std::string& file,
                                           FrontendSettings* settings) {
  std::vector<std::string> problems;
  if (text.size() > kMaxSettingsBytes) {
    problems.push_back(Problem(file, 1, "the file is larger than 64 KiB"));
    return problems;
  }
  const toml::table table = ParseLeavingOutBadLines(std::string(text), file, &problems);
  // Reported in the order of their lines, whatever the table's order.
  std::vector<std::pair<std::uint32_t, std::string>> unusable;
  // The table iterates by key, not by place in the file, hence the sort below. A [section] shows
  // up here as one key whose node is a table.
  for (const auto& [key, node] : table) {
    const std::uint32_t line = std::max<std::uint32_t>(1, node.source().begin.line);
    const std::string_view name = key.str();
    const auto& rules = Rules();
    const auto rule =
        std::find_if(rules.begin(), rules.end(), [name](const SettingRule& r) { return name == r.Key; });
    if (rule == rules.end()) {
      unusable.emplace_back(line, Problem(file, line, "no such setting: " + std::string(name)));
      continue;
    }
    std::string why;
    if (!rule->Apply(node, settings, &why))
      unusable.emplace_back(line,
                            Problem(file, line, std::string(rule->Key) + " " + why + ", not " + Shown(node)));
  }
  std::stable_sort(unusable.begin(), unusable.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [line, problem] : unusable) problems.push_back(std::move(problem));
  return problems;
}

// A missing file is no problem: the list is empty and the settings stay as passed in. The
// error_code overload keeps the file check from throwing.
std::vector<std::string> ReadSettingsFile(const std::string& path, FrontendSettings* settings) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {Problem(path, 1, "cannot be opened")};
  // One byte more than the limit is asked for, so ApplySettingsText can tell an oversized file
  // from one that just fits without the whole of it being loaded.
  std::string text(kMaxSettingsBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the eof and fail bits in normal use, so bad() is the test
  // for a real read error; gcount() then gives the true length.
  if (in.bad()) return {Problem(path, 1, "cannot be read")};
  text.resize(static_cast<std::size_t>(in.gcount()));
  return ApplySettingsText(text, path, settings);
}

// Fields without an override keep their value. Values are copied as given, without the range and
// choice checks of the rules.
void ApplyOverrides(const SettingsOverrides& o, FrontendSettings* s) {
  if (o.Frontend) s->Frontend = *o.Frontend;
  if (o.Font) s->Font = *o.Font;
  if (o.Scale) s->Scale = *o.Scale;
  if (o.Aspect) s->Aspect = *o.Aspect;
  if (o.Fullscreen) s->Fullscreen = *o.Fullscreen;
  if (o.KeyRepeat) s->KeyRepeat = *o.KeyRepeat;
  if (o.Mute) s->Mute = *o.Mute;
  if (o.Volume) s->Volume = *o.Volume;
  if (o.SpeakerFilter) s->SpeakerFilter = *o.SpeakerFilter;
}

// Built from the rules alone, so a user's own comments or unknown keys in an earlier file do not
// carry over. The mute rule, for example, gives "# start with the sound off" and then "mute =
// false".
std::string FormatSettings(const FrontendSettings& settings) {
  std::string text =
      "# yrk settings: how worlds are shown and heard (never how they play).\n"
      "# The command line overrides any of them for one run; yrk --help lists the options.\n";
  for (const SettingRule& rule : Rules()) {
    text += "\n# " + std::string(rule.Comment) + "\n";
    text += std::string(rule.Key) + " = " + rule.Format(settings) + "\n";
  }
  return text;
}

bool WriteSettingsFile(const std::string& path, const FrontendSettings& settings, std::string* error) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A failure here is not looked at: if the folder is really absent, the write below fails and
  // reports it.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  const std::string text = FormatSettings(settings);
  if (WriteFileAtomically(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) return true;
  // error may be null, and is left untouched on success.
  if (error != nullptr) *error = "cannot write " + path;
  return false;
}

}  // namespace yrk
