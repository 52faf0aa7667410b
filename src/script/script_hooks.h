#pragma once
// What the script layer needs from subsystems that are built elsewhere: the
// message line, the sidebar, sound, the inspector, redraws, step choice and
// functions. Each entry starts as a small stand-in (script_hooks.cpp); the
// subsystem that owns the real operation installs it here at start-up, so the
// script layer never depends on a subsystem's link order.
#include <cstdint>
#include <string_view>

namespace yrk {

struct ScriptHookTable {
  // Message line: FlashMessage (duration, text). Stand-in: nothing.
  void (*flash_message)(int duration, std::string_view text);
  // Plays a text in the music notation at a priority. Stand-in: nothing.
  void (*play_notation)(int priority, std::string_view notation);
  // Opens the object inspector for a stat at a cursor with a message. Stand-in: nothing.
  void (*open_inspector)(int stat_index, std::int16_t cursor, std::string_view message);
  // The debug-flag cache of the frame. Stand-in: false.
  bool (*debug_flag_cached)();
  // SidebarRefresh. Stand-in: nothing.
  void (*sidebar_refresh)();
  // DrawAllTiles. Stand-in: nothing.
  void (*draw_all_tiles)();
  // ApplyKeySpeed. Stand-in: nothing.
  void (*apply_key_speed)();
  // RunFunction: reads the function name at cursor and runs it; its result.
  // Stand-in: reads the name and returns -1, as a function that never ends.
  std::int16_t (*run_function)(int stat_index, std::int16_t& cursor);
  // Uniform integer 0..n-1 (n >= 1): the engine generator; tests may fix draws.
  int (*random)(int n);
  // Step choices. Stand-ins follow the greedy rules; path_step is the greedy
  // step toward the target.
  void (*random_step)(std::int16_t& dx, std::int16_t& dy);
  void (*seek_step)(int x, int y, std::int16_t& dx, std::int16_t& dy);
  // In: (dx, dy) is the target cell; out: the step.
  void (*step_toward)(int x, int y, std::int16_t& dx, std::int16_t& dy);
  void (*path_step)(int x, int y, std::int16_t& dx, std::int16_t& dy);
};

extern ScriptHookTable ScriptHooks;

// Puts every entry back to its stand-in (tests use it between cases).
void ResetScriptHooks();

}  // namespace yrk
