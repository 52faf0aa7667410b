#include "script/script_hooks.h"

#include "script/inspector.h"
#include "script/reader.h"
#include "sound/sound.h"
#include "world/random.h"
#include "world/step.h"

namespace yrk {
namespace {

void NoFlash(int, std::string_view) {}
void PlayNotation(int priority, std::string_view notation) {
  SoundPlayPattern(static_cast<std::int16_t>(priority), NotationToPattern(notation));
}
bool NoDebugFlag() { return false; }
void Nothing() {}

// The engine's operations where linking them costs nothing more (the object
// inspector among them, for faults in debug mode and the INSPECT touch), small
// defaults elsewhere; the frame installs the message line, sidebar and redraw,
//.
constexpr ScriptHookTable kDefaults{
    .flash_message = NoFlash,
    .play_notation = PlayNotation,
    .open_inspector = ObjectInspector,
    .debug_flag_cached = NoDebugFlag,
    .sidebar_refresh = Nothing,
    .draw_all_tiles = Nothing,
    .apply_key_speed = Nothing,
    .random_step = RandomStep,
    .seek_step = SeekStep,
    .step_toward = StepToward,
    .path_step = PathStep,
};

}  // namespace

// Constant-initialised, so the entries are in place before any start-up code runs.
ScriptHookTable ScriptHooks = kDefaults;

void ResetScriptHooks() { ScriptHooks = kDefaults; }

}  // namespace yrk
