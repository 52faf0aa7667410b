#pragma once
// The command-line options of the settings (front-end, window, sound), each
// overriding the settings file for one run, and --write-settings. Part of
// the program, not the engine: only main parses the command line.
#include <CLI/CLI.hpp>
#include <string>

#include "frame/settings_file.h"

namespace yrk {

struct SettingsOptions {
  std::string Frontend, Font, Aspect, KeyRepeat;
  int Scale = 0;
  int Volume = 50;
  bool Fullscreen = false, Mute = false, SpeakerFilter = false;
  bool WriteSettings = false;
  // The options, to tell which were given.
  CLI::Option *FrontendOption = nullptr, *FontOption = nullptr, *AspectOption = nullptr,
              *KeyRepeatOption = nullptr, *ScaleOption = nullptr, *VolumeOption = nullptr,
              *FullscreenOption = nullptr, *MuteOption = nullptr, *FilterOption = nullptr;
};

// --frontend goes in play_group, the window options in window_group, the
// sound options in sound_group.
void DefineSettingsOptions(CLI::App& app, SettingsOptions* options, const std::string& play_group,
                           const std::string& window_group, const std::string& sound_group);

// The settings given on the command line (after parsing).
SettingsOverrides OverridesOf(const SettingsOptions& options);

}  // namespace yrk
