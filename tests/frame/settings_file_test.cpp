/*
 * Checks how the front end's settings are put together from defaults, the text of a settings file
 * and the command line, and how they are written out and found on disk. Most cases go through
 * Resolved, which applies the file text and then the overrides to a fresh FrontendSettings and
 * hands back the problems found on the way. Settings are compared as a whole, so a key that
 * changed by accident fails a case too. The last test works on the environment of the process and
 * has to put it back.
 */
#include "frame/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace yrk {
namespace {

// The order gives the precedence: the file is laid over the defaults and the overrides over both.
// The text is passed in directly, and "yrk.conf" is just the name that the reports show.
FrontendSettings Resolved(const std::string& file_text, const SettingsOverrides& cli,
                          std::vector<std::string>* problems = nullptr) {
  FrontendSettings settings;
  const auto found = ApplySettingsText(file_text, "yrk.conf", &settings);
  if (problems != nullptr) *problems = found;
  ApplyOverrides(cli, &settings);
  return settings;
}

// Each setting comes from the command line when given there, else from the
// file, else from the defaults.
TEST(SettingsFileTest, CommandLineOverFileOverDefaults) {
  FrontendSettings defaults;
  struct Case {
    const char* Name;
    std::string File;
    SettingsOverrides Cli;
    FrontendSettings Expected;
  };
  // Builds an expected value from the defaults plus one change, so a case names only the fields it
  // is about.
  auto with = [&](auto change) {
    FrontendSettings s = defaults;
    change(s);
    return s;
  };
  SettingsOverrides volume_10;
  volume_10.Volume = 10;
  SettingsOverrides unmute_and_window;
  // An override that was given as false is not the same as one left out: it has to beat "mute =
  // true" in the file.
  unmute_and_window.Mute = false;
  unmute_and_window.Frontend = "window";
  SettingsOverrides square_scale_3;
  square_scale_3.Aspect = "square";
  square_scale_3.Scale = 3;
  // In the last case the file asks for scale 2 and the command line for 3, so 3 wins while the
  // other keys come from the file. Its expected value lists the fields in the order in which
  // FrontendSettings declares them, so a field added in the middle would shift the rest.
  const Case cases[] = {
      {"nothing given", "", {}, defaults},
      {"file only",
       "volume = 80\naspect = \"square\"\nspeaker_filter = true\n",
       {},
       with([](FrontendSettings& s) {
         s.Volume = 80;
         s.Aspect = "square";
         s.SpeakerFilter = true;
       })},
      {"command line only", "", volume_10, with([](FrontendSettings& s) { s.Volume = 10; })},
      {"command line beats file", "volume = 80\nfont = \"vga9\"\n", volume_10, with([](FrontendSettings& s) {
         s.Volume = 10;
         s.Font = "vga9";
       })},
      {"a false flag beats a true file", "mute = true\nfrontend = \"terminal\"\nfullscreen = true\n",
       unmute_and_window, with([](FrontendSettings& s) {
         s.Frontend = "window";
         s.Fullscreen = true;
       })},
      {"every key of the file",
       "frontend = 'headless'\nfont = '/x/y.ttf'\nscale = 2\naspect = 'square'\n"
       "fullscreen = true\nkey_repeat = 'desktop'\nmute = true\nvolume = 0\n"
       "speaker_filter = true\n",
       square_scale_3, FrontendSettings{"headless", "/x/y.ttf", 3, "square", true, "desktop", true, 0, true}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    EXPECT_EQ(Resolved(c.File, c.Cli, &problems), c.Expected) << c.Name;
    EXPECT_TRUE(problems.empty()) << c.Name << ": " << (problems.empty() ? "" : problems[0]);
  }
}

// A setting that cannot be used is reported with its file and line, and
// leaves the default (or the line before it) in force; the rest still apply.
TEST(SettingsFileTest, BadSettingsAreReportedByLineAndIgnored) {
  struct Case {
    std::string File;
    // A piece of the message is enough, but there must be exactly one message per case.
    std::string Report;  // part of the one problem reported
    FrontendSettings Expected;
  };
  // The expected results when just the good line of a case took effect.
  FrontendSettings loud;
  loud.Volume = 90;
  FrontendSettings muted;
  muted.Mute = true;
  // The good line stands before the bad one in some cases and after it in others, so reading must
  // go on past an error. With "[window]" the scale below belongs to that table and does not set
  // the scale of the program. A volume of 50.5 is refused, not rounded. A second volume line is an
  // error in itself, and the first one stays in force.
  const Case cases[] = {
      {"volume = 90\nvolume_x = 1\n", "yrk.conf:2: no such setting: volume_x", loud},
      {"volume = 90\nscale = 17\n", "yrk.conf:2: scale is a whole number from 0 to 16, not 17", loud},
      {"volume = 90\nvolume = 101\n", "yrk.conf:2:", loud},  // the second is a redefinition
      {"\n\nvolume = 90\naspect = 'wide'\n", "yrk.conf:4: aspect is one of 4:3, square, not 'wide'", loud},
      {"mute = 1\n", "yrk.conf:1: mute is true or false, not 1", FrontendSettings{}},
      {"mute = true\nvolume = \nfont = 'vga8'\n", "yrk.conf:2:",
       [] {
         FrontendSettings s;
         s.Mute = true;
         s.Font = "vga8";
         return s;
       }()},
      {"mute = true\n[window]\nscale = 2\n", "yrk.conf:2: no such setting: window", muted},
      {"mute = true\nfrontend = 'wayland'\n", "frontend is one of auto, window, terminal, headless", muted},
      {"volume = 50.5\n", "yrk.conf:1: volume is a whole number", FrontendSettings{}},
      {"\xff\xfe = 3\nmute = true\n", "yrk.conf:1:", muted},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    EXPECT_EQ(Resolved(c.File, {}, &problems), c.Expected) << c.File;
    // Stops here when the count is wrong, because the next lines read the first entry.
    ASSERT_EQ(problems.size(), 1u) << c.File;
    EXPECT_NE(problems[0].find(c.Report), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("(ignored)"), std::string::npos) << problems[0];
  }
}

// A file of many lines that are not settings costs a few parses: after 16
// reports the rest of the file is left out, the lines before it still apply.
TEST(SettingsFileTest, ManyBadLinesLeaveOutTheRestOfTheFile) {
  std::string text = "volume = 90\n";
  for (int i = 0; i < 3000; ++i) text += "not a setting\n";
  text += "mute = true\n";
  std::vector<std::string> problems;
  FrontendSettings expected;
  expected.Volume = 90;
  EXPECT_EQ(Resolved(text, {}, &problems), expected);
  ASSERT_EQ(problems.size(), 16u);
  EXPECT_NE(problems[0].find("yrk.conf:2:"), std::string::npos) << problems[0];
  EXPECT_NE(problems[15].find("yrk.conf:17:"), std::string::npos) << problems[15];
  EXPECT_NE(problems[15].find("the rest of the file (ignored)"), std::string::npos) << problems[15];
  // An unterminated string runs to the end: nothing can be left out for it.
  EXPECT_EQ(Resolved("volume = 90\nfont = \"\"\"open\nmute = true\n", {}, &problems), expected);
  ASSERT_FALSE(problems.empty());
}

TEST(SettingsFileTest, AnOversizedFileIsNotRead) {
  // The text is over the limit by just the 12 bytes of its first line. The filler is one long
  // comment, so nothing but the size can be the cause, and even the good first line must not
  // apply.
  std::string text = "volume = 90\n";
  text += std::string(kMaxSettingsBytes, '#');
  std::vector<std::string> problems;
  EXPECT_EQ(Resolved(text, {}, &problems), FrontendSettings{});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("larger than 64 KiB"), std::string::npos);
}

// What --write-settings writes reads back as the same settings, with every
// key present and commented.
TEST(SettingsFileTest, WrittenSettingsReadBackTheSame) {
  // The font path of the second sample holds both kinds of quote, so it comes back whole only when
  // the writer escapes it properly.
  const FrontendSettings samples[] = {
      FrontendSettings{},
      FrontendSettings{"terminal", "/fonts/it's \"odd\".ttf", 4, "square", true, "desktop", true, 0, true},
  };
  for (const FrontendSettings& s : samples) {
    const std::string text = FormatSettings(s);
    for (const char* key : {"frontend", "font", "scale", "aspect", "fullscreen", "key_repeat", "mute",
                            "volume", "speaker_filter"}) {
      // The newline before and the " = " after the name make sure that the key starts a line and
      // is not just a word inside a comment.
      const std::size_t at = text.find("\n" + std::string(key) + " = ");
      ASSERT_NE(at, std::string::npos) << key;
      // The match starts at the newline that ends the line above. Searching back from the
      // character before it finds where that line begins, and its first two characters must be "#
      // ".
      EXPECT_EQ(text.substr(text.rfind('\n', at - 1) + 1, 2), "# ") << key << ": no comment above";
    }
    FrontendSettings back;
    back.Volume = 77;  // overwritten by the file
    EXPECT_TRUE(ApplySettingsText(text, "yrk.conf", &back).empty());
    EXPECT_EQ(back, s);
  }
}

TEST(SettingsFileTest, FileLivesInTheConfigFolder) {
  struct Case {
    // Each case sets both variables, so nothing carries over from the case before.
    const char* Config;  // XDG_CONFIG_HOME, null for unset
    const char* Home;
    std::string Expected;
  };
  const Case cases[] = {
      {"/cfg", "/home/x", "/cfg/yrk/yrk.conf"},
      {nullptr, "/home/x", "/home/x/.config/yrk/yrk.conf"},
      {"relative/cfg", "/home/x", "/home/x/.config/yrk/yrk.conf"},  // only an absolute folder counts
      {nullptr, nullptr, ""},
  };
  // The values are copied into strings because a pointer from getenv may no longer hold after
  // setenv or unsetenv.
  const std::string old_config =
      std::getenv("XDG_CONFIG_HOME") != nullptr ? std::getenv("XDG_CONFIG_HOME") : "";
  const std::string old_home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  for (const Case& c : cases) {
    // A null pointer means that the variable is removed. The last argument of setenv makes it
    // replace a value that is already there.
    c.Config != nullptr ? setenv("XDG_CONFIG_HOME", c.Config, 1) : unsetenv("XDG_CONFIG_HOME");
    c.Home != nullptr ? setenv("HOME", c.Home, 1) : unsetenv("HOME");
    EXPECT_EQ(SettingsFilePath(), c.Expected);
  }
  // The environment belongs to the whole process, so tests that run later would otherwise see the
  // values of the last case.
  old_config.empty() ? unsetenv("XDG_CONFIG_HOME") : setenv("XDG_CONFIG_HOME", old_config.c_str(), 1);
  old_home.empty() ? unsetenv("HOME") : setenv("HOME", old_home.c_str(), 1);
}

}  // namespace
}  // namespace yrk
