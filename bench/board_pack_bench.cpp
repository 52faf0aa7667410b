// Packing and unpacking a full board: 1500 varied cells, 151 stats with scripts.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ratio.h"

#include "game/world_load.h"
#include "store/store.h"
#include "world/board_pack.h"
#include "world/model.h"

namespace {

using namespace yrk;

void BuildFullBoard() {
  SetBlockStoreConfig({});
  BlockStoreInit(true, true);
  IoBufferSize = kIoBufferStartSize;
  AllocateIoBuffer();
  TheWorld.BoardCount = 0;
  TheWorld.Info.CurrentBoard = 0;
  ClearBoard();
  Board& board = TheWorld.Board;
  std::mt19937 random(7);
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) {
      board.Tiles[x][y] = Tile{static_cast<std::uint8_t>(random() % 54), static_cast<std::uint8_t>(random())};
    }
  }
  for (int i = 0; i <= 150; ++i) {
    Stat& stat = board.Stats[i];
    stat = DefaultStatTemplate();
    stat.X = static_cast<std::uint8_t>(1 + i % 60);
    stat.Y = static_cast<std::uint8_t>(1 + i / 60);
    stat.Cycle = 1;
    if (i == 0) continue;
    if (i % 5 == 0) {  // every fifth object is bound to the one before
      stat.Script = board.Stats[i - 1].Script;
      stat.ScriptLen = board.Stats[i - 1].ScriptLen;
      continue;
    }
    const std::string text = "@obj" + std::to_string(i) + "\r#walk n\r:touch\r#send all:go\r" + std::string(60, '/');
    stat.Script = ScriptText::Copy(text);
    stat.ScriptLen = static_cast<std::int16_t>(text.size());
  }
  board.StatCount = 150;
  PackBoard();
  UnpackBoard(0);
}

void TearDown() {
  FreeBoardSlots();
  ReleaseIoBuffer();
  BlockStoreShutdown();
}

void BM_PackBoard(benchmark::State& state) {
  BuildFullBoard();
  for (auto _ : state) {
    PackBoard();
    state.PauseTiming();
    UnpackBoard(0);
    state.ResumeTiming();
  }
  state.counters["bytes"] = TheWorld.BoardLen[0];
  TearDown();
}
BENCHMARK(BM_PackBoard);

void BM_UnpackBoard(benchmark::State& state) {
  BuildFullBoard();
  PackBoard();
  for (auto _ : state) {
    benchmark::DoNotOptimize(UnpackBoard(0));
    state.PauseTiming();
    ReleaseBoardScripts();
    state.ResumeTiming();
  }
  UnpackBoard(0);
  TearDown();
}
BENCHMARK(BM_UnpackBoard);

void BM_SwitchBoard(benchmark::State& state) {
  BuildFullBoard();
  for (auto _ : state) benchmark::DoNotOptimize(SwitchBoard(0));
  TearDown();
}
BENCHMARK(BM_SwitchBoard);

// Pack and unpack of the full board over copying its stored bytes (goal: at most 5x).
void BM_PackRatio(benchmark::State& state) {
  BuildFullBoard();
  PackBoard();
  std::vector<std::uint8_t> bytes(TheWorld.BoardLen[0]);
  BlockRead(TheWorld.BoardSlots[0], bytes.data(), TheWorld.BoardLen[0]);
  UnpackBoard(0);
  double pack = 0, copy = 0;
  for (auto _ : state) {
    pack = bench::LeastNs([] {
      PackBoard();
      UnpackBoard(0);
    });
    pack -= bench::LeastNs([] { benchmark::DoNotOptimize(UnpackBoard(0)); });
    copy = bench::LeastNs([&bytes] { bench::CopyBytes(bytes); });
  }
  bench::ReportRatio(state, pack, copy, 5);
  TearDown();
}
BENCHMARK(BM_PackRatio)->Iterations(3);

void BM_UnpackRatio(benchmark::State& state) {
  BuildFullBoard();
  PackBoard();
  std::vector<std::uint8_t> bytes(TheWorld.BoardLen[0]);
  BlockRead(TheWorld.BoardSlots[0], bytes.data(), TheWorld.BoardLen[0]);
  double unpack = 0, copy = 0;
  for (auto _ : state) {
    unpack = bench::LeastNs([] {
      benchmark::DoNotOptimize(UnpackBoard(0));
      ReleaseBoardScripts();
    });
    copy = bench::LeastNs([&bytes] { bench::CopyBytes(bytes); });
  }
  UnpackBoard(0);
  bench::ReportRatio(state, unpack, copy, 5);
  TearDown();
}
BENCHMARK(BM_UnpackRatio)->Iterations(3);

}  // namespace
