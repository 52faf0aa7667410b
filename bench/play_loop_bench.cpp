// The play loop at speed 0 on the headless platform with a board full of
// stats (255 besides stat 0): the loop's own cost per stat with inert stats,
// and whole ticks with creatures that move and seek. Reported as board ticks
// per second of real time.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "elements/element_table.h"
#include "elements/player.h"
#include "game/play_loop.h"
#include "game/world_load.h"
#include "platform/frontends.h"
#include "sound/sound.h"
#include "video/video.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/world_params.h"

namespace {

using namespace yrk;

constexpr int kTicksPerRun = 100;
int g_ticks = 0;

// The monitor's tick, ending the run after kTicksPerRun ticks.
void CountedMonitor(int stat_id) {
  TickMonitor(stat_id);
  if (++g_ticks >= kTicksPerRun) Play.PlayExitRequested = true;
}

struct Headless {
  std::unique_ptr<Platform> platform;
  Headless() {
    FrontendOptions options;
    options.MaxTimeUs = kMaxScriptUs;
    options.LingerUs = kMaxScriptUs;
    platform = MakeHeadlessPlatform(options);
    SetCurrentPlatform(platform.get());
    ScreenInit();
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
    SoundStartup();
    SoundSetMuted(true);
    ResetWorldSettings();
    ResetGameTexts();
    ResetWorldParameters();
    InitElementDefs();
    ElementDefs[MONITOR].tickProc = CountedMonitor;
  }
  ~Headless() {
    SoundShutdown();
    SetCurrentPlatform(nullptr);
  }
};

// The empty board with stat 0 as the title's monitor and 255 more stats
// spread over it, each on a cell of one of the given elements.
void FillBoard(std::initializer_list<ElementId> elements, unsigned seed) {
  ClearBoard();
  Board& board = TheWorld.Board;
  board.Tiles[30][12] = Tile{MONITOR, 0x07};
  std::mt19937 random(seed);
  const std::vector<ElementId> kinds(elements);
  int count = 0;
  while (count < kMaxStats - 1) {
    const int x = 2 + static_cast<int>(random() % (kBoardWidth - 2));
    const int y = 2 + static_cast<int>(random() % (kBoardHeight - 2));
    if (board.Tiles[x][y].Element != EMPTY) continue;
    const ElementId element = kinds[count % kinds.size()];
    ++count;
    Stat& stat = board.Stats[count];
    stat = DefaultStatTemplate();
    stat.X = static_cast<std::uint8_t>(x);
    stat.Y = static_cast<std::uint8_t>(y);
    stat.Cycle = 1;
    stat.P1 = 4;
    stat.P2 = 4;
    board.Tiles[x][y] = Tile{element, ElementDefs[element].colour};
  }
  board.StatCount = static_cast<std::int16_t>(count);
  TheWorld.Info.Health = 100;
}

void RunTicks(benchmark::State& state, std::initializer_list<ElementId> elements) {
  Headless headless;
  Play.FirstTitleEntry = false;
  Play.PlayerElement = MONITOR;
  Play.GamePaused = false;
  Play.TickSpeed = 0;
  std::int64_t ticks = 0;
  unsigned seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    FillBoard(elements, seed++);
    g_ticks = 0;
    state.ResumeTiming();
    PlayLoop(false);
    ticks += g_ticks;
  }
  state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
  state.counters["stats"] = kMaxStats;
}

void BM_PlayLoopInertStats(benchmark::State& state) { RunTicks(state, {SOLID}); }
BENCHMARK(BM_PlayLoopInertStats)->Unit(benchmark::kMillisecond);

void BM_PlayLoopCreatures(benchmark::State& state) {
  RunTicks(state, {LION, TIGER, RUFFIAN, BEAR, SLIME});
}
BENCHMARK(BM_PlayLoopCreatures)->Unit(benchmark::kMillisecond);

}  // namespace
