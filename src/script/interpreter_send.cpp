#include <string>

#include "script/interpreter.h"
#include "script/interpreter_labels.h"
#include "world/model.h"

namespace yrk {

bool SendLabel(int sender, std::string_view label, bool ignore_locks) {
  // An engine message (negative sender) reaches a locked object even when it
  // is addressed to that object itself.
  bool own_exception = true;
  if (sender < 0) {
    sender = -sender;
    own_exception = false;
  }
  const std::size_t colon = LabelColon(label);
  const std::string_view label_part =
      colon == std::string_view::npos ? label : label.substr(colon + 1, 20);
  const bool restart = label_part == "RESTART";
  bool taken_by_sender = false;
  int index = 0;
  int position = 0;
  while (FindLabelInRecipients(sender, label, index, position, "\r:")) {
    Stat& recipient = TheWorld.Board.Stats[static_cast<std::size_t>(index)];
    if (recipient.P2 == 0 || ignore_locks || (index == sender && own_exception)) {
      recipient.ScriptPos = restart ? std::int16_t{0} : static_cast<std::int16_t>(position + 1);
      if (index == sender) taken_by_sender = true;
    }
    // A label without a target names the sender alone: no other recipient
    // follows, and asking again would only say so.
    if (colon == std::string_view::npos) break;
  }
  return taken_by_sender;
}

}  // namespace yrk
