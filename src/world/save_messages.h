#pragma once
// The texts that tell the player how a save went: why a file could not be
// written, in words a player understands, and where a save went when it
// could not go next to the world. Every text fits the message line.
#include <cstddef>
#include <string>
#include <string_view>

namespace yrk {

// The longest text the message line shows (the board's Message holds 58
// characters; with a blank on each side they fill the 60 board columns).
constexpr std::size_t kMessageLineWidth = 58;

// The reason for the system error number error, e.g. ENOSPC: "no space left
// on the disk"; 0 means there was no folder at all that could be written.
std::string FileErrorReason(int error);

// "Could not save " + file_name + ": " + the reason.
std::string SaveFailedText(std::string_view file_name, int error);

// "Saved " + file_name + " in " + dir, the home directory shown as "~".
std::string SavedElsewhereText(std::string_view file_name, std::string_view dir);

// head + part + tail, with part shortened from its start (marked "...") so
// that the whole fits width; a head and tail too long themselves are cut at
// the end. The fixed words and the reason matter most; of a file name or a
// folder the end says most (the extension, the last folder).
std::string FitText(std::string_view head, std::string_view part, std::string_view tail,
                    std::size_t width = kMessageLineWidth);

}  // namespace yrk
