#pragma once
// Code page 437 glyphs as Unicode: the screen's character codes as a
// terminal or a text file shows them.
#include <array>
#include <optional>
#include <string>

namespace yrk {

// The glyph of each code; codes 1..31 and 127 are the graphic symbols the
// screen shows, and code 0 (a blank cell) is shown as a space.
extern const std::array<char32_t, 256> kCp437Unicode;

// The UTF-8 bytes of code's glyph.
std::string Cp437ToUtf8(unsigned char code);
void AppendUtf8(std::string& out, char32_t code_point);

// The code whose glyph is code_point; a space gives 32, never 0.
std::optional<unsigned char> UnicodeToCp437(char32_t code_point);

// Decodes one UTF-8 sequence at text[*pos] and advances *pos past it; a
// malformed sequence gives no value (and *pos moves past its first byte).
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t* pos);

}  // namespace yrk
