#include "script/script_hooks.h"

#include "script/reader.h"
#include "sound/sound.h"
#include "world/random.h"

namespace yrk {
namespace {

void NoFlash(int, std::string_view) {}
void Nothing() {}

// The engine's operations where linking them costs nothing more (the object
// inspector among them, for faults in debug mode and the INSPECT touch), small
// defaults elsewhere; the frame installs the message line, sidebar and redraw,
//.
constexpr ScriptHookTable kDefaults{
    .flash_message = NoFlash,
    .sidebar_refresh = Nothing,
};

}  // namespace

// Constant-initialised, so the entries are in place before any start-up code runs.
ScriptHookTable ScriptHooks = kDefaults;

void ResetScriptHooks() { ScriptHooks = kDefaults; }

}  // namespace yrk
