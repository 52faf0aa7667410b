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
// The stored record field by field, on any host.
void StoreStatFields(const Stat& stat, std::uint8_t* out);
// On a little-endian host the stored record is the stat's first 34 bytes as
// they lie in memory less the pad byte after P3 (offset 11): three
// overlapping moves write it (a pack writes up to 256 records). The offsets
// are checked here; another layout or byte order takes the fields one by one.
constexpr bool kStatStoredAsInMemory = kStatRunsMatch && sizeof(Stat) >= 34;
inline void StoreStat(const Stat& stat, std::uint8_t* out) {
  if constexpr (kStatStoredAsInMemory) {
    // Stored 0..15 from 0..15, then 11..26 from 12..27 over the pad byte and
    // what follows it, then 25..32 from 26..33.
    const auto* fields = reinterpret_cast<const std::uint8_t*>(&stat);
    std::memcpy(out, fields, 16);
    std::memcpy(out + 11, fields + 12, 16);
    std::memcpy(out + 25, fields + 26, 8);
  } else {
    StoreStatFields(stat, out);
  }
}
// The stored board info field by field, on any host.
void StoreBoardInfoFields(const BoardInfo& info, std::uint8_t* out);
// On a little-endian host the stored board info is its first 72 bytes as
// they lie in memory, then LocalCounters[1..7] (LocalCounters[0] is not
// stored): two moves write it. Checked here as for the stat.
constexpr bool kBoardInfoStoredAsInMemory =
    std::endian::native == std::endian::little && offsetof(BoardInfo, Message) == 7 &&
    sizeof(PString<58>) == 59 && offsetof(BoardInfo, StartX) == 66 && offsetof(BoardInfo, TimeLimit) == 68 &&
    offsetof(BoardInfo, BoardTick) == 70 && offsetof(BoardInfo, LocalCounters) == 72 && sizeof(BoardInfo) >= 88;
inline void StoreBoardInfo(const BoardInfo& info, std::uint8_t* out) {
  if constexpr (kBoardInfoStoredAsInMemory) {
    const auto* fields = reinterpret_cast<const std::uint8_t*>(&info);
    std::memcpy(out, fields, 72);
    std::memcpy(out + 72, fields + 74, 14);
  } else {
    StoreBoardInfoFields(info, out);
  }
}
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
