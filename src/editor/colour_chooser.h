#pragma once
// The colour chooser: the 16 foregrounds by 8 backgrounds drawn over the
// board, moved through with the arrows, B for blink; and the quick cycle of
// the foreground.
#include <cstdint>
#include <optional>

namespace yrk {

// The attribute chosen, or nothing on Esc.
std::optional<std::uint8_t> ChooseColour(std::uint8_t current);
// The next foreground (1..15, then 1 again), background and blink kept.
std::uint8_t NextForeground(std::uint8_t colour);

}  // namespace yrk
