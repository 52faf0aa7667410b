#pragma once
// The one-line command prompt in the sidebar for testing worlds: sets or
// clears a world flag named by the command and applies the commands of the
// debug table (health, keys, the warp list, the inspectors, ...).
#include <string>
#include <string_view>
#include <vector>

namespace yrk {

// Asks for a command on sidebar row 5 and runs it; updates Session.DebugFlagCache.
void DebugPrompt();

// Everything DebugPrompt does with a command once it is typed (tests call
// it directly): upper-cases it, applies the flag operation, updates the
// cache, runs the matching command and ends with the sound and the sidebar.
void RunDebugCommand(std::string_view typed);

// The FLAGS listing's lines: the set flags, the keys held and the world
// parameters that are not 0.
void AppendFlagsListing(std::vector<std::string>& lines);

}  // namespace yrk
