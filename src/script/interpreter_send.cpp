/*
 * Delivers a message by moving ScriptPos of the addressed stats to a label. SendLabel settles
 * whether the sender's own lock counts, then leaves a label without a target to SendOwnLabel and
 * walks the recipients of one with a target. Both return whether the sender itself jumped, not
 * whether others did.
 */
#include <string>

#include "script/interpreter.h"
#include "script/interpreter_labels.h"
#include "world/model.h"

namespace yrk {

bool SendOwnLabel(int sender, std::string_view label, bool exempt) {
  if (sender <= 0 || sender >= kMaxStats) return false;
  std::int16_t pos = 0;
  if (label != "RESTART") {
    const int position = FindLabelLine(sender, label);
    if (position < 0) return false;
    // The match begins at the carriage return, so one is added to resume at the colon: 40 gives
    // 41.
    pos = static_cast<std::int16_t>(position + 1);
  }
  Stat& self = TheWorld.Board.Stats[static_cast<std::size_t>(sender)];
  if (self.P2 != 0 && !exempt) return false;
  self.ScriptPos = pos;
  return true;
}

bool SendLabel(int sender, std::string_view label, bool ignore_locks) {
  // An engine message (negative sender) is ignored by a locked object even
  // when it is addressed to that object itself.
  bool own_exception = true;
  if (sender < 0) {
    sender = -sender;
    own_exception = false;
  }
  const std::size_t colon = LabelColon(label);
  if (colon == std::string_view::npos) return SendOwnLabel(sender, label, ignore_locks || own_exception);
  const bool restart = label.substr(colon + 1, 20) == "RESTART";
  bool taken_by_sender = false;
  int index = 0;
  int position = 0;
  while (FindLabelInRecipients(sender, label, index, position, "\r:")) {
    Stat& recipient = TheWorld.Board.Stats[static_cast<std::size_t>(index)];
    // With sender 3, a locked stat 3 still jumps; with -3 it stays put unless ignore_locks is set.
    if (recipient.P2 == 0 || ignore_locks || (index == sender && own_exception)) {
      recipient.ScriptPos = restart ? std::int16_t{0} : static_cast<std::int16_t>(position + 1);
      if (index == sender) taken_by_sender = true;
    }
  }
  return taken_by_sender;
}

}  // namespace yrk
