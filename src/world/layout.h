#pragma once
// Stored layouts of Stat (first 33 bytes), BoardInfo (86) and WorldInfo (440):
// little-endian, written and read field by field.
#include <cstddef>
#include <cstdint>

#include "world/model.h"

namespace yrk {

constexpr std::size_t kStoredStatSize = 33;
constexpr std::size_t kStoredBoardInfoSize = 86;
constexpr std::size_t kStoredWorldInfoSize = 440;
// Where a stored stat keeps its position (X, then Y) and its ScriptLen.
constexpr std::size_t kStoredStatX = 0;
constexpr std::size_t kStoredStatY = 1;
constexpr std::size_t kStoredStatScriptLen = 23;

void StoreStat(const Stat& stat, std::uint8_t* out);
void LoadStat(const std::uint8_t* in, Stat& stat);  // leaves Script untouched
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
