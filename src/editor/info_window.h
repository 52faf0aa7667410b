#pragma once
// A text window of named values, each with the prompt that edits it: the
// shape of the board info, world info and board list windows.
#include <functional>
#include <string>
#include <vector>

namespace yrk {

struct InfoEntry {
  std::string Label;
  std::function<std::string()> Value;      // shown after the label; may be empty
  std::function<bool(std::string&)> Edit;  // true when it changed something; sets the notice
  bool Closes = false;                     // the window closes after this entry's edit
};

// Shows the entries until Esc (or an entry that closes it); true when an
// edit changed something.
bool RunInfoWindow(const std::string& title, const std::vector<InfoEntry>& entries, std::string& notice);

}  // namespace yrk
