// Builds the worlds tools/bench.sh times, with the engine's own board code,
// each saved with SaveWorld into the given folder:
//   WORST.YRK    150 objects running a counter loop at the command budget
//   TYPICAL.YRK  40 creatures, 10 objects and 260 items
//   EMPTY.YRK    the player and one idle object
//   BIG.YRK      251 boards of 20 to 60 KB each, about 10 MB
// Play starts on board 1 of each; board 0 is an empty title. A fixed seed
// and an empty companion folder make every run write the same bytes.
//
//   make_bench_worlds_tool FOLDER
//   make_bench_worlds_tool --copy FILE   prints the median microseconds of
//                                        reading FILE and copying its bytes
//   make_bench_worlds_tool --copy-once FILE
//                                        reads FILE into fresh memory and
//                                        copies it once, for a whole-process
//                                        timing; prints nothing
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "board/primitives.h"
#include "board/world_save.h"
#include "elements/element_table.h"
#include "game/world_load.h"
#include "platform/frontends.h"
#include "platform/platform.h"
#include "store/large_block.h"
#include "store/store.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/file_places.h"
#include "world/model.h"
#include "world/random.h"
#include "world/world_file.h"

namespace yrk {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "make_bench_worlds_tool: %s\n", what.c_str());
  std::exit(1);
}

Board& Live() { return TheWorld.Board; }

// A fresh board: floor everywhere, the player at (x, y).
void StartBoard(std::string_view name, int x, int y) {
  ClearBoard();
  Live().Name = name;
  for (int cx = 1; cx <= kBoardWidth; ++cx) {
    for (int cy = 1; cy <= kBoardHeight; ++cy) Live().Tiles[cx][cy] = Tile{EMPTY, 0};
  }
  Stat& player = Live().Stats[0];
  player.X = static_cast<std::uint8_t>(x);
  player.Y = static_cast<std::uint8_t>(y);
  Live().Tiles[x][y] = Tile{PLAYER, ElementDefs[PLAYER].colour};
}

// Lines end with '\n' here and are stored with '\r'.
void GiveScript(Stat& stat, std::string_view text) {
  stat.ScriptLen = static_cast<std::int16_t>(text.size());
  stat.Script = ScriptText::Zeroed(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) stat.Script[i] = text[i] == '\n' ? '\r' : text[i];
  stat.ScriptPos = 0;
}

// An element with a stat at (x, y): p1 is an object's glyph or a
// creature's intelligence.
void PutStat(int x, int y, ElementId element, std::uint8_t colour, std::uint8_t p1,
             std::int16_t cycle, std::string_view script = {}) {
  Stat templ = DefaultStatTemplate();
  templ.Cycle = 0;
  templ.P1 = p1;
  const int before = Live().StatCount;
  AddStat(x, y, element, colour, cycle, templ);
  if (Live().StatCount == before) Fail("board full");
  if (!script.empty()) GiveScript(Live().Stats[Live().StatCount], script);
}

void Frame(int x1, int y1, int x2, int y2, Tile tile) {
  for (int x = x1; x <= x2; ++x) Live().Tiles[x][y1] = Live().Tiles[x][y2] = tile;
  for (int y = y1; y <= y2; ++y) Live().Tiles[x1][y] = Live().Tiles[x2][y] = tile;
}

constexpr std::string_view kCounterLoop = "@loop\n:a\n#give score 1\n#take score 1\n#a\n";

void BuildWorst() {
  StartBoard("worst case", 30, 25);
  int placed = 0;
  for (int y = 2; y <= 23 && placed < 150; y += 2) {
    for (int x = 2; x <= 59 && placed < 150; x += 4, ++placed) {
      PutStat(x, y, OBJECT, 0x0F, 2, 1, kCounterLoop);
    }
  }
}

// The creatures roam a walled pen with the items; the objects pace the
// corridor outside it; the player waits in a corner out of reach.
void BuildTypical(std::mt19937& random) {
  StartBoard("typical", 2, 24);
  Frame(10, 2, 58, 20, Tile{NORMAL, 0x0E});
  const ElementId items[] = {GEM, AMMO, TORCH, ENERGIZER};
  const ElementId creatures[] = {LION, TIGER, RUFFIAN, BEAR};
  auto free_cell = [&random](int& x, int& y) {
    do {
      x = 11 + static_cast<int>(random() % 47);
      y = 3 + static_cast<int>(random() % 17);
    } while (Live().Tiles[x][y].Element != EMPTY);
  };
  int x = 0, y = 0;
  for (int i = 0; i < 260; ++i) {
    free_cell(x, y);
    const ElementId item = items[i % 4];
    Live().Tiles[x][y] = Tile{item, ElementDefs[item].colour};
  }
  for (int i = 0; i < 40; ++i) {
    free_cell(x, y);
    const ElementId creature = creatures[i % 4];
    PutStat(x, y, creature, ElementDefs[creature].colour, 4, ElementDefs[creature].cycle);
  }
  for (int i = 0; i < 10; ++i) {
    PutStat(12 + i * 4, 22, OBJECT, 0x0B, 1, 3, "@pacer\n:a\n/e/e/w/w\n#a\n");
  }
}

void BuildEmpty() {
  StartBoard("nearly empty", 30, 12);
  PutStat(40, 12, OBJECT, 0x0F, 1, 1);
}

// Random tiles (about 4.5 KB packed) and objects whose scripts bring the
// packed board to bytes.
void BuildBig(std::mt19937& random, int n, std::size_t bytes) {
  StartBoard("big " + std::to_string(n), 1, 1);
  for (int x = 1; x <= kBoardWidth; ++x) {
    for (int y = 2; y <= kBoardHeight; ++y) {
      Live().Tiles[x][y] = Tile{NORMAL, static_cast<std::uint8_t>(1 + random() % 255)};
    }
  }
  constexpr int kObjects = 120;
  const std::size_t script_bytes = (bytes - 4600) / kObjects;
  for (int i = 0; i < kObjects; ++i) {
    std::string script = "@obj\n";
    while (script.size() + 12 < script_bytes) script += "#give gems 1\n";
    script.resize(script_bytes - 1, 'x');
    script += '\n';
    PutStat(1 + i % kBoardWidth, 2 + i / kBoardWidth, OBJECT, 0x0F, 1, 1, script);
  }
}

// Starts a world whose board 0 is an empty title; then board 1 is live.
void BeginWorld(std::string_view name) {
  FreeBoardSlots();
  TheWorld.BoardCount = 0;
  NewWorld();
  TheWorld.Info.Name = name;
}

void NextBoard() {
  TheWorld.BoardCount = static_cast<std::int16_t>(TheWorld.BoardCount + 1);
  SwitchBoard(TheWorld.BoardCount);
}

void Save(const std::filesystem::path& folder, std::string_view name) {
  SwitchBoard(1);
  const std::string path = (folder / name).string();
  if (!SaveWorld(path, ".YRK")) Fail("cannot write " + path + ".YRK");
}

void BuildAll(const std::filesystem::path& folder) {
  std::mt19937 random(1);
  BeginWorld("WORST");
  NextBoard();
  BuildWorst();
  Save(folder, "WORST");

  BeginWorld("TYPICAL");
  NextBoard();
  BuildTypical(random);
  Save(folder, "TYPICAL");

  BeginWorld("EMPTY");
  NextBoard();
  BuildEmpty();
  Save(folder, "EMPTY");

  BeginWorld("BIG");
  for (int n = 1; n < kMaxBoards; ++n) {
    NextBoard();
    BuildBig(random, n, 20000 + random() % 40000);
  }
  Save(folder, "BIG");
}

int Run(const std::filesystem::path& folder) {
  const std::unique_ptr<Platform> platform = MakeHeadlessPlatform(FrontendOptions{});
  SetCurrentPlatform(platform.get());
  std::string empty_dir = (std::filesystem::temp_directory_path() / "yrk_bench_XXXXXX").string();
  if (::mkdtemp(empty_dir.data()) == nullptr) Fail("cannot make a temporary directory");
  SetWorldDirectory(empty_dir);
  ScreenSelectWriter(ScreenWriterKind::kColourDirect);
  SetBlockStoreConfig({});
  BlockStoreInit(true, true);
  IoBufferSize = kIoBufferStartSize;
  AllocateIoBuffer();
  RandomSeed(1);
  InitElementDefs();

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  BuildAll(std::filesystem::absolute(folder));

  FreeBoardSlots();
  ReleaseIoBuffer();
  BlockStoreShutdown();
  SetCurrentPlatform(nullptr);
  std::filesystem::remove_all(empty_dir, ec);
  return 0;
}

// The yardstick of a world load: read the file's bytes and copy them once,
// the least any loader does. The median of 21 tries, in microseconds.
int TimeCopy(const char* path) {
  std::vector<long> times;
  for (int i = 0; i < 21; ++i) {
    const auto start = std::chrono::steady_clock::now();
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (bytes.empty() || !in) Fail(std::string("cannot read ") + path);
    std::vector<char> copy(bytes.size());
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    const auto end = std::chrono::steady_clock::now();
    if (copy.back() != bytes.back()) Fail("copy differs");
    times.push_back(std::chrono::duration_cast<std::chrono::microseconds>(end - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("%ld\n", times[times.size() / 2]);
  return 0;
}

// The whole-process yardstick of a world load: what a process that only
// reads the file and copies its bytes does, in fresh memory got the way the
// engine gets its pool (so with the same huge pages), timed from outside
// against the same call on an empty file.
int CopyOnce(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) Fail(std::string("cannot read ") + path);
  const auto size = static_cast<std::size_t>(info.st_size);
  const LargeBlock bytes = AllocateLargeBlock(size + 1);
  const LargeBlock copy = AllocateLargeBlock(size + 1);
  if (!bytes || !copy) Fail("no memory");
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, bytes.get() + done, size - done);
    if (n <= 0) Fail(std::string("cannot read ") + path);
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  std::memcpy(copy.get(), bytes.get(), size);
  return size > 0 && copy[size - 1] != bytes[size - 1] ? 1 : 0;
}

}  // namespace
}  // namespace yrk

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--copy") return yrk::TimeCopy(argv[2]);
  if (argc == 3 && std::string_view(argv[1]) == "--copy-once") return yrk::CopyOnce(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_bench_worlds_tool FOLDER | --copy FILE | --copy-once FILE\n");
    return 2;
  }
  return yrk::Run(argv[1]);
}
