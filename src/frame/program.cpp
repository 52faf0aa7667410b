#include "frame/program.h"

#include "board/object_files.h"
#include "frame/engine_reset.h"
#include "frame/startup_options.h"
#include "frame/title_start.h"
#include "game/world_load.h"
#include "input/input.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "store/store.h"
#include "textwin/text_window.h"
#include "video/console.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/file_places.h"
#include "world/model.h"
#include "world/random.h"
#include "world/session.h"
#include "world/title_edit.h"

namespace yrk {
namespace {

void ModuleStartup() {
  ScreenInit();
  SoundStartup();
  ControlsStartup();
}

std::uint32_t SeedFromTimeOfDay() {
  const TimeOfDay t = CurrentPlatform().WallClock();
  return static_cast<std::uint32_t>(((t.Hour * 60 + t.Minute) * 60 + t.Second) * 100 +
                                    t.Hundredths);
}

void AllocateWorkBuffers() {
  AllocateIoBuffer();
  WorkBuffers.ScriptLoadBuffer.assign(kScriptLoadBufferSize, 0);
  WorkBuffers.PlayerPathMap.assign(kPlayerPathMapSize, 0);
  Session.QuickSaveName = "";
  WorkBuffers.ExportBuffer.assign(kExportBufferSize, 0);
  WorkBuffers.ExportWritePos = 0;
}

void ReleaseWorkBuffers() {
  // A faithful copy releases only these two; the other buffers go too, which
  // changes nothing the user sees.
  ReleaseIoBuffer();
  WorkBuffers.ScriptLoadBuffer = {};
  ForgetObjectScriptName();
  WorkBuffers.PlayerPathMap = {};
  WorkBuffers.ExportBuffer = {};
}

// Shutdown steps taken on every path, also after an aborted options screen.
void Shutdown(std::uint8_t saved_text_attr) {
  // The stored boards go before the store that holds them, so nothing of this
  // run's world is left for a later start in the same process.
  ReleaseWorld();
  BlockStoreShutdown();
  SoundShutdown();
  SoundSilence();
  ScreenRestore();
  ScreenSetBorder(0);  // the final write of 0 to the colour-select register
  Console.TextAttr = saved_text_attr;
  ConsoleClearScreen();
  ScreenShowCursor();
  ScreenPresent();
}

// The default world is named by its bare name and found in its folder, so
// a path of any length works (the start-up world name holds 50 characters)
// and the start-up file's world, read next, still takes its place.
void UseDefaultWorld(const std::string& path) {
  SetWorldDirectory(DirectoryOfPath(path));
  std::string name = FileNameOfPath(path);
  if (name.size() > 4 && (name.ends_with(".YRK") || name.ends_with(".yrk"))) name.resize(name.size() - 4);
  Session.StartupWorldName = name;
}

}  // namespace

int RunProgram(const ProgramOptions& options) {
  ResetEngine();
  ModuleStartup();
  RandomSeed(options.Seed ? *options.Seed : SeedFromTimeOfDay());
  // Ctrl-Break checking has no counterpart here.
  // The text attribute at start, restored at exit.
  const std::uint8_t saved_text_attr = Console.TextAttr;

  Session.StartupWorldGiven = options.WorldArgument.has_value();
  Session.StartupWorldName = options.WorldArgument ? std::string_view(*options.WorldArgument) : "";
  if (!options.WorldArgument && !options.DefaultWorld.empty()) UseDefaultWorld(options.DefaultWorld);
  BlockStoreInit(true, true);
  IoBufferSize = kIoBufferStartSize;
  Session.QuitRequested = false;
  EditAtStart = options.EditAtStart;

  RunStartupOptions(options.StartupLines);
  WorkBuffers.ExportCount = 0;
  if (!Session.QuitRequested) {
    ScreenSetMode(1);
    TextWindowStartup();
    AllocateWorkBuffers();
    ScreenHideCursor();
    ConsoleClearScreen();
    Session.DebugFlagCache = false;
    Session.SaveFileName = "SAVED";
    NewWorld();
    if (Session.StartupOptions.KeyShapes) ScreenLoadKeyShapes();
    RunTitleLoop();
    if (options.BeforeShutdown) options.BeforeShutdown();
    ReleaseWorkBuffers();
  } else if (options.BeforeShutdown) {
    options.BeforeShutdown();
  }
  Shutdown(saved_text_attr);
  return 0;
}

}  // namespace yrk
