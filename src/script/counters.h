#pragma once
// The counters of the script language and the value of every name a script
// can use as a value, and the counter commands #SET, #CLEAR, #GIVE, #TAKE.
// Three classes: read-only counters, byte counters (read as signed 8-bit,
// written as the low 8 bits) and word counters (signed 16-bit, wrapping).
#include <cstdint>
#include <string>
#include <string_view>

namespace yrk {

// ScriptMouseX and ScriptMouseY (MOUSEX, MOUSEY) live in ScriptRun (script/reader.h).

// The value of a non-numeric value token (RANDOM a b, TRUE, FALSE, RUN name,
// a counter, a colour name), or NoValue. May read further values at cursor.
std::int16_t ValueOfName(int stat_index, std::int16_t& cursor, std::string_view name);

bool IsReadOnlyCounter(std::string_view name);
std::int16_t ReadOnlyCounterValue(int stat_index, std::string_view name);

enum class ByteCounterKind { kNone, kStorage, kArray, kTickSpeed, kPointer };

// A reference to a byte counter. kArray refers to the whole ScriptFlags byte
// and is never written through this reference; kPointer has nothing to write.
struct ByteCounterRef {
  ByteCounterKind Kind = ByteCounterKind::kNone;
  std::uint8_t* Byte = nullptr;          // kStorage, kArray, kTickSpeed
  const std::int8_t* Pointer = nullptr;  // kPointer
  explicit operator bool() const { return Kind != ByteCounterKind::kNone; }
  std::int8_t Read() const;
  // Stores the low 8 bits (ignored for kPointer and kArray).
  void Write(int value) const;
};

ByteCounterRef FindByteCounter(int stat_index, std::string_view name);
// The word counter named, or nullptr.
std::int16_t* FindWordCounter(int stat_index, std::string_view name);

// The stat form of ColourFromName (world/world_params.h): the plain form,
// then a counter of the stat's context replaces the result, tried in this
// order: a read-only counter (any value), a byte counter holding 0..127, a
// word counter holding 0..255. stat < 0 is the plain form.
int ColourFromName(std::string_view word, int stat);

// The counter named, for the stat form of ColourFromName: true and its value
// when name is a read-only, byte or word counter of the stat's context.
bool ReadOnlyCounterNamed(std::string_view name, int stat_index, int& value);
bool ByteCounterNamed(std::string_view name, int stat_index, int& value);
bool WordCounterNamed(std::string_view name, int stat_index, int& value);

// The keyboard repeat of the world's KeySpeed (the KEYSPEED counter).
void ApplyKeySpeed();

enum class CounterOp { kSet, kClear, kGive, kTake };

// Runs a counter command after its command word. False when a #GIVE or #TAKE
// failed (the counter would go below 0): the interpreter then runs the next
// word of the line as a command.
bool CounterCommand(CounterOp op, int stat_index, std::int16_t& cursor);

}  // namespace yrk
