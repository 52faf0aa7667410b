#pragma once
// The lines of the licence screen (ShowLicence, text_window.h): the engine's
// heading, its credits and the MIT licence, in lines of at most 40 characters.
#include <string>
#include <string_view>
#include <vector>

namespace yrk {

constexpr std::size_t kLicenceLineLen = 40;

std::vector<std::string> LicenceLines();

// Breaks a paragraph into lines of at most width characters at blanks; a
// word longer than width is cut.
std::vector<std::string> WrapWords(std::string_view paragraph, std::size_t width);

}  // namespace yrk
