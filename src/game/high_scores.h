#pragma once
// The world's list of its 30 best scores: the .HI file named after the world,
// the list window of the title screen, and the entry of a new score with its
// name box at the end of a game lost.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "textwin/text_window.h"
#include "world/pstring.h"

namespace yrk {

constexpr int kHighScoreCount = 30;
constexpr std::size_t kHighScoreEntryBytes = 53;  // name (1 + 50) and a signed 16-bit score
constexpr std::size_t kHighScoreFileBytes = kHighScoreCount * kHighScoreEntryBytes;  // 1590

struct HighScoreEntry {
  PString<50> Name;
  std::int16_t Score = -1;
};

// Entries [1..30], best first; [0] unused. An empty entry: no name, score -1.
using HighScoreList = std::array<HighScoreEntry, kHighScoreCount + 1>;
extern HighScoreList HighScores;

// Every entry empty.
void ClearHighScores(HighScoreList& list);
// Reads the list from the bytes of a .HI file: every entry whose 53 bytes are
// all present is taken; the entries a short file does not reach stay empty;
// bytes past 1590 are ignored.
void DecodeHighScores(const std::uint8_t* bytes, std::size_t len, HighScoreList& list);
// The 1590 stored bytes of the list.
std::array<std::uint8_t, kHighScoreFileBytes> EncodeHighScores(const HighScoreList& list);

// The position (1..30) a new score takes, before equal scores; 0 when it
// does not enter (a score below 1, or all 30 entries above it).
int HighScorePosition(const HighScoreList& list, std::int16_t score);

// The list window's lines: two heading lines, then one line per entry with
// a name and a score above 0. Returns the window line of entry `entry`
// (0 when that entry is not shown).
int BuildHighScoreLines(TextWindow& window, const HighScoreList& list, int entry = 0);

// Reads the loaded world's list (Name + ".HI" next to the world, letter case
// ignored); a missing or unreadable file gives the empty list.
void LoadHighScores();
// Writes the list where written files go, replacing the old file only once
// the new one is complete. False when it could not be written; error, when
// given, then takes the system's reason (0: no folder can be written,
// EINVAL: the world's name is no file name).
bool SaveHighScores(int* error = nullptr);
// The list in a viewing window; nothing when no entry would be shown.
void ShowHighScores();
// Enters a qualifying score: asks for the name in the red box, saves the list;
// a list that cannot be written is told in the box until a key is pressed.
void HighScoreAdd(std::int16_t score);

}  // namespace yrk
