#pragma once
// Key scripts: typed keys for a run without a keyboard. Tokens are separated
// by white space: a single character is that key as typed; UP DOWN LEFT RIGHT
// PGUP PGDN HOME END INS DEL ENTER ESC SPACE TAB BACKSPACE F1..F10 are those
// keys; SHIFT+UP/DOWN/LEFT/RIGHT is the arrow with shift held; "text" types
// each character (\" a quote, \\ a backslash); WAIT:H lets H hundredths pass;
// DUMP:FILE and EXPECT:FILE are screen checkpoints at that point of the script.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace yrk {

// Successive keys arrive one hundredth apart, so each is a separate key
// press to a program that polls the keyboard.
constexpr std::uint64_t kKeyGapUs = 10000;
// Largest WAIT and largest script time accepted (a day), keeping sums small.
constexpr std::uint64_t kMaxScriptUs = 86400ULL * 1000000ULL;

struct ScriptedKey {
  std::uint64_t AtUs = 0;  // delivered into the keyboard buffer at this time
  KeyPress Key;
};

// A checkpoint writes the screen to Path (DUMP) or compares it with the dump
// stored there (EXPECT) when the script clock reaches AtUs; it takes no time.
enum class CheckpointKind { kDump, kExpect };

struct ScreenCheckpoint {
  std::uint64_t AtUs = 0;
  CheckpointKind Kind = CheckpointKind::kDump;
  std::string Path;
};

// Longest FILE accepted in a checkpoint token.
constexpr std::size_t kMaxCheckpointPath = 4096;

struct KeyScript {
  std::vector<ScriptedKey> Keys;
  std::vector<ScreenCheckpoint> Checkpoints;  // in script order
  std::uint64_t EndUs = 0;                    // script time after the last token
};

// The first key is delivered at time 0; each key moves the script clock on
// by kKeyGapUs, each WAIT:H by H hundredths; checkpoints take no time. On a malformed script returns
// false with *error naming the bad token.
bool ParseKeyScript(std::string_view text, KeyScript* script, std::string* error);

}  // namespace yrk
