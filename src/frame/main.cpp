// Program entry: the command line, the choice of front-end, and the files
// written at exit (screen dump, screenshot, audio recording). The start-up and
// shutdown sequence itself lives in frame/program.cpp.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "frame/demo_session.h"
#include "frame/installed_files.h"
#include "frame/program.h"
#include "frame/settings_file.h"
#include "frame/settings_options.h"
#include "platform/audio/speaker_recorder.h"
#include "platform/demo/paced_platform.h"
#include "platform/frontend_shared.h"
#include "platform/frontends.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_script.h"
#include "platform/modules/frontend_modules.h"
#include "platform/platform.h"
#include "platform/render/pc_font.h"
#include "platform/screen_checks.h"
#include "platform/screen_dump.h"
#include "video/video.h"
#include "worldsrc/editor_marks.h"

namespace {

// The engine always ends with 0; these statuses are the command line's own,
// for tools that drive the program: a malformed command line or key script,
// and a front-end that cannot start or a dump that cannot be written.
constexpr int kUsageError = 2;
constexpr int kStartError = 1;
// A screen comparison (EXPECT: or --expect-screen) failed.
constexpr int kScreenMismatch = 4;

// The groups of --help.
const char* const kPlayGroup = "Play";
const char* const kWindowGroup = "Window";
const char* const kHeadlessGroup = "Headless and tests";
const char* const kSoundGroup = "Sound";
const char* const kDemoGroup = "Demos";

struct CommandLine {
  std::optional<std::string> World;
  yrk::SettingsOptions Settings;
  bool Headless = false;
  std::string Seed;
  std::string Keys;
  std::string KeysFile;
  std::string LingerHsec = "50";
  std::string MaxTimeHsec = "60000";
  std::string DumpScreen;
  std::string ExpectScreen;
  bool UpdateExpected = false;
  std::string Screenshot;
  std::string RecordAudio;
  bool Edit = false;
  std::string RecordDemo;
  std::string PlayDemo;
  std::string TimeDemo;
  bool Force = false;
};

// Unsigned decimal number no larger than max; anything else is refused.
std::optional<std::uint64_t> ParseCount(const std::string& text, std::uint64_t max) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > max)
    return std::nullopt;
  return value;
}

int UsageError(const std::string& message) {
  std::cerr << "yrk: " << message << "\nRun with --help for more information.\n";
  return kUsageError;
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// The window and terminal run on the headless clock model paced to the wall
// clock (platform/demo/paced_platform.h), so that what is played can be
// recorded and played back exactly.
std::unique_ptr<yrk::Platform> Paced(std::unique_ptr<yrk::Platform> inner, const yrk::FrontendOptions& options,
                                     yrk::PacedMode mode) {
  if (!inner) return nullptr;
  return std::make_unique<yrk::PacedPlatform>(std::move(inner), options, mode);
}

// The window or terminal from its module, paced; null when it does not
// start. A front-end asked for by name that does not start is reported;
// the automatic choice falls back quietly.
std::unique_ptr<yrk::Platform> OpenFrontend(const std::string& name, const yrk::FrontendOptions& paced_options,
                                            yrk::PacedMode mode, bool report, int* status) {
  const yrk::FrontendOptions inner = yrk::PacedInnerOptions(paced_options);
  yrk::FrontendFailure failure = yrk::FrontendFailure::kNone;
  std::string error;
  auto platform = name == "window" ? yrk::OpenWindowPlatform(inner, &failure, &error)
                                   : yrk::OpenTerminalPlatform(inner, &failure, &error);
  if (!platform && report) {
    if (failure == yrk::FrontendFailure::kUnavailable)
      std::cerr << "yrk: the " << name << " front-end is not available: " << error << "\n";
    else
      std::cerr << "yrk: the " << name << " front-end cannot start" << (error.empty() ? "" : ": " + error) << "\n";
    *status = kStartError;
  }
  return Paced(std::move(platform), paced_options, mode);
}

// A headless run takes `options` as they are; a window or terminal takes
// them with the time of day of the start, unless a demo brings its own
// (read only when one is tried: a headless start needs no time zone).
std::unique_ptr<yrk::Platform> StartFrontend(const std::string& choice, const yrk::FrontendOptions& options,
                                             bool demo_clock, yrk::PacedMode mode, int* status) {
  std::optional<yrk::FrontendOptions> paced;
  const auto paced_options = [&]() -> const yrk::FrontendOptions& {
    if (!paced) {
      paced = options;
      if (!demo_clock) paced->ClockStartHsec = yrk::HsecOfDay(yrk::LocalTimeOfDay());
    }
    return *paced;
  };
  if (choice == "window" || choice == "terminal") return OpenFrontend(choice, paced_options(), mode, true, status);
  if (choice == "headless") return yrk::MakeHeadlessPlatform(options);
  // No choice made: the window on a desktop, else the terminal, else headless.
  if (HasDisplay()) {
    if (auto platform = OpenFrontend("window", paced_options(), mode, false, status)) return platform;
  }
  if (isatty(STDOUT_FILENO) != 0) {
    if (auto platform = OpenFrontend("terminal", paced_options(), mode, false, status)) return platform;
  }
  return yrk::MakeHeadlessPlatform(options);
}

// The clock model of a running front-end: the headless platform itself, or
// the one under a paced window or terminal.
const yrk::HeadlessPlatform* ClockOf(yrk::Platform* platform) {
  if (const auto* paced = dynamic_cast<yrk::PacedPlatform*>(platform)) return &paced->Clock();
  return dynamic_cast<yrk::HeadlessPlatform*>(platform);
}

// Writes the files asked for at exit; returns false when the screen dump
// could not be written (a screenshot or recording failure is only reported).
bool WriteExitFiles(const CommandLine& cli, const yrk::ScreenFrame& frame, const yrk::PcFont& font,
                    const yrk::SpeakerRecorder& recorder, std::uint64_t end_us) {
  bool ok = true;
  std::string error;
  if (!cli.DumpScreen.empty() && !yrk::WriteScreenDump(frame, cli.DumpScreen, &error)) {
    std::cerr << "yrk: --dump-screen: " << error << "\n";
    ok = false;
  }
  if (!cli.Screenshot.empty() && !yrk::WriteScreenshot(frame, font, cli.Screenshot, &error))
    std::cerr << "yrk: --screenshot: " << error << "\n";
  if (!cli.RecordAudio.empty() && !recorder.WriteWav(cli.RecordAudio, end_us, &error))
    std::cerr << "yrk: --record-audio: " << error << "\n";
  return ok;
}

// Where files go, for the end of --help.
std::string FilesFooter() {
  return "Files:\n"
         "  $XDG_CONFIG_HOME/yrk/yrk.conf (default ~/.config/yrk/yrk.conf)\n"
         "      the settings (TOML: frontend, font, scale, aspect, fullscreen, key_repeat, mute,\n"
         "      volume, speaker_filter); the command line overrides them for one run\n"
         "  WORLD.YRK and its companions WORLD.CFG, .INI, .HLP, .HI, *.OBJ in the world's folder\n"
         "      a bare world name is looked for in the current folder, then in the folder of the\n"
         "      world loaded last, then in the user data folder; with none named an installed yrk\n"
         "      opens PREFIX/share/yrk/worlds/" YRK_DEMO_WORLD "\n"
         "  saved games *.SAV, high scores WORLD.HI, OUTPUT.TXT: the world's folder, or when it\n"
         "      cannot be written $XDG_DATA_HOME/yrk/ (default ~/.local/share/yrk/)\n"
         "  kelpoyrk.cfg in the current folder: the start-up world and questions";
}

void DefineOptions(CLI::App& app, CommandLine& cli) {
  app.get_help_ptr()->group(kPlayGroup);
  app.add_option("WORLD", cli.World, "World file to open at start, with or without .YRK");
  app.add_flag("--edit", cli.Edit,
               "Start in the board editor on WORLD (a new, empty world when none is named); "
               "leaving the editor shows the title screen")
      ->group(kPlayGroup);
  yrk::DefineSettingsOptions(app, &cli.Settings, kPlayGroup, kWindowGroup, kSoundGroup);
  app.add_flag("--headless", cli.Headless, "Same as --frontend headless")->group(kHeadlessGroup);
  app.add_option("--seed", cli.Seed,
                 "Seed of the engine's random generator (unsigned 32-bit); without it, "
                 "seeded from the time of day")
      ->type_name("N")
      ->group(kHeadlessGroup);
  auto* keys = app.add_option("--keys", cli.Keys, "A key script (below), delivered as typed keys")
                   ->type_name("SCRIPT")
                   ->group(kHeadlessGroup);
  app.add_option("--keys-file", cli.KeysFile, "The same, read from a file")
      ->type_name("FILE")
      ->excludes(keys)
      ->group(kHeadlessGroup);
  app.add_option("--linger", cli.LingerHsec,
                 "Headless: once the key script is used up, run H more hundredths of virtual "
                 "time, then stop (default 50)")
      ->type_name("H")
      ->group(kHeadlessGroup);
  app.add_option("--max-time", cli.MaxTimeHsec,
                 "Headless: stop after H hundredths of virtual time in all (default 60000)")
      ->type_name("H")
      ->group(kHeadlessGroup);
  app.add_option("--dump-screen", cli.DumpScreen,
                 "At exit (headless: when the run stops) write the 80x25 screen: 25 lines of 80 "
                 "characters (code page 437 as UTF-8), an empty line, 25 lines of 160 hex digits "
                 "(the attribute bytes)")
      ->type_name("FILE")
      ->group(kHeadlessGroup);
  app.add_option("--expect-screen", cli.ExpectScreen,
                 "When the run stops (or at exit), compare the screen with this dump; a "
                 "difference is printed row by row and the exit status is 4")
      ->type_name("FILE")
      ->group(kHeadlessGroup);
  app.add_flag("--update-expected", cli.UpdateExpected,
               "Write the screens of --expect-screen and EXPECT:FILE into their files instead "
               "of comparing them")
      ->group(kHeadlessGroup);
  app.add_option("--screenshot", cli.Screenshot,
                 "At exit (headless: when the run stops), a PNG of the screen as the window "
                 "front-end draws it, unscaled")
      ->type_name("FILE.png")
      ->group(kHeadlessGroup);
  app.add_option("--record-audio", cli.RecordAudio,
                 "The speaker output of the whole run, mono 16-bit PCM, 44100 Hz (the square "
                 "wave itself: no volume, no filter)")
      ->type_name("FILE.wav")
      ->group(kSoundGroup);
  auto* record = app.add_option("--record-demo", cli.RecordDemo,
                                "Record the game played (any front-end) into a demo file")
                     ->type_name("FILE")
                     ->group(kDemoGroup);
  auto* play = app.add_option("--play-demo", cli.PlayDemo,
                              "Play a demo back (any front-end); the run then stops as a key script's "
                              "end does, after --linger")
                   ->type_name("FILE")
                   ->excludes(record)
                   ->group(kDemoGroup);
  auto* timedemo = app.add_option("--timedemo", cli.TimeDemo,
                                  "Play a demo headless as fast as possible and print the ticks, the "
                                  "wall time and the ticks per second")
                       ->type_name("FILE")
                       ->excludes(record)
                       ->excludes(play)
                       ->group(kDemoGroup);
  app.add_flag("--force", cli.Force, "Play a demo even when its world's SHA-256 differs")->group(kDemoGroup);
  for (const char* name : {"--keys", "--keys-file", "--seed"}) {
    play->excludes(app.get_option(name));
    timedemo->excludes(app.get_option(name));
  }
  app.set_version_flag("--version", YRK_VERSION)->group(kPlayGroup);
  app.footer(
      "Key scripts: tokens separated by white space. A single character is that key as "
      "typed; UP DOWN LEFT RIGHT PGUP PGDN HOME END INS DEL ENTER ESC SPACE TAB BACKSPACE "
      "F1..F10 are those keys; SHIFT+UP (DOWN, LEFT, RIGHT) is the arrow with shift held; "
      "\"text\" types each character (\\\" for a quote); WAIT:H lets H hundredths pass. "
      "Keys arrive one hundredth apart. Headless only: DUMP:FILE writes the screen at that "
      "point of the script and EXPECT:FILE compares it with a dump (FILE relative to the "
      "current directory, without white space). Exit status 4: a screen comparison failed.\n\n"
      "Demos: --record-demo FILE records the keys of a game with their times; --play-demo "
      "FILE plays it back (its world found as a WORLD is, or the WORLD given); --linger 0 "
      "stops where the recording stopped. A demo that cannot be played: exit status 2.\n\n" +
      FilesFooter());
}

// A key script file larger than this is refused rather than read whole.
constexpr std::streamsize kMaxKeyScriptBytes = 4 << 20;

bool ReadKeyScriptFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text->resize(kMaxKeyScriptBytes + 1);
  in.read(text->data(), kMaxKeyScriptBytes + 1);
  if (in.bad() || in.gcount() > kMaxKeyScriptBytes) return false;
  text->resize(static_cast<std::size_t>(in.gcount()));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"yrk: an engine for text-mode tile-based adventure worlds", "yrk"};
  CommandLine cli;
  DefineOptions(app, cli);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what());
  }

  // Settings: the defaults, then the settings file, then this command line.
  yrk::FrontendSettings settings;
  const std::string settings_path = yrk::SettingsFilePath();
  for (const std::string& problem : yrk::ReadSettingsFile(settings_path, &settings))
    std::cerr << "yrk: " << problem << "\n";
  yrk::ApplyOverrides(yrk::OverridesOf(cli.Settings), &settings);
  if (cli.Settings.WriteSettings) {
    std::string error;
    if (settings_path.empty() || !yrk::WriteSettingsFile(settings_path, settings, &error)) {
      std::cerr << "yrk: --write-settings: " << (settings_path.empty() ? "neither XDG_CONFIG_HOME nor HOME is set" : error) << "\n";
      return kStartError;
    }
    std::cout << "yrk: wrote the settings to " << settings_path << "\n";
    return 0;
  }

  yrk::ProgramOptions program;
  program.WorldArgument = cli.World;
  program.EditAtStart = cli.Edit;
  // An installed program with no world named opens the installed demo world;
  // the editor with no world named starts a new one.
  if (!cli.Edit) program.DefaultWorld = yrk::InstalledDemoWorld(YRK_DEMO_WORLD);
  if (!cli.Seed.empty()) {
    const auto seed = ParseCount(cli.Seed, UINT32_MAX);
    if (!seed) return UsageError("--seed needs an unsigned 32-bit number, not '" + cli.Seed + "'");
    program.Seed = static_cast<std::uint32_t>(*seed);
  }
  const std::uint64_t max_hsec = yrk::kMaxScriptUs / 10000;
  const auto linger = ParseCount(cli.LingerHsec, max_hsec);
  if (!linger) return UsageError("--linger needs a number of hundredths, not '" + cli.LingerHsec + "'");
  const auto max_time = ParseCount(cli.MaxTimeHsec, max_hsec);
  if (!max_time)
    return UsageError("--max-time needs a number of hundredths, not '" + cli.MaxTimeHsec + "'");

  std::string script_text = cli.Keys;
  if (!cli.KeysFile.empty() && !ReadKeyScriptFile(cli.KeysFile, &script_text))
    return UsageError("cannot read the key script file " + cli.KeysFile + " (at most 4 MiB)");
  yrk::FrontendOptions frontend;
  std::string error;
  if (!yrk::ParseKeyScript(script_text, &frontend.Keys, &error)) return UsageError(error);
  // A demo to play gives the world, the seed, the clock, the start-up lines and the keys.
  const std::string& demo_path = cli.TimeDemo.empty() ? cli.PlayDemo : cli.TimeDemo;
  yrk::DemoFile demo;
  if (!demo_path.empty()) {
    std::string world;
    if (!yrk::LoadDemo(demo_path, cli.World, program.DefaultWorld, cli.Force, &demo, &world, &error)) {
      std::cerr << "yrk: " << error << "\n";
      return kUsageError;
    }
    program.WorldArgument = world;
    program.Seed = demo.Seed;
    program.StartupLines = demo.StartupLines;
    frontend.Keys = yrk::DemoKeyScript(demo);
    frontend.ClockStartHsec = demo.ClockStartHsec;
  }
  // A recording is of the world named, else of the installed demo world.
  const bool recording = !cli.RecordDemo.empty();
  const std::string recorded_world = cli.World ? *cli.World : program.DefaultWorld;
  if (recording && recorded_world.empty()) return UsageError("--record-demo needs the WORLD to record a game of");
  // Every expected screen is read now: a bad one refuses the run at once.
  yrk::ScreenChecks checks(frontend.Keys.Checkpoints, cli.ExpectScreen, cli.UpdateExpected);
  if (!checks.Load(&error)) {
    std::cerr << "yrk: " << error << "\n";
    return kUsageError;
  }

  // The screenshot is drawn with the font the window uses, read before the
  // run so that a font (or the pictures module) that cannot be used ends the
  // program at once.
  yrk::PcFont screenshot_font;
  if (!cli.Screenshot.empty()) {
    if (!yrk::PicturesAvailable(&error)) {
      std::cerr << "yrk: --screenshot: " << error << "\n";
      return kStartError;
    }
    if (!yrk::LoadScreenshotFont(settings.Font, &screenshot_font, &error)) {
      std::cerr << "yrk: --font: " << error << "\n";
      return kStartError;
    }
  }
  yrk::SpeakerRecorder recorder;
  frontend.Font = settings.Font;
  frontend.Scale = settings.Scale;
  frontend.SquarePixels = settings.Aspect == "square";
  frontend.Fullscreen = settings.Fullscreen;
  frontend.DesktopKeyRepeat = settings.KeyRepeat == "desktop";
  frontend.Mute = settings.Mute;
  frontend.Volume = settings.Volume;
  frontend.SpeakerFilter = settings.SpeakerFilter;
  frontend.Recorder = cli.RecordAudio.empty() ? nullptr : &recorder;
  frontend.LingerUs = *linger * 10000;
  frontend.MaxTimeUs = *max_time * 10000;
  frontend.KeepLastFrame = false;  // the dumps and checks read ScreenCells()
  yrk::Platform* running = nullptr;
  // Headless, the files and checks take the screen as it stands at the stop.
  std::optional<yrk::ScreenFrame> stop_screen;
  frontend.OnStop = [&] { stop_screen = yrk::ScreenCells(); };
  frontend.OnCheckpoint = [&](std::size_t index) { checks.AtCheckpoint(index, yrk::ScreenCells()); };
  // Writes the files, makes the last comparison and tells the results.
  const auto finish = [&](const yrk::ScreenFrame& end_screen) {
    const yrk::ScreenFrame& screen = stop_screen ? *stop_screen : end_screen;
    checks.AtStop(screen);
    const bool written = WriteExitFiles(cli, screen, screenshot_font, recorder, running->NowUs());
    std::cerr << checks.Finish();
    if (!written || checks.WriteFailed()) return kStartError;
    return checks.ComparisonFailed() ? kScreenMismatch : 0;
  };
  frontend.OnOverrun = [&] { finish(yrk::ScreenCells()); };

  // Checkpoints run on virtual time: a window or terminal run refuses them,
  // before it starts when asked for by name.
  const bool timing = !cli.TimeDemo.empty();
  const std::string choice = cli.Headless || timing ? "headless" : settings.Frontend;
  const auto refuses_checkpoints = [&](const std::string& name) {
    if (frontend.Keys.Checkpoints.empty() || name == "auto" || name == "headless") return false;
    std::cerr << "yrk: DUMP: and EXPECT: checkpoints need a headless run (--headless)\n";
    return true;
  };
  if (refuses_checkpoints(choice)) return kUsageError;
  int status = 0;
  const yrk::PacedMode mode = !demo_path.empty() ? yrk::PacedMode::kPlayback
                              : recording        ? yrk::PacedMode::kRecord
                                                 : yrk::PacedMode::kPlay;
  std::unique_ptr<yrk::Platform> platform = StartFrontend(choice, frontend, !demo_path.empty(), mode, &status);
  if (!platform) return status;
  running = platform.get();
  if (refuses_checkpoints(platform->Name())) return kUsageError;
  const yrk::HeadlessPlatform* clock = ClockOf(platform.get());
  if (recording) {
    // The seed is always stored: without --seed it is the clock's, as the engine's would be.
    if (!program.Seed) program.Seed = clock->ClockStartHsec();
    if (!yrk::BeginDemo(recorded_world, *program.Seed, clock->ClockStartHsec(), &demo, &error)) {
      platform.reset();  // the terminal is restored before the message
      std::cerr << "yrk: --record-demo: " << error << "\n";
      return kUsageError;
    }
  }
  yrk::SetCurrentPlatform(platform.get());

  yrk::ScreenFrame last_screen;
  program.BeforeShutdown = [&] { last_screen = yrk::ScreenCells(); };
  const auto wall_start = std::chrono::steady_clock::now();
  // The board editor's script editor marks what the world checker finds.
  yrk::worldsrc::InstallEditorScriptMarks();
  status = yrk::RunProgram(program);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall_start;
  if (const int finished = finish(last_screen); finished != 0) status = finished;
  yrk::SetCurrentPlatform(nullptr);
  if (recording) {
    // The recording ends where the run stopped (closed, or the headless stop),
    // else where the program ended; keys after that changed nothing.
    demo.EndUs = std::min(clock->VirtualNowUs(), clock->StopUs());
    for (const yrk::ScriptedKey& key : clock->DeliveredKeys()) {
      if (key.AtUs <= demo.EndUs) demo.Keys.push_back(key);
    }
    platform.reset();  // the terminal is restored before any message
    if (!yrk::WriteDemo(demo, cli.RecordDemo, &error)) {
      std::cerr << "yrk: --record-demo: " << error << "\n";
      if (status == 0) status = kStartError;
    }
  }
  if (timing) {
    const double seconds = wall.count();
    const std::uint64_t ticks = clock->TickCount();
    std::printf("timedemo: %llu ticks in %.3f s wall time, %.1f ticks per second\n",
                static_cast<unsigned long long>(ticks), seconds,
                seconds > 0 ? static_cast<double>(ticks) / seconds : 0.0);
  }
  return status;
}
