#pragma once
// Steps of NewWorld and ClearBoard that belong to other subsystems, declared
// here so that the model names no subsystem; each is defined by its owner
// (the file named beside it).
#include <cstdint>

namespace yrk {

// Resets WorldSettings and applies the world's customisation file
// (world/world_settings_hooks.cpp).
void LoadWorldSettings();
// Sets the palette; reset = back to the defaults (world/world_settings_hooks.cpp).
void ApplyPalette(bool reset);
// Makes every one-time hint show again (elements/hints.cpp).
void ResetHintFlags();
// Loads the world's parameter file (world/world_file_hooks.cpp).
void LoadWorldIni();
// Forgets the name of the last world file loaded (world/world_file.cpp).
void ClearLoadedWorldName();
// The PLAYER element's colour in the element table (world/world_hooks.cpp).
std::uint8_t PlayerTableColour();

}  // namespace yrk
