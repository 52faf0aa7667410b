#include "frame/program.h"

#include "frame/frame_state.h"
#include "frame/startup_options.h"
#include "frame/title_start.h"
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
#include "world/object_files.h"
#include "world/random.h"
#include "world/title_edit.h"
#include "world/world_load.h"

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
  ScriptLoadBuffer.assign(kScriptLoadBufferSize, 0);
  PlayerPathMap.assign(kPlayerPathMapSize, 0);
  QuickSaveName = "";
  ExportBuffer.assign(kExportBufferSize, 0);
  ExportWritePos = 0;
}

void ReleaseWorkBuffers() {
  // A faithful copy releases only these two; the other buffers go too, which
  // changes nothing the user sees.
  ReleaseIoBuffer();
  ScriptLoadBuffer = {};
  ForgetObjectScriptName();
  PlayerPathMap = {};
  ExportBuffer = {};
}

// Shutdown steps taken on every path, also after an aborted options screen.
void Shutdown() {
  // The stored boards go before the store that holds them, so nothing of this
  // run's world is left for a later start in the same process.
  ReleaseWorld();
  BlockStoreShutdown();
  SoundShutdown();
  SoundSilence();
  ScreenRestore();
  ScreenSetBorder(0);  // the final write of 0 to the colour-select register
  Console.TextAttr = SavedTextAttr;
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
  StartupWorldName = name;
}

}  // namespace

int RunProgram(const ProgramOptions& options) {
  ModuleStartup();
  RandomSeed(options.Seed ? *options.Seed : SeedFromTimeOfDay());
  // Ctrl-Break checking has no counterpart here.
  SavedTextAttr = Console.TextAttr;

  StartupWorldGiven = options.WorldArgument.has_value();
  StartupWorldName = options.WorldArgument ? std::string_view(*options.WorldArgument) : "";
  if (!options.WorldArgument && !options.DefaultWorld.empty()) UseDefaultWorld(options.DefaultWorld);
  BlockStoreInit(true, true);
  IoBufferSize = kIoBufferStartSize;
  QuitRequested = false;
  EditAtStart = options.EditAtStart;

  RunStartupOptions(options.StartupLines);
  ExportCount = 0;
  if (!QuitRequested) {
    ScreenSetMode(1);
    TextWindowStartup();
    AllocateWorkBuffers();
    ScreenHideCursor();
    ConsoleClearScreen();
    DebugFlagCache = false;
    SaveFileName = "SAVED";
    NewWorld();
    if (StartupOptions.KeyShapes) ScreenLoadKeyShapes();
    RunTitleLoop();
    if (options.BeforeShutdown) options.BeforeShutdown();
    ReleaseWorkBuffers();
  } else if (options.BeforeShutdown) {
    options.BeforeShutdown();
  }
  Shutdown();
  return 0;
}

}  // namespace yrk
