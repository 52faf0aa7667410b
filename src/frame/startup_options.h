#pragma once
// The start-up file kelpoyrk.cfg and the start-up questions, which fill
// Session.StartupOptions (world/session.h) once for the whole run.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "world/session.h"

namespace yrk {

// The start-up file: its first six lines, each cut to 50 characters; lines
// the file does not have are empty.
constexpr const char* kStartupFileName = "kelpoyrk.cfg";
constexpr int kStartupFileLines = 6;
constexpr std::size_t kStartupLineLen = 50;
using StartupFileLines = std::array<std::string, kStartupFileLines>;

// Reads kelpoyrk.cfg from the current directory (or takes the lines given)
// and asks the start-up questions; sets Session.QuitRequested when the user presses
// Esc at the last two.
void RunStartupOptions(const std::optional<StartupFileLines>& given = std::nullopt);
// The lines of the kelpoyrk.cfg in the current directory, as the start-up reads them.
StartupFileLines ReadCurrentStartupFile();

StartupFileLines StartupLinesFromText(std::string_view text);
// A missing or unreadable file gives six empty lines.
StartupFileLines ReadStartupFile(const std::string& path);

// The speed before the final step: 9 gives the default 4, "SPEED d" sets d + 4.
constexpr int kStartupSpeedDefault = 9;
// One option word of lines 3 to 6, compared exactly; others are ignored.
void ApplyStartupWord(std::string_view word, StartupOptionSet& options, int& internal_speed);

}  // namespace yrk
