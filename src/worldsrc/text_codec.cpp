/*
 * Converts between code page 437 bytes and the text used in source files. Quoted TOML strings and
 * script files share one mapping for single characters, AppendByteChar one way and ByteOfChar the
 * other; they differ in how control codes are treated. Hex serves for bytes that are not meant to
 * be read as text. The decoding functions return an empty optional at the first input they cannot
 * convert.
 */
#include "worldsrc/text_codec.h"

#include <cstdio>

#include "platform/cp437.h"

namespace yrk::worldsrc {
namespace {

void AppendEscaped(std::string& out, char32_t c) {
  char buf[12];
  std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
  out += buf;
}

// One byte as a text character: ASCII as itself, 128..255 as the glyph.
void AppendByteChar(std::string& out, std::uint8_t b) {
  // Control codes pass through raw, so a caller that needs them escaped must catch them first, as
  // TomlQuoteBytes does.
  if (b < 0x80) {
    out += static_cast<char>(b);
  } else {
    AppendUtf8(out, kCp437Unicode[b]);
  }
}

std::optional<std::uint8_t> ByteOfChar(char32_t c) {
  // Codes below 128 skip the table, which makes control codes return as the same byte.
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  return UnicodeToCp437(c);
}

}  // namespace

std::string TomlQuoteBytes(const std::uint8_t* bytes, std::size_t len) {
  std::string out = "\"";
  for (std::size_t i = 0; i < len; ++i) {
    const std::uint8_t b = bytes[i];
    if (b == '"' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b < 0x20 || b == 0x7F) {
      AppendEscaped(out, b);
    } else {
      AppendByteChar(out, b);
    }
  }
  return out + "\"";
}

std::string TomlQuoteBytes(std::string_view bytes) {
  return TomlQuoteBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string TomlQuoteUtf8(std::string_view utf8) {
  std::string out = "\"";
  // Going byte by byte is sound for UTF-8: every byte of a multi-byte character is 0x80 or above,
  // so none matches a quote, a backslash or a control code.
  for (char ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (b < 0x20 || b == 0x7F) {
      AppendEscaped(out, b);
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::optional<std::vector<std::uint8_t>> BytesFromText(std::string_view utf8, std::string& error) {
  std::vector<std::uint8_t> out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> c = DecodeUtf8(utf8, &pos);
    // Text that cannot be decoded and characters without a code page form both end up empty here;
    // the first kind is reported as U+FFFD.
    const std::optional<std::uint8_t> b = c ? ByteOfChar(*c) : std::nullopt;
    if (!b) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "character U+%04X has no code page 437 form",
                    c ? static_cast<unsigned>(*c) : 0xFFFDu);
      error = buf;
      return std::nullopt;
    }
    out.push_back(*b);
  }
  return out;
}

std::string ScriptFileText(const std::vector<std::uint8_t>& script) {
  std::string out;
  // Glyphs above 127 take more than one byte in UTF-8, hence the extra eighth; the string still
  // grows if that is too little.
  out.reserve(script.size() + script.size() / 8);
  for (std::uint8_t b : script) {
    // The two codes are swapped, not merged, so a script that holds both can be restored: CR LF
    // becomes LF CR.
    if (b == '\r') {
      out += '\n';
    } else if (b == '\n') {
      out += '\r';
    } else {
      AppendByteChar(out, b);
    }
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> ScriptFromFileText(std::string_view text, std::string& error,
                                                            int& error_line) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size());
  std::size_t pos = 0;
  int line = 1;
  while (pos < text.size()) {
    const std::optional<char32_t> c = DecodeUtf8(text, &pos);
    std::optional<std::uint8_t> b = c ? ByteOfChar(*c) : std::nullopt;
    if (!b) {
      error = c ? "a character with no code page 437 form" : "bytes that are not UTF-8 text";
      error_line = line;
      return std::nullopt;
    }
    // Undoes the swap of ScriptFileText. Lines are counted on the text's line feeds, so error_line
    // matches what an editor shows.
    if (*b == '\n') {
      ++line;
      b = '\r';
    } else if (*b == '\r') {
      b = '\n';
    }
    out.push_back(*b);
  }
  return out;
}

std::string HexOf(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    // High digit first: 0x3F gives 3f.
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> BytesFromHex(std::string_view hex) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < hex.size()) {
    // Blanks and line feeds are allowed between pairs but not inside one: "0a ff" gives two bytes,
    // while "0 a" and a single last digit are refused.
    if (hex[i] == ' ' || hex[i] == '\n') {
      ++i;
      continue;
    }
    if (i + 1 >= hex.size()) return std::nullopt;
    const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

}  // namespace yrk::worldsrc
