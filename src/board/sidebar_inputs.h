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

// The first bytes of a game text as stored: the length and up to 15
// letters. A longer text does not fit (the inputs are then not comparable);
// any that fits the sound label's row does.
using TextHead = std::array<char, 16>;

// What decides which cells a refresh writes and in which colours and texts.
struct SidebarLayoutInputs {
  // Settings kThemeBgSidebar, kThemeFgText1, kThemeFgText2 and the one after,
  // as stored (16 bits each).
  std::array<std::uint8_t, 8> theme;
  std::int16_t time_limit;
  std::uint8_t torch_colour;
  // False while the debug figures are shown (they come from elsewhere) or a
  // text is too long: the figures must then be made and compared in full.
  std::uint8_t comparable;
  // The lengths of the health, ammo, torches, gems, score, keys and time
  // labels and of the sound key's binding: only whether each is empty counts.
  std::array<std::uint8_t, 8> label_lengths;
  TextHead time_label;
  TextHead sound_label;  // the label of the sound as it is now, on or off
  std::array<std::uint8_t, 12> unused;

  std::int16_t Theme(int setting) const {
    std::int16_t value = 0;
    std::memcpy(&value, theme.data() + (setting - kThemeBgSidebar) * 2, 2);
    return value;
  }
};

// The world record's fields from Ammo to Score, read as one run of bytes.
// EnergizerTicks and GraceTicks lie among them and count down on many turns;
// they are blanked, so only the figures' own fields make the inputs differ.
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
static_assert(sizeof(SidebarLayoutInputs) == 64 && sizeof(SidebarContentInputs) == 32);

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

inline std::uint8_t LabelLength(GameTextId id) { return GameTexts[static_cast<std::size_t>(id)].Len; }

// The stored bytes of a text from its length on; bytes past the length come
// along (the engine's own texts hold zeros there), so a text can only seem
// changed, never seem the same when it is not.
inline TextHead HeadOf(GameTextId id) {
  static_assert(sizeof(PString<kGameTextLen>) == kGameTextLen + 1 && sizeof(TextHead) <= kGameTextLen);
  TextHead head;
  std::memcpy(head.data(), &GameTexts[static_cast<std::size_t>(id)], head.size());
  return head;
}

inline void TakeLayoutInputs(SidebarLayoutInputs& in) {
  std::memcpy(in.theme.data(), &WorldSettings[kThemeBgSidebar], in.theme.size());
  in.time_limit = TheWorld.Board.Info.TimeLimit;
  in.label_lengths = {LabelLength(GameTextId::CounterHealth), LabelLength(GameTextId::CounterAmmo),
                      LabelLength(GameTextId::CounterTorches), LabelLength(GameTextId::CounterGems),
                      LabelLength(GameTextId::CounterScore),   LabelLength(GameTextId::CounterKeys),
                      LabelLength(GameTextId::CounterTime),    LabelLength(GameTextId::KeysSoundBind)};
  in.time_label = HeadOf(GameTextId::CounterTime);
  const GameTextId sound = SoundQueue.SoundOn.load(std::memory_order_relaxed)
                               ? GameTextId::KeysSoundLabelOn
                               : GameTextId::KeysSoundLabelOff;
  in.sound_label = HeadOf(sound);
  in.torch_colour = ElementDefs[TORCH].colour;
  const bool fits = static_cast<std::uint8_t>(in.time_label[0]) < in.time_label.size() &&
                    static_cast<std::uint8_t>(in.sound_label[0]) < in.sound_label.size();
  in.comparable = fits && !Session.DebugFlagCache ? 1 : 0;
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
