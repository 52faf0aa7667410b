#pragma once
// The label search of the interpreter: where a label line stands in a script
// and which stats a target name (ALL, OTHERS, SELF, an @name) addresses.
#include <algorithm>
#include <cstdint>
#include <string_view>

namespace yrk {

// The place of the ':' that parts a target from a label, or npos. A plain
// loop: labels are a few letters, too short for a library call to pay.
inline std::size_t LabelColon(std::string_view address) {
  const auto at = std::find(address.begin(), address.end(), ':');
  return at == address.end() ? std::string_view::npos : static_cast<std::size_t>(at - address.begin());
}

// Position of text (compared without regard to case) in the stat's script,
// accepted only when the character after it cannot continue a label; -1 if
// there is none.
int FindLabel(int stat_index, std::string_view text);

// FindLabel of the label line carriage return + ":" + label.
int FindLabelLine(int stat_index, std::string_view label);

// SendLabel of a label without a target, which names the sender alone
// (stat 0 never takes one): the #label jump of every loop, made without the
// recipient search. exempt: a lock does not stop it.
bool SendOwnLabel(int sender, std::string_view label, bool exempt);

// Advances index to the next stat the target name addresses; false when
// there is none. Stat 0 is never addressed.
bool NextRecipient(int sender, int& index, std::string_view target);

// Advances index to the next recipient of address (label or target:label) whose
// script holds prefix + label at position; for the label RESTART the
// position is 0 and no label line is needed.
bool FindLabelInRecipients(int sender, std::string_view address, int& index, int& position,
                           std::string_view prefix);

}  // namespace yrk
