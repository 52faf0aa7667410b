#pragma once
// Demo files: a recorded game as a small versioned text file (described in
// docs/DEMO_FORMAT.md): the world's file name and SHA-256, the seed, the time
// of day at the start, the start-up file's lines, every key the engine was
// given with its virtual time, and the virtual time the recording ended.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_script.h"

namespace yrk {

// The version this program writes; it reads every version up to it.
constexpr int kDemoVersion = 1;
// Limits of the reader: the file, the number of keys, a start-up line.
constexpr std::size_t kMaxDemoBytes = 16U << 20;
constexpr std::size_t kMaxDemoKeys = 1000000;
constexpr std::size_t kDemoStartupLines = 6;
constexpr std::size_t kMaxDemoStartupLineLen = 50;

struct DemoFile {
  int Version = kDemoVersion;
  std::string WorldName;    // file name without a directory
  std::string WorldSha256;  // 64 lower-case hexadecimal digits
  std::uint32_t Seed = 0;
  std::uint32_t ClockStartHsec = 0;  // time of day at virtual time 0
  std::array<std::string, kDemoStartupLines> StartupLines;
  std::vector<ScriptedKey> Keys;  // in time order
  std::uint64_t EndUs = 0;        // not before the last key
};

std::string FormatDemo(const DemoFile& demo);
// False with *error (one line, naming the line of the file) when the text is
// not a demo this program can read.
bool ParseDemo(std::string_view text, DemoFile* demo, std::string* error);

}  // namespace yrk
