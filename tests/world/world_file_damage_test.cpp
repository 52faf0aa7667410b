// Damaged world files: cut short anywhere, lengths that do not fit, content
// that does not read back, random bytes. Each is refused without a read
// outside the file, leaving the empty world and no stored board behind.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/world_save.h"
#include "store/runtime_error.h"
#include "world/world_file_fixture.h"

namespace yrk::testing {
namespace {

// Where the parts of one stored board start, as offsets into the file.
struct BoardParts {
  std::size_t length_word;  // the 2-byte length before the board
  std::size_t start;        // the board's first byte (its name)
  std::size_t runs;
  std::size_t info;
  std::size_t stat_count;
  std::size_t stats;
  std::size_t first_script;  // 0 when no stat has a script
  std::size_t end;
};

std::vector<BoardParts> Parts(const Bytes& file, int last) {
  std::vector<BoardParts> parts;
  std::size_t pos = kWorldHeaderSize;
  for (int i = 0; i <= last; ++i) {
    BoardParts p{};
    p.length_word = pos;
    const std::size_t len = file[pos] | (file[pos + 1] << 8);
    p.start = pos + 2;
    p.end = p.start + len;
    p.runs = p.start + 51;
    std::size_t at = p.runs;
    for (int cells = 0; cells < kBoardWidth * kBoardHeight; at += 3) cells += file[at] == 0 ? 256 : file[at];
    p.info = at;
    p.stat_count = p.info + kStoredBoardInfoSize;
    p.stats = p.stat_count + 2;
    const int stat_count = GetInt16(file.data() + p.stat_count);
    at = p.stats;
    for (int s = 0; s <= stat_count; ++s) {
      const int script_len = GetInt16(file.data() + at + 23);
      at += kStoredStatSize;
      if (script_len > 0 && p.first_script == 0) p.first_script = at;
      if (script_len > 0) at += static_cast<std::size_t>(script_len);
    }
    EXPECT_EQ(at, p.end) << "board " << i << " parsed to its length";
    parts.push_back(p);
    pos = p.end;
  }
  return parts;
}

class WorldFileDamageTest : public WorldFileTest {
 protected:
  void SetUp() override {
    WorldFileTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    empty_world_bytes_ = ExtendedUsedBytes();
    BuildWorld(kLastBoard);
    ASSERT_TRUE(SaveWorld(Path("GOOD"), ".YRK"));
    good_ = ReadBytes(Path("GOOD.YRK"));
    parts_ = Parts(good_, kLastBoard);
  }

  // Loads bytes over a world in play and expects the empty world after.
  void ExpectRefused(const Bytes& file, const std::string& what) {
    SCOPED_TRACE(what);
    BuildWorld(1);
    WriteBytes(Path("BAD.YRK"), file);
    EXPECT_FALSE(LoadWorld(Path("BAD"), ".YRK"));
    ExpectEmptyWorld();
    EXPECT_EQ(ExtendedUsedBytes(), empty_world_bytes_) << "only the empty board is stored";
  }

  Bytes WithWord(std::size_t at, std::int16_t value) const {
    Bytes file = good_;
    PutInt16(file.data() + at, value);
    return file;
  }

  static constexpr int kLastBoard = 2;
  std::uint32_t empty_world_bytes_ = 0;
  Bytes good_;
  std::vector<BoardParts> parts_;
};

TEST_F(WorldFileDamageTest, FileCutShortAnywhereIsRefused) {
  std::vector<std::pair<std::string, std::size_t>> cuts{
      {"empty file", 0}, {"inside the world type", 1}, {"inside WorldInfo", 300},
      {"inside the padding", 511}, {"header only", 512}, {"inside the first length", 513},
  };
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const BoardParts& p = parts_[i];
    const std::string board = "board " + std::to_string(i) + " ";
    if (i > 0) cuts.push_back({board + "before its length", p.length_word});
    cuts.push_back({board + "after its length", p.start});
    cuts.push_back({board + "inside its name", p.start + 25});
    cuts.push_back({board + "inside its runs", p.runs + 4});
    cuts.push_back({board + "inside its info", p.info + 40});
    cuts.push_back({board + "inside its stat count", p.stat_count + 1});
    cuts.push_back({board + "inside a stat", p.stats + 10});
    if (p.first_script != 0) cuts.push_back({board + "inside a script", p.first_script + 3});
    cuts.push_back({board + "one byte short", p.end - 1});
  }
  for (const auto& [what, size] : cuts) {
    ExpectRefused(Bytes(good_.begin(), good_.begin() + static_cast<long>(size)), what);
  }
  // The whole file still loads after all of that.
  EXPECT_TRUE(LoadWorld(Path("GOOD"), ".YRK"));
  EXPECT_EQ(TheWorld.BoardCount, kLastBoard);
}

TEST_F(WorldFileDamageTest, BoardLengthsThatDoNotFitTheirContentAreRefused) {
  const BoardParts& middle = parts_[1];
  const BoardParts& last = parts_.back();
  const auto len = [](const BoardParts& p) { return static_cast<std::int16_t>(p.end - p.start); };
  const struct {
    const char* what;
    std::size_t at;
    std::int16_t value;
  } cases[] = {
      {"zero length", middle.length_word, 0},
      {"too short for a board", middle.length_word, 40},
      {"one byte less than the content", middle.length_word, static_cast<std::int16_t>(len(middle) - 1)},
      {"one byte more than the content", middle.length_word, static_cast<std::int16_t>(len(middle) + 1)},
      {"past the longest board", middle.length_word, static_cast<std::int16_t>(kMaxBoardLen + 1)},
      {"65535", middle.length_word, -1},
      {"last board past the end of the file", last.length_word, static_cast<std::int16_t>(len(last) + 1)},
  };
  for (const auto& c : cases) ExpectRefused(WithWord(c.at, c.value), c.what);
}

TEST_F(WorldFileDamageTest, ContentThatDoesNotReadBackIsRefused) {
  // Board 2 (not the current board, so only the loader's own check sees it)
  // holds the player and three objects bound to the first.
  const BoardParts& b2 = parts_[2];
  const struct {
    const char* what;
    std::size_t at;
    std::int16_t value;
  } cases[] = {
      {"stat count 256", b2.stat_count, 256},
      {"stat count -1", b2.stat_count, -1},
      {"stat count 32767", b2.stat_count, 32767},
      {"stat count one more than stored", b2.stat_count, static_cast<std::int16_t>(GetInt16(good_.data() + b2.stat_count) + 1)},
      {"script running past the board", b2.stats + kStoredStatSize + 23, 32000},
      {"current board past the last", 4 + 13, kLastBoard + 1},
      {"negative current board", 4 + 13, -1},
  };
  for (const auto& c : cases) ExpectRefused(WithWord(c.at, c.value), c.what);

  // A bound script must name a lower stat that has one: find the sharer.
  Bytes file = good_;
  std::size_t at = b2.stats;
  for (int s = 0; s <= GetInt16(good_.data() + b2.stat_count); ++s) {
    const int script_len = GetInt16(good_.data() + at + 23);
    if (script_len < 0) {
      PutInt16(file.data() + at + 23, static_cast<std::int16_t>(-s));  // itself
      ExpectRefused(file, "sharer naming itself");
      PutInt16(file.data() + at + 23, static_cast<std::int16_t>(-200));
      ExpectRefused(file, "sharer naming a stat past the list");
    }
    at += kStoredStatSize + static_cast<std::size_t>(std::max(script_len, 0));
  }
  file = good_;
  file[b2.stats] = 200;  // stat 0's X far off the board
  ExpectRefused(file, "stat off the board");
}

TEST_F(WorldFileDamageTest, RandomBytesAreRefusedOrLoadASoundWorld) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 300; ++round) {
    Bytes file;
    const int kind = round % 3;
    if (kind == 0) {  // noise of any length
      file.resize(random() % 3000);
      for (auto& b : file) b = static_cast<std::uint8_t>(random());
    } else if (kind == 1) {  // a sound header followed by noise
      file.assign(good_.begin(), good_.begin() + kWorldHeaderSize);
      PutInt16(file.data() + 2, static_cast<std::int16_t>(random() % 4));
      file.resize(kWorldHeaderSize + random() % 6000);
      for (std::size_t i = kWorldHeaderSize; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(random());
    } else {  // the good file with a few bytes changed
      file = good_;
      const int flips = 1 + static_cast<int>(random() % 6);
      for (int f = 0; f < flips; ++f) file[kWorldHeaderSize + random() % (file.size() - kWorldHeaderSize)] ^= static_cast<std::uint8_t>(1 + random() % 255);
    }
    SCOPED_TRACE("round " + std::to_string(round));
    WriteBytes(Path("NOISE.YRK"), file);
    if (!LoadWorld(Path("NOISE"), ".YRK")) {
      ExpectEmptyWorld();
      EXPECT_EQ(ExtendedUsedBytes(), empty_world_bytes_);
      continue;
    }
    // Whatever loads is a world whose every board reads back soundly.
    for (int b = 0; b <= TheWorld.BoardCount; ++b) EXPECT_TRUE(SwitchBoard(static_cast<std::int16_t>(b))) << b;
  }
}

}  // namespace
}  // namespace yrk::testing
