#pragma once
// Translation of SDL keyboard and joystick readings into the engine's terms.
#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace yrk {

// The engine code of a key that does not come through text input (arrows,
// paging, Home/End, Ins/Del, Enter, Esc, Backspace, Tab, F1..F10), or of a
// Ctrl+letter (1..26); none for keys that type text or are not used.
std::optional<std::uint16_t> SpecialKeyCode(SDL_Keycode key, Uint16 mods);

// SDL modifier state as BIOS shift bits.
std::uint8_t ShiftBitsOf(Uint16 mods);

// An SDL axis (-32768..32767) as a game-port count, 0..200 with the centre
// at 100.
int StickCountOf(Sint16 axis);

}  // namespace yrk
