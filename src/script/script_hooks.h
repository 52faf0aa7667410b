#pragma once
// What the script layer asks of the rest of the engine, as one table of
// procedures: the message line, the sidebar, redraws, sound, the inspector,
// the debug flag, functions, random draws and step choice. Sound, random
// draws and step choice start as the engine's operations; every other entry
// starts as a default that does nothing, and the owner of the operation
// installs it here at start-up (so the script layer never forces
// the sidebar, drawing or interpreter into a program that does not use
// them). Tests replace entries to watch what the script layer does.
#include <cstdint>
#include <string_view>

namespace yrk {

struct ScriptHookTable {
  // FlashMessage (duration, text). Default: nothing.
  void (*flash_message)(int duration, std::string_view text);
  // Opens the object inspector for a stat at a cursor with a message (ObjectInspector).
  void (*open_inspector)(int stat_index, std::int16_t cursor, std::string_view message);
  // SidebarRefresh. Default: nothing.
  void (*sidebar_refresh)();
  // DrawAllTiles. Default: nothing.
  void (*draw_all_tiles)();
  // ApplyKeySpeed. Default: nothing.
  void (*apply_key_speed)();
  // RandomStep, SeekStep, StepToward, PathStep. For the last two (dx, dy)
  // holds the target cell on entry.
  void (*random_step)(std::int16_t& dx, std::int16_t& dy);
  void (*seek_step)(int x, int y, std::int16_t& dx, std::int16_t& dy);
  void (*step_toward)(int x, int y, std::int16_t& dx, std::int16_t& dy);
  void (*path_step)(int x, int y, std::int16_t& dx, std::int16_t& dy);
};

extern ScriptHookTable ScriptHooks;

// Puts every entry back to its default (tests use it between cases).
void ResetScriptHooks();

}  // namespace yrk
