#pragma once
// Stored layouts of Stat (first 33 bytes), BoardInfo (86) and WorldInfo (440):
// little-endian, written and read field by field.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "world/model.h"

namespace yrk {

constexpr std::size_t kStoredStatSize = 33;
constexpr std::size_t kStoredBoardInfoSize = 86;
constexpr std::size_t kStoredWorldInfoSize = 440;
// Where a stored stat keeps its position (X, then Y) and its ScriptLen.
constexpr std::size_t kStoredStatX = 0;
constexpr std::size_t kStoredStatY = 1;
constexpr std::size_t kStoredStatScriptLen = 23;

// On a little-endian host the stored record is the stat's fields as they lie
// in memory, less the pad byte after P3: three runs of fixed length move it
// in a few wide moves instead of 22 narrow ones (a pack or an unpack moves
// up to 151 records). The offsets are checked here; another layout or byte
// order takes the fields one by one.
struct StatRun {
  std::size_t Stored, InMemory, Length;
};
constexpr std::array<StatRun, 3> kStatRuns{{
    {0, offsetof(Stat, X), 11},
    {11, offsetof(Stat, Follower), 10},
    {21, offsetof(Stat, ScriptPos), 12},
}};
constexpr bool kStatRunsMatch =
    std::endian::native == std::endian::little && offsetof(Stat, X) == 0 && offsetof(Stat, P3) == 10 &&
    offsetof(Stat, Follower) == 12 && offsetof(Stat, ScriptFlags) == 21 && offsetof(Stat, ScriptPos) == 22 &&
    offsetof(Stat, ObjCounter4) == 32 && sizeof(Tile) == 2 && offsetof(Tile, Element) == 0;
static_assert(kStatRuns[2].Stored + kStatRuns[2].Length == kStoredStatSize);
// The last two runs follow one another both stored and in memory, so a load
// moves them as one.
static_assert(kStatRuns[1].Stored + kStatRuns[1].Length == kStatRuns[2].Stored &&
              kStatRuns[1].InMemory + kStatRuns[1].Length == kStatRuns[2].InMemory);

void StoreStat(const Stat& stat, std::uint8_t* out);
void LoadStatFieldByField(const std::uint8_t* in, Stat& stat);
// Leaves Script untouched. Inline: a board's decoder loads every record.
inline void LoadStat(const std::uint8_t* in, Stat& stat) {
  if constexpr (kStatRunsMatch) {
    auto* fields = reinterpret_cast<std::uint8_t*>(&stat);
    std::memcpy(fields + kStatRuns[0].InMemory, in + kStatRuns[0].Stored, kStatRuns[0].Length);
    std::memcpy(fields + kStatRuns[1].InMemory, in + kStatRuns[1].Stored,
                kStatRuns[1].Length + kStatRuns[2].Length);
  } else {
    LoadStatFieldByField(in, stat);
  }
}
void StoreBoardInfo(const BoardInfo& info, std::uint8_t* out);
void LoadBoardInfo(const std::uint8_t* in, BoardInfo& info);
void StoreWorldInfo(const WorldInfo& info, std::uint8_t* out);
void LoadWorldInfo(const std::uint8_t* in, WorldInfo& info);

// Little-endian helpers shared by the stored forms.
inline void PutInt16(std::uint8_t* out, std::int16_t value) {
  const auto u = static_cast<std::uint16_t>(value);
  out[0] = static_cast<std::uint8_t>(u & 0xFF);
  out[1] = static_cast<std::uint8_t>(u >> 8);
}
inline std::int16_t GetInt16(const std::uint8_t* in) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}

}  // namespace yrk
