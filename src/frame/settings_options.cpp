/*
 * Declares the settings options on a CLI11 parser and afterwards turns the parse into one-run
 * overrides. Defining binds each option to a field of the caller's SettingsOptions and keeps the
 * option pointer beside it; parsing fills the fields, and the pointers then tell a given value
 * from a default. So the order is define, parse, collect, and both the struct and the CLI::App,
 * which owns the options, must stay alive until the overrides are collected.
 */
#include "frame/settings_options.h"

#include <initializer_list>

namespace yrk {
namespace {

CLI::Validator OneOf(const std::string& option, std::initializer_list<const char*> choices) {
  std::vector<std::string> names(choices.begin(), choices.end());
  // The check runs during parsing, after this function has returned, so it holds its own copies of
  // the name and the choices. An initializer_list does not keep its elements alive.
  return CLI::Validator(
      [option, names](std::string& value) {
        for (const std::string& name : names) {
          // To CLI11 an empty string means the value passed; other text is the error shown. The
          // match is exact, letter case included.
          if (value == name) return std::string();
        }
        std::string list;
        // The first name gets no separator, the last gets " or ", the rest ", ". For --aspect wide
        // the message is "--aspect is 4:3 or square, not wide".
        for (std::size_t i = 0; i < names.size(); ++i)
          list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
        return option + " is " + list + ", not " + value;
      },
      "");
}

template <typename T>
std::optional<T> IfGiven(const CLI::Option* option, const T& value) {
  // The count is what decides, not the value: --volume 50 is an override although 50 is also the
  // default.
  if (option == nullptr || option->count() == 0) return std::nullopt;
  return value;
}

}  // namespace

void DefineSettingsOptions(CLI::App& app, SettingsOptions* o, const std::string& play_group,
                           const std::string& window_group, const std::string& sound_group) {
  o->FrontendOption = app.add_option("--frontend", o->Frontend,
                                     "Default (auto): window when a display is present and opens, else "
                                     "terminal when stdout is a TTY, else headless")
                          ->check(OneOf("--frontend", {"auto", "window", "terminal", "headless"}))
                          ->type_name("window|terminal|headless|auto")
                          ->group(play_group);
  app.add_flag("--write-settings", o->WriteSettings,
               "Write the settings in force (the file's, with this command line's) to the settings "
               "file, every key with a comment, and exit")
      ->group(play_group);

  o->FontOption =
      app.add_option("--font", o->Font, "Font name (ega, vga8, vga9) or path (default: the 8x14 PC font)")
          ->type_name("NAME|PATH")
          ->group(window_group);
  // 0 has to pass the check, since it is the value that asks for the fitted size.
  o->ScaleOption =
      app.add_option("--scale", o->Scale,
                     "Integer scale (at most 16) of the unstretched picture's width (the height "
                     "follows the aspect); 0, the default: the largest that fits in 90% of the desktop")
          ->check(CLI::NonNegativeNumber)
          ->type_name("N")
          ->group(window_group);
  o->AspectOption = app.add_option("--aspect", o->Aspect,
                                   "The picture's shape: 4:3 (default, the monitor's proportions) or square "
                                   "pixels")
                        ->check(OneOf("--aspect", {"4:3", "square"}))
                        ->type_name("4:3|square")
                        ->group(window_group);
  // The "!" makes --no-fullscreen store false while still counting as given, so it can override a
  // true from the settings file. --mute and --speaker-filter work the same way.
  o->FullscreenOption = app.add_flag("--fullscreen,!--no-fullscreen", o->Fullscreen,
                                     "Start full screen (or not); Alt+Enter switches")
                            ->group(window_group);
  o->KeyRepeatOption = app.add_option("--key-repeat", o->KeyRepeat,
                                      "Held keys repeat as the game sets (game, default) or as the desktop "
                                      "does (desktop)")
                           ->check(OneOf("--key-repeat", {"game", "desktop"}))
                           ->type_name("game|desktop")
                           ->group(window_group);

  o->MuteOption =
      app.add_flag("--mute,!--no-mute", o->Mute, "Start with the sound off (or on)")->group(sound_group);
  o->VolumeOption =
      app.add_option("--volume", o->Volume,
                     "Loudness of the speaker, 0..100 (default 50: the square wave's own level)")
          ->check(CLI::Range(0, 100))
          ->type_name("0..100")
          ->group(sound_group);
  o->FilterOption = app.add_flag("--speaker-filter,!--no-speaker-filter", o->SpeakerFilter,
                                 "Round the square wave's edges as a small speaker cone does (default off)")
                        ->group(sound_group);
}

// Call this only after parsing; before it every count is 0 and all the overrides come back unset.
// WriteSettings is not carried over, as it is a request to the program and not a setting.
SettingsOverrides OverridesOf(const SettingsOptions& o) {
  SettingsOverrides overrides;
  overrides.Frontend = IfGiven(o.FrontendOption, o.Frontend);
  overrides.Font = IfGiven(o.FontOption, o.Font);
  overrides.Scale = IfGiven(o.ScaleOption, o.Scale);
  overrides.Aspect = IfGiven(o.AspectOption, o.Aspect);
  overrides.Fullscreen = IfGiven(o.FullscreenOption, o.Fullscreen);
  overrides.KeyRepeat = IfGiven(o.KeyRepeatOption, o.KeyRepeat);
  overrides.Mute = IfGiven(o.MuteOption, o.Mute);
  overrides.Volume = IfGiven(o.VolumeOption, o.Volume);
  overrides.SpeakerFilter = IfGiven(o.FilterOption, o.SpeakerFilter);
  return overrides;
}

}  // namespace yrk
