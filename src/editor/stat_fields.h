#pragma once
// What a stat's fields mean for its element, for the stat editor: each
// field's label, where it lives in the stat, its bounds and how it is asked
// for (slider, number, yes/no, direction, board, script).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/model.h"

namespace yrk {

enum class StatFieldKind : std::uint8_t {
  kNumber,     // a byte parameter typed in, within Min..Max
  kSlider,     // a byte parameter 0..8 on the sidebar slider
  kCharacter,  // a byte parameter shown as the character it draws
  kHighBit,    // bit 7 of P2, yes or no
  kLowBits,    // bits 0..6 of P2, a number
  kDirection,  // StepX, StepY
  kCycle,      // Cycle, a number
  kBoard,      // a board number 0..BoardCount
  kScript,     // the object's script
};

struct StatField {
  std::string_view Label;
  StatFieldKind Kind = StatFieldKind::kNumber;
  int Param = 0;  // 1..3 for the byte parameters
  int Min = 0;
  int Max = 255;
};

// The fields of a stat of this element, cycle first.
std::vector<StatField> StatFieldsOf(ElementId element);

// The value of a field as a number (a direction as 0 none, 1 N, 2 S, 3 W, 4 E).
int StatFieldValue(const Stat& stat, const StatField& field);
// Sets it; false (and nothing changed) when value is outside the field's bounds.
bool SetStatFieldValue(Stat& stat, const StatField& field, int value);
// The value shown on the field's line.
std::string StatFieldText(const Stat& stat, const StatField& field);

}  // namespace yrk
