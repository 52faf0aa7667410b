// Unpack then pack gives back every byte of a world the engine loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/world_source_fixture.h"
#include "worldsrc/source_reader.h"
#include "worldsrc/stored_world.h"

namespace yrk::testing {
namespace {

using worldsrc::SourceFiles;
using worldsrc::StoredWorld;

Bytes Encode(const StoredWorld& world) {
  Bytes bytes;
  std::string error;
  // A function that returns a value cannot use the ASSERT macros, so a failure is recorded here
  // and the caller goes on with whatever bytes there are.
  EXPECT_TRUE(worldsrc::EncodeStoredWorld(world, bytes, error)) << error;
  return bytes;
}

StoredWorld Parse(const Bytes& bytes) {
  StoredWorld world;
  std::string error;
  EXPECT_TRUE(worldsrc::ParseStoredWorld(bytes, world, error)) << error;
  return world;
}

bool AnyFileHas(const SourceFiles& files, const std::string& text) {
  for (const auto& [name, content] : files) {
    if (content.find(text) != std::string::npos) return true;
  }
  return false;
}

constexpr const char* kUnusualNote = "# Stored bytes the plain form would not reproduce:";

TEST_F(WorldSourceTest, WorldsBuiltAndSavedByTheEngineComeBackByteForByte) {
  // The fixed seed gives the same worlds on each run, so the number in a failure message is enough
  // to find the world again.
  std::mt19937 rng(14);
  constexpr int kWorlds = 120;
  for (int n = 0; n < kWorlds; ++n) {
    const Bytes file = RandomEngineWorld(rng);
    // Checked first, so that a world the engine would not load is told apart from a fault in the
    // round trip.
    ASSERT_TRUE(EngineLoads(file)) << "world " << n;
    ASSERT_EQ(RoundTrip(file), file) << "world " << n;
  }
}

TEST_F(WorldSourceTest, WorldsInUnusualStoredFormsComeBackByteForByte) {
  std::mt19937 rng(1414);
  constexpr int kWorlds = 400;
  int loadable = 0;
  for (int n = 0; n < kWorlds; ++n) {
    const Bytes file = Encode(RandomStoredWorld(rng));
    // Every generated form is one the engine loads without repair.
    ASSERT_TRUE(EngineLoads(file)) << "world " << n;
    ++loadable;
    SourceFiles source;
    ASSERT_EQ(RoundTrip(file, &source), file) << "world " << n;
  }
  EXPECT_EQ(loadable, kWorlds);
}

// The world files the project keeps: fuzz seeds and the packed demo.
TEST_F(WorldSourceTest, EveryWorldFileOfTheProjectComesBackByteForByte) {
  namespace fs = std::filesystem;
  // Two levels above the test data directory; the corpus paths below are relative to it.
  const fs::path root = fs::path(YRK_TEST_DATA).parent_path().parent_path();
  std::vector<fs::path> files{fs::path(YRK_DEMO_DIR) / "DEFAULT.YRK"};
  for (const char* corpus : {"fuzz/corpus/world", "fuzz/corpus/world_source"}) {
    for (const auto& entry : fs::directory_iterator(root / corpus)) files.push_back(entry.path());
  }
  int loaded = 0;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration. The stream is
    // binary because the comparison is byte for byte.
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The byte for byte promise covers only worlds the engine loads, so other inputs in the
    // corpora are passed over.
    if (!EngineLoads(file)) continue;
    ++loaded;
    EXPECT_EQ(RoundTrip(file), file);
  }
  // Without a lower bound the test would pass even if each file had been skipped.
  EXPECT_GE(loaded, 3);
}

TEST_F(WorldSourceTest, APlainWorldUnpacksToThePlainFormAndIsAFixedPoint) {
  const Bytes file = PlainEngineWorld();
  SourceFiles first;
  ASSERT_EQ(RoundTrip(file, &first), file);
  EXPECT_FALSE(AnyFileHas(first, kUnusualNote));
  EXPECT_FALSE(AnyFileHas(first, "shared_with"));
  // Both objects name the one script file; it is written once.
  EXPECT_EQ(first.count("boards/01-first-room/guard.obj"), 1u);
  EXPECT_EQ(first.at("boards/01-first-room/guard.obj"), "@guard\n:touch\n#send all:go\n#end\n");
  // Packing gave back the same file, so unpacking it once more stands for unpacking the packed
  // source; equal maps show that nothing drifts from one pass to the next.
  SourceFiles second;
  RoundTrip(file, &second);
  EXPECT_EQ(first, second);
}

// One unusual encoding each, made from the plain world, with the source key
// that records it.
struct UnusualCase {
  const char* Name;
  std::function<void(StoredWorld&)> Change;
  // Text that must turn up somewhere in the unpacked source; a prefix will do where the exact
  // values depend on the plain world.
  const char* Recorded;
};

TEST_F(WorldSourceTest, EachUnusualEncodingIsRecordedAndReproduced) {
  const std::vector<UnusualCase> cases{
      {"split run",
       [](StoredWorld& w) {
         auto& b = w.Boards[1];
         // Start from the plain counts, then split the first run of n cells into 1 and n - 1. The
         // sum is unchanged, so the cells decode the same and only the stored form differs.
         b.RunCounts = worldsrc::CanonicalRunCounts(b.Cells);
         b.RunCounts.insert(b.RunCounts.begin(), 1);
         b.RunCounts[1] = static_cast<std::uint8_t>(b.RunCounts[1] - 1);
       },
       "runs = [1, "},
      {"count-0 run over 256 equal cells",
       [](StoredWorld& w) {
         auto& b = w.Boards[0];
         b.Cells.fill(Tile{21, 0x0E});
         // A count of 0 stands for 256 cells: 5 * 256 + 220 = 1500, the whole 60 by 25 board.
         b.RunCounts = {0, 0, 0, 0, 0, 220};
       },
       "runs = [0, 0, 0, 0, 0, 220]"},
      {"last run past the board's end",
       [](StoredWorld& w) {
         auto& b = w.Boards[0];
         b.RunCounts = worldsrc::CanonicalRunCounts(b.Cells);
         // The part of the count beyond the last cell decodes to nothing, so it cannot be worked
         // out from the cells and has to be recorded.
         b.RunCounts.back() = 255;
       },
       "runs = ["},
      {"element above the table",
       [](StoredWorld& w) {
         // No name exists for element 200, so the source gives the number as the element's text,
         // and the stored value comes back instead of a repaired one.
         w.Boards[1].Cells[100] = Tile{200, 0x33};
         w.Boards[1].RunCounts.clear();  // the plain runs of the changed cells
       },
       "{ element = \"200\", colour = 0x33 }"},
      {"old header",
       [](StoredWorld& w) {
         // The flag and the padding change together, as the old header is encoded with 70 bytes of
         // padding.
         w.OldHeader = true;
         w.HeaderPadding.assign(70, 0);
       },
       "header = \"old\""},
      {"header padding", [](StoredWorld& w) { w.HeaderPadding[5] = 0x77; }, "header_padding = "},
      {"bytes after the last board",
       [](StoredWorld& w) {
         w.Trailing = {1, 2, 3};
       },
       "trailing = \"010203\""},
      {"bytes after a board's stats", [](StoredWorld& w) { w.Boards[1].Trailing = {0xFF}; },
       "trailing = \"ff\""},
      {"bytes behind the title", [](StoredWorld& w) { w.Boards[1].Name[40] = 'Q'; }, "title_tail = "},
      {"length byte above the capacity", [](StoredWorld& w) { w.Boards[1].Name[0] = 200; },
       "title_length = 200"},
      {"control codes and high bytes in a message",
       [](StoredWorld& w) {
         // The first byte is the length, 5, and the rest are the text. In code page 437 0xB2 is
         // the dark shade and 0xFF the no-break space, while the codes 0 and 13 and the quote need
         // escapes in the source.
         const std::uint8_t text[] = {5, 0, '\r', 0xB2, '"', 0xFF};
         std::copy(std::begin(text), std::end(text), w.Boards[1].Info.begin() + worldsrc::kMessageOffset);
       },
       "message = \"\\u0000\\u000D▓\\\"\u00A0\""},
      {"flag bytes of a cleared flag",
       [](StoredWorld& w) {
         std::uint8_t* flags = w.Info.data() + worldsrc::kFlagsOffset;
         flags[0] = 4;
         flags[1] = ' ';
         flags[2] = 'O';
       },
       "flag_bytes = "},
      {"shared script naming the owner, not the nearest sharer",
       [](StoredWorld& w) {
         auto& b = w.Boards[1];
         b.Stats.push_back(b.Stats[2]);  // stat 3 shares too
         // A negative length names the stat whose script is shared: -1 is stat 1, the owner. Stat
         // 2 is a nearer sharer, so the owner has to be written out as shared_with.
         b.Stats[3].Fields.ScriptLen = -1;
       },
       "shared_with = 1"},
      {"255 stats",
       [](StoredWorld& w) {
         // Stat 0 counts among the 256 entries, so the last one is number 255.
         auto& b = w.Boards[1];
         while (b.Stats.size() < 256) b.Stats.push_back(b.Stats[0]);
       },
       "[[stat]]  # 255"},
  };
  const Bytes plain = PlainEngineWorld();
  for (const UnusualCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case parses the plain world afresh, so one change never carries over into the next.
    StoredWorld world = Parse(plain);
    c.Change(world);
    const Bytes file = Encode(world);
    ASSERT_TRUE(EngineLoads(file));
    SourceFiles source;
    EXPECT_EQ(RoundTrip(file, &source), file);
    // All files are searched, because header changes are recorded for the world and the others for
    // a board.
    EXPECT_TRUE(AnyFileHas(source, c.Recorded)) << source.at("boards/01-first-room.toml");
  }
}

TEST_F(WorldSourceTest, FilesTheEngineRefusesAreRefusedWithAReason) {
  const Bytes plain = PlainEngineWorld();
  struct Refused {
    const char* Name;
    std::function<void(Bytes&)> Change;
    const char* Reason;
  };
  // Each change spoils one thing in a good file: 0xFB in the low byte of the board word makes it
  // 251, one above the limit, and cutting 40 bytes off the end reaches into board 1, the last of
  // the two.
  const std::vector<Refused> cases{
      {"short header", [](Bytes& b) { b.resize(100); }, "shorter than its 512-byte header"},
      {"newer format", [](Bytes& b) { b[0] = 0xFE; }, "newer format"},
      {"too many boards", [](Bytes& b) { b[2] = 0xFB; }, "outside 0..250"},
      {"board cut short", [](Bytes& b) { b.resize(b.size() - 40); }, "board 1"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.Name);
    Bytes file = plain;
    c.Change(file);
    // The engine and the unpacker must agree on refusing; the unpacker must also say why.
    EXPECT_FALSE(EngineLoads(file));
    SourceFiles source;
    std::string error;
    EXPECT_FALSE(worldsrc::UnpackWorld(file, source, error));
    EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace yrk::testing
