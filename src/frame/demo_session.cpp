/*
 * Ties a recorded game to the exact world file it was played on. Recording begins by storing the
 * world's name, hash, seed, clock start and start-up lines, and ends with the finished demo being
 * written. Playback parses the demo, locates its world, compares the hash and hands the keys on as
 * a key script. Failures return false with a message in the caller's error string.
 */
#include "frame/demo_session.h"

#include <fstream>

#include "frame/startup_options.h"
#include "platform/demo/world_hash.h"
#include "world/atomic_file.h"
#include "world/file_places.h"
#include "world/world_file.h"

namespace yrk {

std::string WorldFileOfArgument(const std::string& world) {
  std::string path = FindWorldFile(world, ".YRK");
  if (path.empty()) path = FindWorldFile(world, "");
  return path;
}

bool BeginDemo(const std::string& world, std::uint32_t seed, std::uint32_t clock_start_hsec, DemoFile* demo,
               std::string* error) {
  const std::string path = WorldFileOfArgument(world);
  if (path.empty()) {
    *error = "the world " + world + " cannot be found";
    return false;
  }
  *demo = DemoFile{};
  // Kept without its folder, so the demo can be played where the world lies in another place;
  // LoadDemo searches by this name.
  demo->WorldName = FileNameOfPath(path);
  if (!Sha256OfFile(path, &demo->WorldSha256, error)) return false;
  demo->Seed = seed;
  demo->ClockStartHsec = clock_start_hsec;
  const StartupFileLines lines = ReadCurrentStartupFile();
  // Lines beyond the demo's fixed number are dropped, and unfilled ones keep their default.
  for (std::size_t i = 0; i < lines.size() && i < demo->StartupLines.size(); ++i)
    demo->StartupLines[i] = lines[i];
  return true;
}

bool WriteDemo(const DemoFile& demo, const std::string& path, std::string* error) {
  const std::string text = FormatDemo(demo);
  AtomicFile file;
  bool ok = AtomicFileOpen(file, path);
  if (ok) {
    // A failed write makes the commit fail and remove the temporary file.
    AtomicFileWrite(file, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    ok = AtomicFileCommit(file);
  }
  if (!ok) *error = "cannot write the demo file " + path;
  return ok;
}

namespace {

bool ReadWhole(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Asking for one byte over the limit makes an oversized file come out longer than kMaxDemoBytes,
  // not exactly at it.
  text->resize(kMaxDemoBytes + 1);
  in.read(text->data(), static_cast<std::streamsize>(text->size()));
  // A file shorter than the buffer sets the fail and end bits, which is the normal case, so only
  // bad() counts as an error.
  if (in.bad()) return false;
  text->resize(static_cast<std::size_t>(in.gcount()));
  return true;
}

}  // namespace

bool LoadDemo(const std::string& path, const std::optional<std::string>& world_argument,
              const std::string& fallback_world, bool force, DemoFile* demo, std::string* world,
              std::string* error) {
  std::string text;
  if (!ReadWhole(path, &text)) {
    *error = "cannot read the demo file " + path;
    return false;
  }
  if (!ParseDemo(text, demo, error)) {
    *error = path + ": " + *error;
    return false;
  }
  *world = world_argument ? *world_argument : demo->WorldName;
  std::string world_path = WorldFileOfArgument(*world);
  // A world the caller named is not swapped for the fallback. The fallback still goes through the
  // hash check below.
  if (world_path.empty() && !world_argument && !fallback_world.empty() &&
      FileNameOfPath(fallback_world) == demo->WorldName) {
    *world = fallback_world;
    world_path = WorldFileOfArgument(*world);
  }
  if (world_path.empty()) {
    *error = path + ": its world " + *world + " cannot be found";
    return false;
  }
  std::string sha;
  if (!Sha256OfFile(world_path, &sha, error)) return false;
  if (sha != demo->WorldSha256 && !force) {
    *error = path + ": recorded on another world than " + world_path +
             " (its SHA-256 differs; --force plays it anyway)";
    return false;
  }
  return true;
}

KeyScript DemoKeyScript(const DemoFile& demo) {
  KeyScript script;
  script.Keys = demo.Keys;
  script.EndUs = demo.EndUs;
  return script;
}

std::uint32_t HsecOfDay(const TimeOfDay& t) {
  // For example 01:02:03.04 is (62 * 60 + 3) * 100 + 4 = 372304.
  return static_cast<std::uint32_t>(((t.Hour * 60 + t.Minute) * 60 + t.Second) * 100 + t.Hundredths);
}

}  // namespace yrk
