/*
 * Converts stats, board info and world info between memory and their packed little-endian records.
 * The field order of each record is written once, as a template that hands one field after another
 * to a functor: passing Out stores, passing In loads, and both advance a byte cursor by the width
 * moved. The tables of names and widths serve only the compile-time checks, which do not see the
 * templates, so a change of order or width has to be made in both.
 */
#include "world/layout.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace yrk {
namespace {

struct Field {
  std::string_view Name;
  std::size_t Width;
};

// The stored fields in order; offsets follow from the widths.
constexpr std::array kStatFields{
    Field{"X", 1},         Field{"Y", 1},           Field{"StepX", 2},       Field{"StepY", 2},
    Field{"Cycle", 2},     Field{"P1", 1},          Field{"P2", 1},          Field{"P3", 1},
    Field{"Follower", 2},  Field{"Leader", 2},      Field{"UnderTile", 2},   Field{"ObjCounter7", 1},
    Field{"ObjCounter8", 1}, Field{"ObjCounter9", 1}, Field{"ScriptFlags", 1}, Field{"ScriptPos", 2},
    Field{"ScriptLen", 2}, Field{"ObjCounter1", 2}, Field{"ObjCounter2", 2}, Field{"ObjCounter3", 2},
    Field{"ObjCounter4", 2},
};
// Message takes 59 bytes, a length byte and 58 characters. LocalCounters takes 14, seven 16-bit
// values, because entry 0 has no place in the record.
constexpr std::array kBoardInfoFields{
    Field{"MaxShots", 1}, Field{"IsDark", 1},    Field{"Exits", 4},     Field{"ReenterWhenZapped", 1},
    Field{"Message", 59}, Field{"StartX", 1},    Field{"StartY", 1},    Field{"TimeLimit", 2},
    Field{"BoardTick", 2}, Field{"LocalCounters", 14},
};
// Arrays count only their stored entries: Keys 1..7 take 7 bytes, WorldParams 1..64 take 128, and
// the 16 palette colours take 3 bytes each, 48 in all.
constexpr std::array kWorldInfoFields{
    Field{"Ammo", 2},          Field{"Gems", 2},          Field{"Keys", 7},
    Field{"Health", 2},        Field{"CurrentBoard", 2},  Field{"Torches", 2},
    Field{"TorchTicks", 2},    Field{"EnergizerTicks", 2}, Field{"GraceTicks", 2},
    Field{"Score", 2},         Field{"Name", 21},         Field{"Flags", kFlagBytes},
    Field{"BoardTimeSec", 2},  Field{"BoardTimeHsec", 2}, Field{"IsSave", 1},
    Field{"WorldParams", 128}, Field{"PlayerColour", 1},  Field{"PlayerGlyph", 1},
    Field{"Palette", 48},      Field{"KeySpeed", 1},
};

template <std::size_t N>
constexpr std::size_t SizeOf(const std::array<Field, N>& fields) {
  std::size_t total = 0;
  for (const Field& f : fields) total += f.Width;
  return total;
}
// Sums the widths in front of the named field: for Follower, 1+1+2+2+2+1+1+1 = 11. An unknown name
// gives the largest size_t, so a misspelt name fails its static_assert.
template <std::size_t N>
constexpr std::size_t OffsetOf(const std::array<Field, N>& fields, std::string_view name) {
  std::size_t offset = 0;
  for (const Field& f : fields) {
    if (f.Name == name) return offset;
    offset += f.Width;
  }
  return static_cast<std::size_t>(-1);
}

static_assert(SizeOf(kStatFields) == kStoredStatSize);
static_assert(OffsetOf(kStatFields, "Follower") == 11);
static_assert(OffsetOf(kStatFields, "UnderTile") == 15);
static_assert(OffsetOf(kStatFields, "ScriptPos") == 21);
static_assert(OffsetOf(kStatFields, "ScriptLen") == kStoredStatScriptLen);
static_assert(OffsetOf(kStatFields, "X") == kStoredStatX && OffsetOf(kStatFields, "Y") == kStoredStatY);
static_assert(OffsetOf(kStatFields, "ObjCounter4") == 31);
static_assert(SizeOf(kBoardInfoFields) == kStoredBoardInfoSize);
static_assert(OffsetOf(kBoardInfoFields, "Message") == 7);
static_assert(OffsetOf(kBoardInfoFields, "StartX") == 66);
static_assert(OffsetOf(kBoardInfoFields, "LocalCounters") == 72);
static_assert(SizeOf(kWorldInfoFields) == kStoredWorldInfoSize);
static_assert(OffsetOf(kWorldInfoFields, "Health") == 11);
static_assert(OffsetOf(kWorldInfoFields, "Name") == 25);
static_assert(OffsetOf(kWorldInfoFields, "Flags") == 46);
static_assert(OffsetOf(kWorldInfoFields, "BoardTimeSec") == 256);
static_assert(OffsetOf(kWorldInfoFields, "WorldParams") == 261);
static_assert(OffsetOf(kWorldInfoFields, "PlayerColour") == 389);
static_assert(OffsetOf(kWorldInfoFields, "Palette") == 391);
static_assert(OffsetOf(kWorldInfoFields, "KeySpeed") == 439);

// A cursor over a stored record; each field is moved in the table's order.
struct Writer {
  std::uint8_t* Out;
  void U8(std::uint8_t v) { *Out++ = v; }
  void I16(std::int16_t v) {
    PutInt16(Out, v);
    Out += 2;
  }
  // Moves on by N + 1 bytes however short the text is, which keeps the next field at its fixed
  // offset.
  template <std::size_t N>
  void Str(const PString<N>& s) {
    s.Store(Out);
    Out += N + 1;
  }
};
struct Reader {
  const std::uint8_t* In;
  std::uint8_t U8() { return *In++; }
  std::int16_t I16() {
    const std::int16_t v = GetInt16(In);
    In += 2;
    return v;
  }
  // A stored length above N is cut by Load, but the cursor still passes the full N + 1 bytes, so a
  // bad length cannot shift the fields behind it.
  template <std::size_t N>
  void Str(PString<N>& s) {
    s.Load(In);
    In += N + 1;
  }
};

// One description of each record serves both directions.
template <typename IO, typename StatT>
void StatFields(IO& io, StatT& s) {
  io(s.X); io(s.Y); io(s.StepX); io(s.StepY); io(s.Cycle);
  io(s.P1); io(s.P2); io(s.P3); io(s.Follower); io(s.Leader);
  // The tile goes as two single bytes, Element first, since the functors take no Tile.
  io(s.UnderTile.Element); io(s.UnderTile.Colour);
  io(s.ObjCounter7); io(s.ObjCounter8); io(s.ObjCounter9); io(s.ScriptFlags);
  io(s.ScriptPos); io(s.ScriptLen);
  io(s.ObjCounter1); io(s.ObjCounter2); io(s.ObjCounter3); io(s.ObjCounter4);
}

template <typename IO, typename InfoT>
void BoardInfoFields(IO& io, InfoT& b) {
  io(b.MaxShots); io(b.IsDark);
  for (auto& e : b.Exits) io(e);
  io(b.ReenterWhenZapped); io(b.Message); io(b.StartX); io(b.StartY);
  io(b.TimeLimit); io(b.BoardTick);
  // Starting at 1 leaves the unused entry 0 out; the seven values fill bytes 72..85 and end the
  // record at 86.
  for (int i = 1; i <= 7; ++i) io(b.LocalCounters[i]);
}

template <typename IO, typename InfoT>
void WorldInfoFields(IO& io, InfoT& w) {
  io(w.Ammo); io(w.Gems);
  for (int i = 1; i <= 7; ++i) io(w.Keys[i]);
  io(w.Health); io(w.CurrentBoard); io(w.Torches); io(w.TorchTicks);
  io(w.EnergizerTicks); io(w.GraceTicks); io(w.Score); io(w.Name);
  // Raw bytes without a length prefix, filling offsets 46..255.
  for (auto& f : w.Flags) io(f);
  io(w.BoardTimeSec); io(w.BoardTimeHsec); io(w.IsSave);
  for (int i = 1; i <= 64; ++i) io(w.WorldParams[i]);
  io(w.PlayerColour); io(w.PlayerGlyph);
  for (auto& c : w.Palette) {
    io(c.R); io(c.G); io(c.B);
  }
  io(w.KeySpeed);
}

// The type of the field picks the overload and with it the stored width. A wider integer such as
// int32_t does not compile here or in In, so it cannot be narrowed unnoticed.
struct Out {
  Writer w;
  void operator()(const std::uint8_t& v) { w.U8(v); }
  void operator()(const std::int8_t& v) { w.U8(static_cast<std::uint8_t>(v)); }
  void operator()(const std::int16_t& v) { w.I16(v); }
  template <std::size_t N>
  void operator()(const PString<N>& s) { w.Str(s); }
};
// Takes fields by non-const reference so that it can fill them. A signed byte keeps its bit
// pattern: 0xFF loads as -1.
struct In {
  Reader r;
  void operator()(std::uint8_t& v) { v = r.U8(); }
  void operator()(std::int8_t& v) { v = static_cast<std::int8_t>(r.U8()); }
  void operator()(std::int16_t& v) { v = r.I16(); }
  template <std::size_t N>
  void operator()(PString<N>& s) { r.Str(s); }
};

}  // namespace

void StoreStatFields(const Stat& stat, std::uint8_t* out) {
  Out io{{out}};
  StatFields(io, stat);
}
// Fallback of LoadStat for hosts where the stat's memory layout does not match the record.
void LoadStatFieldByField(const std::uint8_t* in, Stat& stat) {
  In io{{in}};
  StatFields(io, stat);
}
// The inner braces build the Writer from the pointer; out must have room for all 86 bytes.
void StoreBoardInfoFields(const BoardInfo& info, std::uint8_t* out) {
  Out io{{out}};
  BoardInfoFields(io, info);
}
void LoadBoardInfo(const std::uint8_t* in, BoardInfo& info) {
  In io{{in}};
  BoardInfoFields(io, info);
}
void StoreWorldInfo(const WorldInfo& info, std::uint8_t* out) {
  Out io{{out}};
  WorldInfoFields(io, info);
}
// Reads 440 bytes from in. Keys[0] and WorldParams[0] keep whatever they held, as the record has
// no bytes for them.
void LoadWorldInfo(const std::uint8_t* in, WorldInfo& info) {
  In io{{in}};
  WorldInfoFields(io, info);
}

}  // namespace yrk
