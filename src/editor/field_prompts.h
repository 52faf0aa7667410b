#pragma once
// The prompts a field of the editor is asked with, built on the sidebar's
// own: a number within bounds (the bounds shown, a value outside them
// refused), the slider, yes/no, a direction, a line of text.
#include <optional>
#include <string>
#include <string_view>

namespace yrk {

// Asks for a number min..max on the sidebar, offering current; nothing on
// Esc. A value outside the bounds is refused with notice set to say so.
std::optional<int> AskNumber(std::string_view label, int current, int min, int max, std::string& notice);
// The 0..8 slider.
int AskSlider(std::string_view label, int current);
// none/north/south/west/east as 0..4: an arrow, or Space for none; Esc keeps it.
std::optional<int> AskDirection(std::string_view label);
// A line of up to capacity characters; nothing on Esc.
std::optional<std::string> AskLine(std::string_view label, std::string_view current, int capacity);

}  // namespace yrk
