#pragma once
// The text form of the 80x25 screen: 25 lines of 80 characters (code page
// 437 as UTF-8, code 0 as a space), one empty line, then 25 lines of 160
// upper-case hex digits, the attribute byte of each cell.
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace yrk {

// The cells of a dump, row by row.
using DumpCells = std::array<Cell, kScreenColumns * kScreenRows>;

std::string FormatScreenDump(const ScreenFrame& frame);
bool WriteScreenDump(const ScreenFrame& frame, const std::string& path, std::string* error);

// Reads a dump back into cells (a blank reads as code 32). Refuses, with
// *error set, anything that is not exactly that form.
std::optional<DumpCells> ParseScreenDump(std::string_view text, std::string* error);

}  // namespace yrk
