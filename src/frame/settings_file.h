#pragma once
// The front-end settings that persist between runs: the settings file
// ($XDG_CONFIG_HOME/yrk/yrk.conf, a TOML file), the command line's one-run
// overrides, and the commented file --write-settings writes. Nothing of how
// a world plays is a setting here: these choose how it is shown and heard.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yrk {

struct FrontendSettings {
  std::string Frontend = "auto";  // auto, window, terminal or headless
  std::string Font;               // name or path; "" = the 8x14 PC font
  int Scale = 0;                  // window: integer scale; 0 = fit the desktop
  std::string Aspect = "4:3";     // window: 4:3 or square
  bool Fullscreen = false;
  std::string KeyRepeat = "game";  // window: game (the repeat the game sets) or desktop
  bool Mute = false;
  int Volume = 50;  // 0..100
  bool SpeakerFilter = false;
  bool operator==(const FrontendSettings&) const = default;
};

// The settings given on the command line for one run; unset ones come from
// the file, or from the defaults.
struct SettingsOverrides {
  std::optional<std::string> Frontend, Font, Aspect, KeyRepeat;
  std::optional<int> Scale, Volume;
  std::optional<bool> Fullscreen, Mute, SpeakerFilter;
};

// Settings files larger than this are not read.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// $XDG_CONFIG_HOME/yrk/yrk.conf, else $HOME/.config/yrk/yrk.conf; "" when
// neither variable is set.
std::string SettingsFilePath();

// Applies the settings in text (read from the file named file) over
// *settings. A setting that cannot be used is left as it was and reported
// as "file:line: what is wrong"; the reports are returned.
std::vector<std::string> ApplySettingsText(std::string_view text, const std::string& file,
                                           FrontendSettings* settings);

// The same for the file at path; a missing file is no problem.
std::vector<std::string> ReadSettingsFile(const std::string& path, FrontendSettings* settings);

void ApplyOverrides(const SettingsOverrides& overrides, FrontendSettings* settings);

// The settings as a settings file: every key, each with a comment.
std::string FormatSettings(const FrontendSettings& settings);

// Writes FormatSettings to path (its folder created when missing), replacing
// the file only once the new one is complete.
bool WriteSettingsFile(const std::string& path, const FrontendSettings& settings, std::string* error);

}  // namespace yrk
