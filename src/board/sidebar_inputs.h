#pragma once
// Everything the play sidebar's figures are made of, read straight from the
// world, the theme, the texts and the element table into two small records
// that compare a few words at a time. A refresh that finds the same inputs
// as before knows its figures are the same without making them: the counter
// commands and the player's turn refresh far more often than anything on the
// sidebar changes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sound/sound.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/session.h"

namespace yrk::sidebar_detail {

// What decides which cells a refresh writes and in which colours and texts.
struct SidebarLayoutInputs {
  // Settings kThemeBgSidebar, kThemeFgText1, kThemeFgText2 and the one after,
  // as stored (16 bits each).
  std::array<std::uint8_t, 8> theme;
  // The game texts' edition: the same, and every label is as it was.
  std::uint64_t texts;
  std::int16_t time_limit;
  std::uint8_t torch_colour;
  std::uint8_t sound_on;  // which of the sound key's labels is shown
  // False while the debug figures are shown (they come from elsewhere): the
  // figures must then be made and compared in full.
  std::uint8_t comparable;
  std::array<std::uint8_t, 11> unused;

  std::int16_t Theme(int setting) const {
    std::int16_t value = 0;
    std::memcpy(&value, theme.data() + (setting - kThemeBgSidebar) * 2, 2);
    return value;
  }
};

// The world record's fields from Ammo to Score, read as one run of bytes.
// EnergizerTicks and GraceTicks lie among them and count down on many turns;
// they are blanked. CurrentBoard, also among them, moves only with a board
// change, where the figures are made again anyway.
constexpr std::size_t kInfoRunSize = offsetof(WorldInfo, Score) + sizeof(std::int16_t);
static_assert(offsetof(WorldInfo, Ammo) == 0 && kInfoRunSize == 26);
static_assert(offsetof(WorldInfo, GraceTicks) == offsetof(WorldInfo, EnergizerTicks) + 2);

// What fills the same cells with other figures.
struct SidebarContentInputs {
  std::array<std::uint8_t, kInfoRunSize> info;
  std::int16_t board_time;
  std::uint8_t torch_duration, key_shapes, key_glyph, key_step;

  // A 16-bit field of the world record's run.
  std::int16_t Info(std::size_t offset) const {
    std::int16_t value = 0;
    std::memcpy(&value, info.data() + offset, 2);
    return value;
  }
  const std::uint8_t* Keys() const { return info.data() + offsetof(WorldInfo, Keys) + 1; }
};

// No padding, and no initial values: a refresh writes every byte of both
// records, and does not clear them first.
static_assert(sizeof(SidebarLayoutInputs) == 32 && sizeof(SidebarContentInputs) == 32);

// Two records alike, compared eight bytes a step: the compiler makes a few
// vector compares of it, where memcmp would be a call.
template <typename T>
bool SameInputs(const T& a, const T& b) {
  static_assert(sizeof(T) % 8 == 0);
  std::uint64_t diff = 0;
  for (std::size_t i = 0; i < sizeof(T); i += 8) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, reinterpret_cast<const char*>(&a) + i, 8);
    std::memcpy(&y, reinterpret_cast<const char*>(&b) + i, 8);
    diff |= x ^ y;
  }
  return diff == 0;
}

inline void TakeLayoutInputs(SidebarLayoutInputs& in) {
  std::memcpy(in.theme.data(), &WorldSettings[kThemeBgSidebar], in.theme.size());
  in.texts = GameTexts.Edition();
  in.time_limit = TheWorld.Board.Info.TimeLimit;
  in.torch_colour = ElementDefs[TORCH].colour;
  in.sound_on = SoundQueue.SoundOn.load(std::memory_order_relaxed) ? 1 : 0;
  in.comparable = Session.DebugFlagCache ? 0 : 1;
  in.unused.fill(0);
}

inline void TakeContentInputs(SidebarContentInputs& in) {
  std::memcpy(in.info.data(), &TheWorld.Info, kInfoRunSize);
  std::memset(in.info.data() + offsetof(WorldInfo, EnergizerTicks), 0, 4);
  in.board_time = TheWorld.Info.BoardTimeSec;
  in.torch_duration = ElementDefs[TORCH].param2;
  in.key_shapes = Session.StartupOptions.KeyShapes ? 1 : 0;
  in.key_glyph = ElementDefs[KEY].glyph;
  in.key_step = ElementDefs[KEY].param2;
}

}  // namespace yrk::sidebar_detail
