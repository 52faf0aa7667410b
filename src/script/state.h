#pragma once
// The per-call state of one RunScript call, shared by the interpreter and the
// commands it dispatches to (counter, flow and board commands).
#include <cstdint>
#include <string_view>

#include "world/model.h"

namespace yrk {

struct InterpreterState {
  int stat_index = 0;
  // The running stat's cursor (normally its ScriptPos). Commands that read
  // arguments advance it; #BOARD may point it at another stat's ScriptPos.
  std::int16_t* cursor = nullptr;
  std::string_view name;          // the caller's name; "%%Function" inside functions
  bool in_function = false;       // name is "%%Function": asked on every command word
  bool stop = false;              // the object has used its turn
  bool repeat = false;            // run the current instruction again next turn
  bool replace = false;           // replace the object at the end of the call
  bool replace_exact = false;     // place the replacement with its exact colour
  bool move_in = false;           // move the player into the cell after replacing
  bool finished = false;          // the script reached its end
  bool line_done = true;          // skip the rest of the line after the command
  bool continue_chain = false;    // run the next word of the line as a command
  bool world_replaced = false;    // the world was replaced (#QUICKLOAD): end the call
  Tile replacement{};
  int command_count = 1;
  std::int16_t last_pos = 0;
};

}  // namespace yrk
