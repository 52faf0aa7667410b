#pragma once
// Stored bytes as readable text and back. Texts inside the source files are
// TOML strings: printable ASCII as itself, control codes as \u escapes, codes
// 128..255 as their code page 437 glyphs. Script files are plain text: the
// script's carriage returns become line feeds (and line feeds carriage
// returns, so nothing is lost), codes 128..255 their glyphs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yrk::worldsrc {

// A quoted TOML basic string holding the bytes.
std::string TomlQuoteBytes(const std::uint8_t* bytes, std::size_t len);
std::string TomlQuoteBytes(std::string_view bytes);
// A quoted TOML basic string holding UTF-8 text as it is.
std::string TomlQuoteUtf8(std::string_view utf8);

// The bytes of a text read from TOML; empty with a message in error when a
// character has no code page 437 form.
std::optional<std::vector<std::uint8_t>> BytesFromText(std::string_view utf8, std::string& error);

std::string ScriptFileText(const std::vector<std::uint8_t>& script);
// error names the 1-based line of the first bad character.
std::optional<std::vector<std::uint8_t>> ScriptFromFileText(std::string_view text, std::string& error,
                                                            int& error_line);

std::string HexOf(const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> BytesFromHex(std::string_view hex);

}  // namespace yrk::worldsrc
