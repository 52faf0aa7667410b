#include "script/counters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "board/draw.h"
#include "input/input.h"
#include "script/flags.h"
#include "script/interpreter_functions.h"
#include "script/reader.h"
#include "script/script_hooks.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/random.h"
#include "world/world_params.h"

namespace yrk {

namespace {

// RANDOM RANDOM ... nests one value reading per word. A faithful copy
// recurses without limit; past this depth a value reads as missing.
constexpr int kMaxValueNesting = 64;
int value_nesting = 0;

Stat* StatOrNull(int stat_index) {
  if (stat_index < 0 || stat_index >= kMaxStats) return nullptr;
  return &TheWorld.Board.Stats[stat_index];
}

// A parameter name equal to name, its stored length compared first: a
// counter lookup compares a name with a dozen or more of them, nearly all of
// another length. A stored length past the capacity reads as the capacity.
bool SameName(const ParamName& key, std::string_view name) {
  constexpr std::size_t kCapacity = ParamName::kCapacity;
  if (name.size() > kCapacity) return false;
  if (key.Len != name.size() && !(name.size() == kCapacity && key.Len > kCapacity)) return false;
  return std::memcmp(key.Chars.data(), name.data(), name.size()) == 0;
}

// Compares name with a built-in name reduced to its letters (upper-cased) and
// digits, as the parameter file may hold any characters.
bool IsBuiltin(std::string_view name, int index) { return SameName(IniNames.BuiltinKeys[index], name); }

std::int16_t Narrow(int v) { return static_cast<std::int16_t>(v); }

int SignedByte(std::uint8_t b) { return static_cast<std::int8_t>(b); }

}  // namespace

bool IsReadOnlyCounter(std::string_view name) {
  for (int index = kNameMouseX; index <= kNameThisY; ++index) {
    if (IsBuiltin(name, index)) return true;
  }
  return name == "BOARDID" || name == "ARRAY" || name == "TICKSPEED";
}

std::int16_t ReadOnlyCounterValue(int stat_index, std::string_view name) {
  const Stat& player = TheWorld.Board.Stats[0];
  const Stat* own = StatOrNull(stat_index);
  if (IsBuiltin(name, kNamePlayerX)) return player.X;
  if (IsBuiltin(name, kNamePlayerY)) return player.Y;
  if (IsBuiltin(name, kNameThisX)) return own == nullptr ? 0 : own->X;
  if (IsBuiltin(name, kNameThisY)) return own == nullptr ? 0 : own->Y;
  if (name == "BOARDID") return TheWorld.Info.CurrentBoard;
  if (name == "ARRAY") return Narrow(ScriptArrayValue(stat_index));
  if (name == "TICKSPEED") return Narrow(SignedByte(Play.TickSpeed) + 1);
  if (IsBuiltin(name, kNameMouseX)) return ScriptRun.ScriptMouseX;
  if (IsBuiltin(name, kNameMouseY)) return ScriptRun.ScriptMouseY;
  return 0;
}

std::int8_t ByteCounterRef::Read() const {
  switch (Kind) {
    case ByteCounterKind::kStorage:
    case ByteCounterKind::kArray:
    case ByteCounterKind::kTickSpeed:
      return static_cast<std::int8_t>(*Byte);
    case ByteCounterKind::kPointer:
      return *Pointer;
    case ByteCounterKind::kNone:
      break;
  }
  return 0;
}

void ByteCounterRef::Write(int value) const {
  if (Kind == ByteCounterKind::kStorage || Kind == ByteCounterKind::kTickSpeed) {
    *Byte = static_cast<std::uint8_t>(value & 0xFF);
  }
}

namespace {

// SameName for a name of up to the capacity, its length known at the call:
// a name shorter than the capacity (nearly every name) matches only a key of
// its own length, a full one every key stored at least that long.
template <bool kFull>
bool SameNameOf(const ParamName& key, std::string_view name) {
  if constexpr (kFull) {
    if (key.Len < ParamName::kCapacity) return false;
  } else {
    if (key.Len != name.size()) return false;
  }
  return std::memcmp(key.Chars.data(), name.data(), name.size()) == 0;
}

template <bool kFull>
ByteCounterRef FindByteCounterOf(int stat_index, std::string_view name) {
  const auto is_builtin = [name](int index) { return SameNameOf<kFull>(IniNames.BuiltinKeys[index], name); };
  ByteCounterRef ref;
  if (is_builtin(kNameIsDark)) {
    ref.Kind = ByteCounterKind::kStorage;
    ref.Byte = &TheWorld.Board.Info.IsDark;
    return ref;
  }
  for (int key = 1; key <= 7; ++key) {
    if (is_builtin(kNameBlueKey + key - 1)) {
      ref.Kind = ByteCounterKind::kStorage;
      ref.Byte = &TheWorld.Info.Keys[key];
      return ref;
    }
  }
  if (is_builtin(kNameKeySpeed)) {
    ref.Kind = ByteCounterKind::kStorage;
    ref.Byte = reinterpret_cast<std::uint8_t*>(&TheWorld.Info.KeySpeed);
    return ref;
  }
  // MOUSEX and MOUSEY pass the byte-counter test but have no storage: writes
  // to them are ignored.
  if (is_builtin(kNameMouseX) || is_builtin(kNameMouseY)) {
    ref.Kind = ByteCounterKind::kPointer;
    ref.Pointer = is_builtin(kNameMouseX) ? &ScriptRun.ScriptMouseX : &ScriptRun.ScriptMouseY;
    return ref;
  }
  Stat* own = StatOrNull(stat_index);
  if (name == "ARRAY") {
    if (own == nullptr) return ref;
    ref.Kind = ByteCounterKind::kArray;
    ref.Byte = &own->ScriptFlags;
    return ref;
  }
  if (name == "TICKSPEED") {
    ref.Kind = ByteCounterKind::kTickSpeed;
    ref.Byte = &Play.TickSpeed;
    return ref;
  }
  if (own == nullptr) return ref;
  std::uint8_t* const object_bytes[3] = {&own->ObjCounter7, &own->ObjCounter8, &own->ObjCounter9};
  for (int k = 0; k < 3; ++k) {
    if (SameNameOf<kFull>(IniNames.ObjectCounterNames[7 + k], name)) {
      ref.Kind = ByteCounterKind::kStorage;
      ref.Byte = object_bytes[k];  // the last of the three that matches wins
    }
  }
  return ref;
}

}  // namespace

ByteCounterRef FindByteCounter(int stat_index, std::string_view name) {
  // Asked for every counter a command names, with a dozen keys to compare.
  if (name.size() > ParamName::kCapacity) return {};
  if (name.size() == ParamName::kCapacity) return FindByteCounterOf<true>(stat_index, name);
  return FindByteCounterOf<false>(stat_index, name);
}

std::int16_t* FindWordCounter(int stat_index, std::string_view name) {
  WorldInfo& info = TheWorld.Info;
  if (name == "HEALTH") return &info.Health;
  if (name == "AMMO") return &info.Ammo;
  if (name == "GEMS") return &info.Gems;
  if (name == "TORCHES") return &info.Torches;
  if (name == "SCORE") return &info.Score;
  if (name == "TIME") return &info.BoardTimeSec;
  if (IsBuiltin(name, kNameEnergized)) return &info.EnergizerTicks;
  if (IsBuiltin(name, kNameWick)) return &info.TorchTicks;
  // The last match wins: a world counter named like a local counter hides it.
  std::int16_t* found = nullptr;
  for (int k = 1; k <= kLocalCounterCount; ++k) {
    if (SameName(IniNames.LocalCounterNames[k], name)) found = &TheWorld.Board.Info.LocalCounters[k];
  }
  if (Stat* own = StatOrNull(stat_index)) {
    std::int16_t* const object_words[6] = {&own->ObjCounter1, &own->ObjCounter2, &own->ObjCounter3,
                                           &own->ObjCounter4, &own->Leader,      &own->Follower};
    for (int k = 0; k < 6; ++k) {
      if (SameName(IniNames.ObjectCounterNames[1 + k], name)) found = object_words[k];
    }
  }
  for (int k = 1; k <= kWorldParamCount; ++k) {
    if (SameName(IniNames.WorldParamNames[k], name)) found = &info.WorldParams[k];
  }
  return found;
}

std::int16_t ValueOfName(int stat_index, std::int16_t& cursor, std::string_view name) {
  if (IsBuiltin(name, kNameRandom)) {
    if (value_nesting >= kMaxValueNesting) return NoValue;
    ++value_nesting;
    ScriptReadValue(stat_index, cursor);
    const int a = ScriptRun.CurrentValue;
    ScriptReadValue(stat_index, cursor);
    const int b = ScriptRun.CurrentValue;
    --value_nesting;
    if (a == NoValue || b == NoValue) return NoValue;
    return Narrow(std::min(a, b) + Random(std::abs(a - b) + 1));
  }
  if (name == "TRUE") return 1;
  if (name == "FALSE") return 0;
  if (name == "RUN") {
    const ScriptWord saved = ScriptRun.CurrentWord;
    const std::int16_t result = RunFunction(stat_index, cursor);
    ScriptRun.CurrentWord = saved;
    return result;
  }
  if (IsReadOnlyCounter(name)) return ReadOnlyCounterValue(stat_index, name);
  if (ByteCounterRef ref = FindByteCounter(stat_index, name)) return ref.Read();
  if (std::int16_t* word = FindWordCounter(stat_index, name)) return *word;
  return Narrow(ColourFromName(name));
}

namespace {

void SetTickDuration() { Play.TickDuration = static_cast<std::uint8_t>(Play.TickSpeed * 2); }

// Redraws and settings that follow a change of a counter by its name.
void CounterSideEffects(std::string_view name) {
  if (IsBuiltin(name, kNameKeySpeed)) ApplyKeySpeed();
  if (IsBuiltin(name, kNameIsDark) || IsBuiltin(name, kNameWick)) DrawAllTiles();
}

// The value that follows, or 1 when none does.
int ValueOrOne(int stat_index, std::int16_t& cursor) {
  ScriptReadValue(stat_index, cursor);
  return ScriptRun.CurrentValue == NoValue ? 1 : ScriptRun.CurrentValue;
}

void SetArray(Stat& own, int value) {
  // Low 7 bits: the value modulo 128 taken as 0..127 also for negative values.
  own.ScriptFlags = static_cast<std::uint8_t>((own.ScriptFlags & 0x80) | (value & 0x7F));
}

void SetCommand(int stat_index, std::int16_t& cursor, std::string_view name) {
  Stat* own = StatOrNull(stat_index);
  if (name == "ARRAY" && own != nullptr) {
    SetArray(*own, ValueOrOne(stat_index, cursor));
  } else if (ByteCounterRef ref = FindByteCounter(stat_index, name)) {
    ref.Write(ValueOrOne(stat_index, cursor));
    if (ref.Kind == ByteCounterKind::kTickSpeed) {
      Play.TickSpeed = static_cast<std::uint8_t>(Play.TickSpeed - 1);
      SetTickDuration();
    }
  } else if (std::int16_t* word = FindWordCounter(stat_index, name)) {
    *word = Narrow(ValueOrOne(stat_index, cursor));
    ScriptHooks.sidebar_refresh();
  } else if (!ScriptPeekWord(stat_index, cursor).empty()) {
    ScriptFault(stat_index, cursor, "Unknown counter " + std::string(name));
  } else {
    SetFlag(name);
  }
  CounterSideEffects(name);
}

void ClearCommand(int stat_index, std::string_view name) {
  Stat* own = StatOrNull(stat_index);
  if (name == "ARRAY" && own != nullptr) {
    SetArray(*own, 0);
  } else if (ByteCounterRef ref = FindByteCounter(stat_index, name)) {
    ref.Write(0);
    if (ref.Kind == ByteCounterKind::kTickSpeed) Play.TickDuration = 0;
  } else if (std::int16_t* word = FindWordCounter(stat_index, name)) {
    *word = 0;
    ScriptHooks.sidebar_refresh();
  } else {
    ClearFlag(name);
  }
  CounterSideEffects(name);
}

bool GiveCommand(bool take, int stat_index, std::int16_t& cursor, std::string_view name) {
  const std::int16_t before = cursor;
  ScriptReadValue(stat_index, cursor);
  int amount = ScriptRun.CurrentValue;
  if (amount == NoValue) {
    cursor = before;  // the word is left for what follows
    amount = 1;
  }
  if (take) amount = -amount;

  Stat* own = StatOrNull(stat_index);
  bool failed = false;
  bool tick_speed = false;
  bool not_byte_counter = false;
  if (name == "ARRAY" && own != nullptr) {
    const int sum = ScriptArrayValue(stat_index) + amount;
    if (sum >= 0) {
      SetArray(*own, sum);
    } else {
      failed = true;
    }
  } else if (ByteCounterRef ref = FindByteCounter(stat_index, name)) {
    const int sum = ref.Read() + amount;
    if (sum >= 0) {
      ref.Write(sum);
    } else {
      failed = true;
    }
    tick_speed = ref.Kind == ByteCounterKind::kTickSpeed;
  } else if (std::int16_t* word = FindWordCounter(stat_index, name)) {
    const std::int16_t sum = Narrow(*word + amount);  // wraps, so passing 32767 fails
    if (sum >= 0) {
      *word = sum;
    } else {
      failed = true;
    }
    not_byte_counter = true;
  } else {
    ScriptFault(stat_index, cursor, "Unknown counter " + std::string(name));
    not_byte_counter = true;
  }
  if (failed) return false;
  if (tick_speed) SetTickDuration();
  // A name that is no byte counter is neither KEYSPEED nor ISDARK (both
  // always are): of the side effects only the torch's remains to ask.
  if (not_byte_counter) {
    if (IsBuiltin(name, kNameWick)) DrawAllTiles();
  } else {
    CounterSideEffects(name);
  }
  ScriptHooks.sidebar_refresh();
  return true;
}

}  // namespace

bool CounterCommand(CounterOp op, int stat_index, std::int16_t& cursor) {
  ScriptReadWord(stat_index, cursor);
  // A copy in place: the commands read on into CurrentWord.
  const ScriptWord word = ScriptRun.CurrentWord;
  const std::string_view name = word.View();
  switch (op) {
    case CounterOp::kSet:
      SetCommand(stat_index, cursor, name);
      return true;
    case CounterOp::kClear:
      ClearCommand(stat_index, name);
      return true;
    case CounterOp::kGive:
      return GiveCommand(false, stat_index, cursor, name);
    case CounterOp::kTake:
      return GiveCommand(true, stat_index, cursor, name);
  }
  return true;
}

int ColourFromName(std::string_view word, int stat) {
  int result = ColourFromName(word);
  if (stat < 0) return result;
  int value = 0;
  if (ReadOnlyCounterNamed(word, stat, value)) return value;
  if (ByteCounterNamed(word, stat, value) && value >= 0 && value <= 127) return value;
  if (WordCounterNamed(word, stat, value) && value >= 0 && value <= 255) return value;
  return result;
}

void ApplyKeySpeed() { SetTypematic(TheWorld.Info.KeySpeed); }

// The stat form of ColourFromName looks counters up through these.
bool ReadOnlyCounterNamed(std::string_view name, int stat_index, int& value) {
  if (!IsReadOnlyCounter(name)) return false;
  value = ReadOnlyCounterValue(stat_index, name);
  return true;
}
bool ByteCounterNamed(std::string_view name, int stat_index, int& value) {
  const ByteCounterRef ref = FindByteCounter(stat_index, name);
  if (!ref) return false;
  value = ref.Read();
  return true;
}
bool WordCounterNamed(std::string_view name, int stat_index, int& value) {
  const std::int16_t* word = FindWordCounter(stat_index, name);
  if (word == nullptr) return false;
  value = *word;
  return true;
}

}  // namespace yrk
