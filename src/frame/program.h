#pragma once
// The program's start-up, main flow and shutdown, run on the platform that
// the entry point has made current.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace yrk {

struct ProgramOptions {
  // The world named on the command line, if any.
  std::optional<std::string> WorldArgument;
  // The world opened when none is named and the start-up file names none
  // (an installed program's demo world): a path, or "".
  std::string DefaultWorld;
  // Seed of the random generator; without one it comes from the time of day.
  std::optional<std::uint32_t> Seed;
  // --edit: open the board editor on the world (a new one when none is named).
  bool EditAtStart = false;
  // The start-up file's lines to use instead of reading kelpoyrk.cfg (a demo
  // plays back with the lines it was recorded with).
  std::optional<std::array<std::string, 6>> StartupLines;
  // Called once the main flow is over, before the shutdown restores the
  // screen, so the caller can keep the last screen the user saw.
  std::function<void()> BeforeShutdown;
};

// Runs the whole program; returns the exit status (always 0).
int RunProgram(const ProgramOptions& options);

}  // namespace yrk
