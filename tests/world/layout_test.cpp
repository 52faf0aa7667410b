#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "world/layout.h"
#include "world/model.h"

namespace yrk {
namespace {

template <std::size_t N>
std::array<std::uint8_t, N> Pattern() {
  std::array<std::uint8_t, N> bytes{};
  for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return bytes;
}

TEST(LayoutTest, StatFieldsSitAtTheirStoredOffsets) {
  Stat stat = DefaultStatTemplate();
  stat.X = 60;
  stat.StepX = -2;
  stat.Cycle = 0x1234;
  stat.Follower = -1;
  stat.UnderTile = {19, 0x9F};
  stat.ScriptFlags = 0x80;
  stat.ScriptPos = -1;
  stat.ScriptLen = -5;
  stat.ObjCounter4 = 0x7FFF;
  std::array<std::uint8_t, kStoredStatSize + 1> out{};
  out.back() = 0xAA;
  StoreStat(stat, out.data());
  struct Field {
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
  };
  const Field fields[] = {
      {0, {60, 0}},       {2, {0xFE, 0xFF}}, {6, {0x34, 0x12}}, {11, {0xFF, 0xFF}},
      {15, {19, 0x9F}},   {20, {0x80}},      {21, {0xFF, 0xFF}}, {23, {0xFB, 0xFF}},
      {31, {0xFF, 0x7F}},
  };
  for (const Field& f : fields) {
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + f.offset, out.begin() + f.offset + f.bytes.size()),
              f.bytes)
        << "offset " << f.offset;
  }
  EXPECT_EQ(out.back(), 0xAA);  // exactly 33 bytes written
}

// The record moved as it lies in memory (three overlapping moves over the
// pad byte) is the record written field by field, whatever the pad holds.
TEST(LayoutTest, StoringAStatAsItLiesGivesTheFieldByFieldBytes) {
  const auto bytes = Pattern<kStoredStatSize>();
  Stat stat;
  LoadStat(bytes.data(), stat);
  for (const std::uint8_t pad : {0x00, 0xEE}) {
    if constexpr (kStatStoredAsInMemory) std::memset(reinterpret_cast<unsigned char*>(&stat) + 11, pad, 1);
    std::array<std::uint8_t, kStoredStatSize + 1> moved{}, by_fields{};
    moved.back() = by_fields.back() = 0xAA;
    StoreStat(stat, moved.data());
    StoreStatFields(stat, by_fields.data());
    EXPECT_EQ(moved, by_fields);
    EXPECT_EQ(moved.back(), 0xAA);
  }
}

// The board info moved as it lies in memory is the info written field by
// field; LocalCounters[0], never stored, stays out of it.
TEST(LayoutTest, StoringBoardInfoAsItLiesGivesTheFieldByFieldBytes) {
  const auto bytes = Pattern<kStoredBoardInfoSize>();
  BoardInfo info;
  LoadBoardInfo(bytes.data(), info);
  info.LocalCounters[0] = 0x5AA5;
  std::array<std::uint8_t, kStoredBoardInfoSize + 1> moved{}, by_fields{};
  moved.back() = by_fields.back() = 0xAA;
  StoreBoardInfo(info, moved.data());
  StoreBoardInfoFields(info, by_fields.data());
  EXPECT_EQ(moved, by_fields);
  EXPECT_EQ(moved.back(), 0xAA);
}

// Every field of a loaded stat comes from its own stored offset, byte order
// little-endian, whatever way the record is moved.
TEST(LayoutTest, StatFieldsLoadFromTheirStoredOffsets) {
  const auto bytes = Pattern<kStoredStatSize>();
  for (const auto load : {LoadStat, LoadStatFieldByField}) {
    Stat stat;
    load(bytes.data(), stat);
    const auto u8 = [&bytes](std::size_t at) { return int{bytes[at]}; };
    const auto i16 = [&bytes](std::size_t at) { return int{GetInt16(&bytes[at])}; };
    const std::pair<int, int> fields[] = {
        {stat.X, u8(0)},           {stat.Y, u8(1)},           {stat.StepX, i16(2)},
        {stat.StepY, i16(4)},      {stat.Cycle, i16(6)},      {stat.P1, u8(8)},
        {stat.P2, u8(9)},          {stat.P3, u8(10)},         {stat.Follower, i16(11)},
        {stat.Leader, i16(13)},    {stat.UnderTile.Element, u8(15)}, {stat.UnderTile.Colour, u8(16)},
        {stat.ObjCounter7, u8(17)}, {stat.ObjCounter8, u8(18)}, {stat.ObjCounter9, u8(19)},
        {stat.ScriptFlags, u8(20)}, {stat.ScriptPos, i16(21)}, {stat.ScriptLen, i16(23)},
        {stat.ObjCounter1, i16(25)}, {stat.ObjCounter2, i16(27)}, {stat.ObjCounter3, i16(29)},
        {stat.ObjCounter4, i16(31)},
    };
    for (std::size_t i = 0; i < std::size(fields); ++i)
      EXPECT_EQ(fields[i].first, fields[i].second) << "field " << i;
  }
}

TEST(LayoutTest, BoardInfoFieldsSitAtTheirStoredOffsets) {
  BoardInfo info;
  info.MaxShots = 9;
  info.Exits = {1, 2, 3, 4};
  info.Message = "Hi";
  info.StartX = 30;
  info.StartY = 12;
  info.TimeLimit = 300;
  info.LocalCounters[1] = 1;
  info.LocalCounters[7] = -2;
  std::array<std::uint8_t, kStoredBoardInfoSize> out{};
  StoreBoardInfo(info, out.data());
  EXPECT_EQ(out[0], 9);
  EXPECT_EQ(out[2], 1);
  EXPECT_EQ(out[5], 4);
  EXPECT_EQ(out[7], 2);
  EXPECT_EQ(out[8], 'H');
  EXPECT_EQ(out[66], 30);
  EXPECT_EQ(out[67], 12);
  EXPECT_EQ(GetInt16(&out[68]), 300);
  EXPECT_EQ(GetInt16(&out[72]), 1);
  EXPECT_EQ(GetInt16(&out[84]), -2);
}

TEST(LayoutTest, WorldInfoFieldsSitAtTheirStoredOffsets) {
  WorldInfo info;
  info.Keys[1] = 3;
  info.Keys[7] = 9;
  info.Health = -7;
  info.Name = "Template";
  info.Flags[0] = 'A';
  info.Flags[209] = 'Z';
  info.IsSave = 1;
  info.WorldParams[1] = 0x0102;
  info.WorldParams[64] = -3;
  info.PlayerColour = 0x1F;
  info.Palette[0].R = 63;
  info.Palette[15].B = 42;
  info.KeySpeed = -2;
  std::array<std::uint8_t, kStoredWorldInfoSize> out{};
  StoreWorldInfo(info, out.data());
  EXPECT_EQ(out[4], 3);
  EXPECT_EQ(out[10], 9);
  EXPECT_EQ(GetInt16(&out[11]), -7);
  EXPECT_EQ(out[25], 8);
  EXPECT_EQ(out[26], 'T');
  EXPECT_EQ(out[46], 'A');
  EXPECT_EQ(out[255], 'Z');
  EXPECT_EQ(out[260], 1);
  EXPECT_EQ(GetInt16(&out[261]), 0x0102);
  EXPECT_EQ(GetInt16(&out[387]), -3);
  EXPECT_EQ(out[389], 0x1F);
  EXPECT_EQ(out[391], 63);
  EXPECT_EQ(out[438], 42);
  EXPECT_EQ(out[439], 0xFE);
}

// Loading any stored bytes and storing them again gives the same bytes, so
// reserved bytes and string tails survive. String length bytes are kept within
// their capacity, as a reader cuts longer ones.
TEST(LayoutTest, StoredRecordsRoundTripByteForByte) {
  auto stat_bytes = Pattern<kStoredStatSize>();
  Stat stat;
  stat.Script = ScriptText::Copy("@kept\r");
  const ScriptText kept = stat.Script;
  LoadStat(stat_bytes.data(), stat);
  EXPECT_TRUE(stat.Script == kept);  // not part of the record
  std::array<std::uint8_t, kStoredStatSize> stat_out{};
  StoreStat(stat, stat_out.data());
  EXPECT_EQ(stat_out, stat_bytes);

  auto info_bytes = Pattern<kStoredBoardInfoSize>();
  info_bytes[7] = 58;
  BoardInfo info;
  LoadBoardInfo(info_bytes.data(), info);
  std::array<std::uint8_t, kStoredBoardInfoSize> info_out{};
  StoreBoardInfo(info, info_out.data());
  EXPECT_EQ(info_out, info_bytes);

  auto world_bytes = Pattern<kStoredWorldInfoSize>();
  world_bytes[25] = 20;
  WorldInfo world;
  LoadWorldInfo(world_bytes.data(), world);
  EXPECT_EQ(world.Name.Size(), 20u);
  std::array<std::uint8_t, kStoredWorldInfoSize> world_out{};
  StoreWorldInfo(world, world_out.data());
  EXPECT_EQ(world_out, world_bytes);
}

// A loaded string keeps its tail for the round trip; a new text clears it,
// so a renamed world stores no leftover of its old, longer name.
TEST(LayoutTest, AssigningAStringClearsTheTailThatLoadingKeeps) {
  PString<8> name;
  const std::uint8_t stored[9] = {3, 'A', 'B', 'C', 'x', 'y', 'z', 'w', 'v'};
  name.Load(stored);
  std::uint8_t out[9] = {};
  name.Store(out);
  EXPECT_TRUE(std::equal(out, out + 9, stored));

  name = "TEMPLATE";
  name = "ONE";
  name.Store(out);
  const std::uint8_t expected[9] = {3, 'O', 'N', 'E', 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(out, out + 9, expected));
}

}  // namespace
}  // namespace yrk
