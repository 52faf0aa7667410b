/*
 * Maps the bytes of a stat to labelled fields and back. StatFieldsOf picks the list for an
 * element, and the other three functions take a field from it and go by its Kind to read, write or
 * print the value. Values travel as plain ints, whether they stand for a byte, a part of P2 or a
 * pair of steps.
 */
#include "editor/stat_fields.h"

#include "world/element_defs.h"

namespace yrk {
namespace {

using K = StatFieldKind;

constexpr StatField kIntelligence{"Intelligence", K::kNumber, 1, 0, 9};
// This field and the next share P2: 0x85 means rate 5 and stars yes.
constexpr StatField kFiringRate{"Firing rate", K::kLowBits, 2, 0, 127};
constexpr StatField kStars{"Throws stars", K::kHighBit, 2, 0, 1};
constexpr StatField kStep{"Direction", K::kDirection, 0, 0, 4};

// Any n other than 1 or 2 gives P3, also 0, so a field with Param 0 needs a Kind that does not
// come here.
std::uint8_t& Param(Stat& stat, int n) { return n == 1 ? stat.P1 : n == 2 ? stat.P2 : stat.P3; }
std::uint8_t Param(const Stat& stat, int n) { return n == 1 ? stat.P1 : n == 2 ? stat.P2 : stat.P3; }

constexpr const char* kDirectionNames[] = {"none", "north", "south", "west", "east"};
// Same order as the names above; the index is the field's value. Y grows downwards, so north is
// -1.
constexpr int kDirectionSteps[][2] = {{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};

}  // namespace

std::vector<StatField> StatFieldsOf(ElementId element) {
  std::vector<StatField> fields = {{"Cycle", K::kCycle, 0, 0, 255}};
  auto add = [&](std::initializer_list<StatField> more) { fields.insert(fields.end(), more); };
  switch (element) {
    case LION:
    case SHARK:
      add({kIntelligence});
      break;
    case TIGER:
    case SPINNINGGUN:
      add({kIntelligence, kFiringRate, kStars});
      break;
    case RUFFIAN:
      add({kIntelligence, {"Resting time", K::kNumber, 2, 0, 9}});
      break;
    case BEAR:
      add({{"Sensitivity", K::kSlider, 1, 0, 8}});
      break;
    case HEAD:
      add({kIntelligence, {"Deviance", K::kNumber, 2, 0, 9}, kStep});
      break;
    case SLIME:
      add({{"Spread delay", K::kNumber, 2, 0, 255}});
      break;
    case PUSHER:
    case TRANSPORTER:
      add({kStep});
      break;
    case BLINKWALL:
      add({{"Start delay", K::kNumber, 1, 0, 255}, {"Period", K::kNumber, 2, 0, 255}, kStep});
      break;
    case BULLET:
    case STAR:
      add({{"Owner", K::kNumber, 1, 0, 255}, {"Life", K::kNumber, 2, 0, 255}, kStep});
      break;
    case DUPLICATOR:
      add({{"Rate", K::kSlider, 2, 0, 8}, kStep});
      break;
    case BOMB:
      add({{"Countdown", K::kNumber, 1, 0, 9}});
      break;
    case PASSAGE:
      add({{"Destination", K::kBoard, 3, 0, kMaxBoards - 1}});
      break;
    case OBJECT:
      add({{"Character", K::kCharacter, 1, 0, 255}, kStep, {"Script", K::kScript, 0, 0, 0}});
      break;
    case SCROLL:
      add({{"Script", K::kScript, 0, 0, 0}});
      break;
    // Other elements get the cycle alone.
    default:
      break;
  }
  return fields;
}

int StatFieldValue(const Stat& stat, const StatField& field) {
  switch (field.Kind) {
    case K::kCycle:
      return stat.Cycle;
    case K::kHighBit:
      return (stat.P2 & 0x80) != 0 ? 1 : 0;
    case K::kLowBits:
      return stat.P2 & 0x7F;
    case K::kDirection:
      for (int i = 0; i < 5; ++i) {
        if (stat.StepX == kDirectionSteps[i][0] && stat.StepY == kDirectionSteps[i][1]) return i;
      }
      // A step outside the table, such as 2,0, also reads as 0; StatFieldText tells it apart from
      // a true "none".
      return 0;
    case K::kScript:
      return stat.ScriptLen;
    default:
      return Param(stat, field.Param);
  }
}

// The bounds check comes before the casts and the table lookup and they depend on it: a direction
// must be 0 to 4 to index kDirectionSteps, and low bits must be at most 127 so as not to spill
// into bit 7.
bool SetStatFieldValue(Stat& stat, const StatField& field, int value) {
  if (field.Kind == K::kScript || value < field.Min || value > field.Max) return false;
  switch (field.Kind) {
    case K::kCycle:
      stat.Cycle = static_cast<std::int16_t>(value);
      break;
    case K::kHighBit:
      // Keeps the low seven bits: 0x05 set to yes becomes 0x85.
      stat.P2 = static_cast<std::uint8_t>((stat.P2 & 0x7F) | (value != 0 ? 0x80 : 0));
      break;
    case K::kLowBits:
      // Keeps bit 7: rate 20 on 0x85 gives 0x94.
      stat.P2 = static_cast<std::uint8_t>((stat.P2 & 0x80) | value);
      break;
    case K::kDirection:
      stat.StepX = static_cast<std::int16_t>(kDirectionSteps[value][0]);
      stat.StepY = static_cast<std::int16_t>(kDirectionSteps[value][1]);
      break;
    default:
      Param(stat, field.Param) = static_cast<std::uint8_t>(value);
      break;
  }
  return true;
}

std::string StatFieldText(const Stat& stat, const StatField& field) {
  const int value = StatFieldValue(stat, field);
  switch (field.Kind) {
    case K::kHighBit:
      return value != 0 ? "yes" : "no";
    case K::kDirection: {
      // Compares the steps again, because value 0 may mean no match; such a stat shows its raw
      // steps, as in "2,0".
      const bool known = stat.StepX == kDirectionSteps[value][0] && stat.StepY == kDirectionSteps[value][1];
      return known ? kDirectionNames[value] : std::to_string(stat.StepX) + "," + std::to_string(stat.StepY);
    }
    case K::kCharacter:
      // 65 shows as 65 'A'.
      return std::to_string(value) + " '" + std::string(1, static_cast<char>(value)) + "'";
    case K::kBoard:
      return "board " + std::to_string(value);
    case K::kScript:
      return std::to_string(value) + " bytes";
    default:
      return std::to_string(value);
  }
}

}  // namespace yrk
