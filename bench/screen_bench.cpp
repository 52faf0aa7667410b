// The screen's busiest writers: the sidebar refresh (once per look at the
// screen, and many times between two looks as a counter loop does), the
// whole board redrawn, and a text window drawn with its lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "board/draw.h"
#include "board/sidebar.h"
#include "elements/element_table.h"
#include "game/world_load.h"
#include "platform/frontends.h"
#include "textwin/text_window.h"
#include "video/video.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/world_params.h"

namespace {

using namespace yrk;

// Sets up a drawable screen for one benchmark and undoes it at scope end. The platform member is
// built before the constructor body runs, so it already exists when it is made current, ahead of
// the screen calls.
struct Screen {
  std::unique_ptr<Platform> platform = MakeHeadlessPlatform(FrontendOptions{});
  Screen() {
    SetCurrentPlatform(platform.get());
    ScreenInit();
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
    ResetWorldSettings();
    ResetGameTexts();
    ResetWorldParameters();
    InitElementDefs();
    Play.PlayerElement = PLAYER;
    TheWorld.Info = WorldInfo{};
    TheWorld.Info.Health = 100;
    // Drawn once here, outside the timed loops, so the sidebar benchmarks time refreshes over a
    // sidebar that is already there.
    SidebarDrawAll();
  }
  // A destructor body runs before the members are destroyed, so the current platform is cleared
  // while the object still exists.
  ~Screen() { SetCurrentPlatform(nullptr); }
};

void BM_SidebarRefresh(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    // A new score each pass gives the refresh a changed value to show.
    ++TheWorld.Info.Score;
    SidebarRefresh();
    benchmark::DoNotOptimize(ScreenCells().Cells[0]);
  }
}
BENCHMARK(BM_SidebarRefresh);

// 100 refreshes between two looks at the screen, as a counter loop makes.
void BM_SidebarRefresh100PerLook(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      // Alternates 0, 1, 0, 1 and ends on 1 at i = 99, so the next pass, starting at 0, changes
      // the score too.
      TheWorld.Info.Score = static_cast<std::int16_t>(i & 1);
      SidebarRefresh();
    }
    benchmark::DoNotOptimize(ScreenCells().Cells[0]);
  }
}
BENCHMARK(BM_SidebarRefresh100PerLook);

void BM_DrawAllTiles(benchmark::State& state) {
  Screen screen;
  ClearBoard();
  std::mt19937 random(3);
  const ElementId kinds[] = {EMPTY, NORMAL, GEM, WATER, FOREST, BOULDER, SOLID, BREAKABLE};
  for (int x = 1; x <= kBoardWidth; ++x) {
    for (int y = 1; y <= kBoardHeight; ++y) {
      const ElementId kind = kinds[random() % 8];
      // Colours run from 1 to 15, never 0: a draw of 30 gives 1 + 0 = 1, one of 29 gives 15.
      TheWorld.Board.Tiles[x][y] = Tile{kind, static_cast<std::uint8_t>(1 + random() % 15)};
    }
  }
  for (auto _ : state) {
    DrawAllTiles();
    benchmark::DoNotOptimize(ScreenCells().Cells[0]);
  }
}
BENCHMARK(BM_DrawAllTiles);

void BM_TextWindowDraw(benchmark::State& state) {
  Screen screen;
  TextWindowStartup();
  auto window = std::make_unique<TextWindow>();
  TextWindowClear(*window);
  window->Title = "A window of forty lines";
  for (int i = 1; i <= 40; ++i) {
    TextWindowAppend(*window, i % 7 == 0 ? "!next;Go on" : "Line " + std::to_string(i) + " of the text");
  }
  // Midway through the forty lines, so there is text both before and after the position.
  window->LinePos = 20;
  for (auto _ : state) {
    TextWindowDraw(*window, false);
    benchmark::DoNotOptimize(ScreenCells().Cells[0]);
  }
  TextWindowFree(*window);
}
BENCHMARK(BM_TextWindowDraw);

}  // namespace
