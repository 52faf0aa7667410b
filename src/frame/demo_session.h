#pragma once
// What the program does around a demo: before a recording, the world's file,
// hash and start-up lines; after it, the demo file; before a playback, the
// demo read and its world found and checked.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/demo/demo_file.h"
#include "platform/key_script.h"
#include "platform/platform.h"

namespace yrk {

// The world file a WORLD argument opens, found as the engine finds it (with
// .YRK added first); "" when there is none.
std::string WorldFileOfArgument(const std::string& world);

// Fills the parts of a demo known at the start of a recording of the world
// named by world. False with *error when that world cannot be read.
bool BeginDemo(const std::string& world, std::uint32_t seed, std::uint32_t clock_start_hsec, DemoFile* demo,
               std::string* error);
// Writes demo to path (the file is replaced only once complete).
bool WriteDemo(const DemoFile& demo, const std::string& path, std::string* error);

// Reads the demo at path and finds its world: world_argument when given,
// else the demo's world name, looked for as a WORLD argument is; *world is
// then the WORLD argument that opens it. A world whose SHA-256 differs is
// refused unless force. False with a one-line *error.
// fallback_world (a path, or "") is taken when the name is found nowhere
// but is that file's name (the installed demo world).
bool LoadDemo(const std::string& path, const std::optional<std::string>& world_argument,
              const std::string& fallback_world, bool force, DemoFile* demo, std::string* world,
              std::string* error);

// The demo's keys as a key script ending at the demo's end.
KeyScript DemoKeyScript(const DemoFile& demo);

// Hundredths since midnight of a time of day.
std::uint32_t HsecOfDay(const TimeOfDay& t);

}  // namespace yrk
