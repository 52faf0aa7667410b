// Loading and saving a world of 251 full boards: 1500 varied cells and 40
// objects with scripts on each.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ratio.h"

#include "board/world_save.h"
#include "elements/element_table.h"
#include "game/world_load.h"
#include "store/store.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/file_places.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/world_codec.h"
#include "world/world_file.h"

namespace {

using namespace yrk;

constexpr int kLastBoard = kMaxBoards - 1;
constexpr int kObjectsPerBoard = 40;

void FillBoard(std::mt19937& random) {
  ReleaseBoardScripts();
  Board& board = TheWorld.Board;
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) {
      // Runs of a few cells, as drawn boards have.
      const bool repeat = x > 1 && random() % 4 != 0;
      board.Tiles[x][y] = repeat ? board.Tiles[x - 1][y]
                                 : Tile{static_cast<std::uint8_t>(random() % 54), static_cast<std::uint8_t>(random())};
    }
  }
  board.StatCount = kObjectsPerBoard;
  for (int i = 0; i <= kObjectsPerBoard; ++i) {
    Stat& stat = board.Stats[i];
    stat = DefaultStatTemplate();
    stat.X = static_cast<std::uint8_t>(1 + i);
    stat.Y = static_cast<std::uint8_t>(1 + i % kBoardHeight);
    stat.Cycle = 1;
    if (i == 0) continue;
    const std::string text = "@obj" + std::to_string(i) + "\r:touch\r#give score 10\r#send all:go\r#end\r";
    stat.Script = ScriptText::Copy(text);
    stat.ScriptLen = static_cast<std::int16_t>(text.size());
  }
}

struct BenchWorld {
  std::string dir;
  BenchWorld() {
    char pattern[] = "/tmp/yrk_world_bench_XXXXXX";
    dir = ::mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    SetWorldDirectory(dir);
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
    InitElementDefs();
    ResetGameTexts();
    SetBlockStoreConfig({});
    BlockStoreInit(true, true);
    IoBufferSize = kIoBufferStartSize;
    AllocateIoBuffer();
    NewWorld();
    std::mt19937 random(251);
    for (int n = 0; n <= kLastBoard; ++n) {
      if (n > 0) {
        TheWorld.BoardCount = static_cast<std::int16_t>(n);
        SwitchBoard(static_cast<std::int16_t>(n));
      }
      FillBoard(random);
    }
    TheWorld.Info.Name = "Bench";
    SwitchBoard(0);
  }
  ~BenchWorld() {
    FreeBoardSlots();
    TheWorld.BoardCount = 0;
    ReleaseIoBuffer();
    BlockStoreShutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string Path() const { return dir + "/BENCH"; }
};

void BM_SaveWorld251Boards(benchmark::State& state) {
  BenchWorld world;
  for (auto _ : state) {
    if (!SaveWorld(world.Path(), ".YRK")) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(world.Path() + ".YRK")));
}
BENCHMARK(BM_SaveWorld251Boards)->Unit(benchmark::kMillisecond);

void BM_LoadWorld251Boards(benchmark::State& state) {
  BenchWorld world;
  if (!SaveWorld(world.Path(), ".YRK")) state.SkipWithError("save failed");
  for (auto _ : state) {
    if (!LoadWorld(world.Path(), ".YRK")) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(world.Path() + ".YRK")));
}
BENCHMARK(BM_LoadWorld251Boards)->Unit(benchmark::kMillisecond);

// The decode alone, into values, with the world in memory left alone.
void BM_DecodeWorldFile251Boards(benchmark::State& state) {
  BenchWorld world;
  if (!SaveWorld(world.Path(), ".YRK")) state.SkipWithError("save failed");
  FileBytes bytes;
  if (!ReadWorldFileBytes(world.Path() + ".YRK", bytes)) state.SkipWithError("read failed");
  for (auto _ : state) {
    const DecodedWorld decoded = DecodeWorldFile(bytes.Block.get(), bytes.Size);
    if (!decoded.Sound()) state.SkipWithError("decode failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.Size));
}
BENCHMARK(BM_DecodeWorldFile251Boards)->Unit(benchmark::kMillisecond);

// The check a load makes of every board before it gives up the old world,
// over bytes in the cache.
void BM_CheckWorldFile251Boards(benchmark::State& state) {
  BenchWorld world;
  if (!SaveWorld(world.Path(), ".YRK")) state.SkipWithError("save failed");
  FileBytes bytes;
  if (!ReadWorldFileBytes(world.Path() + ".YRK", bytes)) state.SkipWithError("read failed");
  for (auto _ : state) {
    const CheckedWorld checked = CheckWorldFile(bytes.Block.get(), bytes.Size);
    if (!checked.Sound()) state.SkipWithError("check failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.Size));
}
BENCHMARK(BM_CheckWorldFile251Boards)->Unit(benchmark::kMicrosecond);

// Load over reading the file and copying its bytes; save over copying the
// bytes and writing them to a file (goal: at most 2x each).
void BM_LoadWorldRatio(benchmark::State& state) {
  BenchWorld world;
  const std::string file = world.Path() + ".YRK";
  if (!SaveWorld(world.Path(), ".YRK")) state.SkipWithError("save failed");
  double load = 0, copy = 0;
  for (auto _ : state) {
    load = bench::LeastNs([&world] { LoadWorld(world.Path(), ".YRK"); }, 5, 2);
    copy = bench::LeastNs([&file] { bench::ReadAndCopy(file); }, 5, 2);
  }
  bench::ReportRatio(state, load, copy, 2);
}
BENCHMARK(BM_LoadWorldRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

// The file's bytes, as the benchmark world saves them.
std::vector<std::uint8_t> SavedBytes(const BenchWorld& world) {
  const std::string file = world.Path() + ".YRK";
  if (!SaveWorld(world.Path(), ".YRK")) return {};
  std::vector<std::uint8_t> bytes(std::filesystem::file_size(file));
  std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void BM_SaveWorldRatio(benchmark::State& state) {
  BenchWorld world;
  const std::vector<std::uint8_t> bytes = SavedBytes(world);
  if (bytes.empty()) state.SkipWithError("save failed");
  const std::string plain = world.dir + "/PLAIN.YRK";
  double save = 0, write = 0;
  for (auto _ : state) {
    save = bench::LeastNs([&world] { SaveWorld(world.Path(), ".YRK"); }, 5, 2);
    write = bench::LeastNs([&bytes, &plain] {
      std::vector<std::uint8_t> copy(bytes);
      std::ofstream(plain, std::ios::binary).write(reinterpret_cast<const char*>(copy.data()),
                                                   static_cast<std::streamsize>(copy.size()));
    }, 5, 2);
  }
  bench::ReportRatio(state, save, write, 2);
}
BENCHMARK(BM_SaveWorldRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

// The least a save that can never be lost does with the same bytes: copy
// them, write them to a new file next to the old one, flush it to the disk,
// rename it over the old file and flush the folder. The save itself also
// packs the live board and unpacks it again.
void DurableReplace(const std::vector<std::uint8_t>& bytes, const std::string& dir) {
  const std::vector<std::uint8_t> copy(bytes);
  const std::string temp = dir + "/.DURABLE.YRK.tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return;
  for (std::size_t done = 0; done < copy.size();) {
    const ssize_t n = ::write(fd, copy.data() + done, copy.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  ::rename(temp.c_str(), (dir + "/DURABLE.YRK").c_str());
  const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  ::fsync(folder);
  ::close(folder);
}

void BM_SaveWorldDurableRatio(benchmark::State& state) {
  BenchWorld world;
  const std::vector<std::uint8_t> bytes = SavedBytes(world);
  if (bytes.empty()) state.SkipWithError("save failed");
  DurableReplace(bytes, world.dir);  // so that each replace has an old file to replace
  double save = 0, replace = 0;
  for (auto _ : state) {
    save = bench::LeastNs([&world] { SaveWorld(world.Path(), ".YRK"); }, 5, 2);
    replace = bench::LeastNs([&bytes, &world] { DurableReplace(bytes, world.dir); }, 5, 2);
  }
  bench::ReportRatio(state, save, replace, 2);
}
BENCHMARK(BM_SaveWorldDurableRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
