#pragma once
// The checks of one script, read with the engine's own script reader and
// command table: what it defines and refers to is gathered for the checks
// across the board and the world.
#include <set>
#include <string>
#include <vector>

#include "worldsrc/diagnostics.h"
#include "worldsrc/stored_world.h"

namespace yrk::worldsrc {

struct ScriptRef {
  std::string Target;  // upper case; empty: the object itself
  std::string Label;   // upper case
  int Line = 0;
};

struct ScriptFacts {
  std::string File;
  std::string Name;                    // the @name, upper case
  std::set<std::string> Labels;        // defined (also switched off), upper case
  std::vector<ScriptRef> Sends;        // #SEND, #target:label, hyperlinks
  std::vector<ScriptRef> Binds;        // #BIND target (Label empty)
  std::vector<ScriptRef> FlagsTested;  // Label holds the flag
  std::set<std::string> FlagsSet;
  std::vector<ScriptRef> CountersRead;  // world counters tested by #IF
  std::set<std::string> CountersSet;    // world counters changed by a command
};

// The index 1..64 of the world counter of that name (the names of the .INI
// in force), 0 when it is none.
int WorldCounterIndex(std::string_view name);

// Reports the script's own faults; label jumps inside the object are checked
// here, references to other objects by the board check.
ScriptFacts CheckScript(const Bytes& script, const std::string& file, Diagnostics& out);

}  // namespace yrk::worldsrc
