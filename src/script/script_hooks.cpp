#include "script/script_hooks.h"


namespace yrk {
namespace {

void NoFlash(int, std::string_view) {}
void Nothing() {}

// Until the sidebar installs its own, a flash and a refresh do nothing.
constexpr ScriptHookTable kDefaults{
    .flash_message = NoFlash,
    .sidebar_refresh = Nothing,
};

}  // namespace

// Constant-initialised, so the entries are in place before any start-up code runs.
ScriptHookTable ScriptHooks = kDefaults;

void ResetScriptHooks() { ScriptHooks = kDefaults; }

}  // namespace yrk
