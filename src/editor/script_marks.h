#pragma once
// Marks on the lines of a script being edited: the findings of the world
// checker. The checker is a library above the engine, so the program plugs
// it in through this pointer (this breaks the cycle); while it is null the
// script editor marks nothing.
#include <string>
#include <vector>

namespace yrk {

struct ScriptMark {
  int Line = 0;  // 1-based
  bool Error = true;
  std::string Message;
};

using ScriptChecker = std::vector<ScriptMark> (*)(const std::string& script);
extern ScriptChecker CheckEditedScript;

}  // namespace yrk
