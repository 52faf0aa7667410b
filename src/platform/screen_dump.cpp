/*
 * Turns a screen into its text form and back. FormatScreenDump builds the whole text in memory and
 * WriteScreenDump puts it in a file. ParseScreenDump takes the text apart line by line with
 * NextLine, in the same order as it is written, and stops at the first deviation with a message
 * naming it.
 */
#include "platform/screen_dump.h"

#include <cstdio>
#include <memory>

#include "platform/cp437.h"

namespace yrk {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Lower-case digits give -1 as well, so the parser accepts only the form that is written.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits off the next line (without its '\n'); false when no '\n' is left.
bool NextLine(std::string_view& text, std::string_view* line) {
  const std::size_t end = text.find('\n');
  // A last line without its '\n' counts as missing, so a dump cut off there is refused.
  if (end == std::string_view::npos) return false;
  *line = text.substr(0, end);
  text.remove_prefix(end + 1);
  return true;
}

}  // namespace

std::string FormatScreenDump(const ScreenFrame& frame) {
  std::string out;
  // Room for up to three UTF-8 bytes per character: 25 * 241 + 1 + 25 * 161 = 10051 bytes, so the
  // text grows without reallocation.
  out.reserve(kScreenRows * (kScreenColumns * 3 + 1) + 1 + kScreenRows * (kScreenColumns * 2 + 1));
  for (int y = 0; y < kScreenRows; ++y) {
    for (int x = 0; x < kScreenColumns; ++x)
      AppendUtf8(out, kCp437Unicode[frame.Cells[y * kScreenColumns + x].Char]);
    out += '\n';
  }
  out += '\n';
  for (int y = 0; y < kScreenRows; ++y) {
    for (int x = 0; x < kScreenColumns; ++x) {
      const std::uint8_t attr = frame.Cells[y * kScreenColumns + x].Attr;
      out += kHexDigits[attr >> 4];
      out += kHexDigits[attr & 15];
    }
    out += '\n';
  }
  return out;
}

bool WriteScreenDump(const ScreenFrame& frame, const std::string& path, std::string* error) {
  const std::string text = FormatScreenDump(frame);
  // Binary mode keeps each '\n' a single byte; the pointer closes the file if the write below
  // fails.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) {
    *error = "cannot create " + path;
    return false;
  }
  // Buffered data may fail to reach the file only at closing, so the result of fclose counts too.
  // release() gives up ownership first, or the file would be closed twice.
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() ||
      std::fclose(file.release()) != 0) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

std::optional<DumpCells> ParseScreenDump(
    std::string_view text, std::string* error) {
  std::array<Cell, kScreenColumns * kScreenRows> cells{};
  std::string_view line;
  for (int y = 0; y < kScreenRows; ++y) {
    if (!NextLine(text, &line)) {
      *error = "character row " + std::to_string(y) + " is missing";
      return std::nullopt;
    }
    std::size_t pos = 0;
    for (int x = 0; x < kScreenColumns; ++x) {
      const std::optional<char32_t> cp = DecodeUtf8(line, &pos);
      const std::optional<unsigned char> code = cp ? UnicodeToCp437(*cp) : std::nullopt;
      if (!code) {
        *error = "character row " + std::to_string(y) + " is not 80 code page 437 characters";
        return std::nullopt;
      }
      cells[y * kScreenColumns + x].Char = *code;
    }
    // pos counts bytes, not characters: after 80 characters it must stand exactly at the end of
    // the line.
    if (pos != line.size()) {
      *error = "character row " + std::to_string(y) + " is longer than 80 characters";
      return std::nullopt;
    }
  }
  if (!NextLine(text, &line) || !line.empty()) {
    *error = "the empty line after the characters is missing";
    return std::nullopt;
  }
  for (int y = 0; y < kScreenRows; ++y) {
    // The length check also keeps the index x * 2 + 1 below inside the line.
    if (!NextLine(text, &line) || line.size() != kScreenColumns * 2) {
      *error = "attribute row " + std::to_string(y) + " is not 160 hex digits";
      return std::nullopt;
    }
    for (int x = 0; x < kScreenColumns; ++x) {
      const int high = HexValue(line[x * 2]);
      const int low = HexValue(line[x * 2 + 1]);
      if (high < 0 || low < 0) {
        *error = "attribute row " + std::to_string(y) + " has a character that is not a hex digit";
        return std::nullopt;
      }
      // The first digit is the high half: "1F" gives 1 * 16 + 15 = 31.
      cells[y * kScreenColumns + x].Attr = static_cast<std::uint8_t>(high * 16 + low);
    }
  }
  // Even one more empty line is refused here.
  if (!text.empty()) {
    *error = "text follows the last attribute row";
    return std::nullopt;
  }
  return cells;
}

}  // namespace yrk
