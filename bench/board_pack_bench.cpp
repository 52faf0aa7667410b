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

// Pack and unpack of the full board over copying its stored bytes (goal: at
// most 5x each). A pack is timed alone (the unpack that lets it run again is
// not), and so is an unpack: the release of the board's scripts that makes
// room for it is the pack's, so that a pack and an unpack add up to a switch.
// The yardstick is the strict one: warm, aligned buffers (ratio.h).
constexpr int kBatches = 25;
constexpr int kPerBatch = 8;

std::vector<std::uint8_t> StoredBoardBytes() {
  PackBoard();
  std::vector<std::uint8_t> bytes(TheWorld.BoardLen[0]);
  BlockRead(TheWorld.BoardSlots[0], bytes.data(), TheWorld.BoardLen[0]);
  UnpackBoard(0);
  return bytes;
}

void BM_PackRatio(benchmark::State& state) {
  BuildFullBoard();
  bench::CopyYardstick copy(StoredBoardBytes());
  double pack = 0, yardstick = 0;
  for (auto _ : state) {
    pack = bench::LeastNsRestored([] { PackBoard(); }, [] { UnpackBoard(0); }, kBatches, kPerBatch);
    yardstick = bench::LeastNs([&copy] { copy(); }, kBatches, kPerBatch);
  }
  bench::ReportRatio(state, pack, yardstick, 5);
  TearDown();
}
BENCHMARK(BM_PackRatio)->Iterations(3);

void BM_UnpackRatio(benchmark::State& state) {
  BuildFullBoard();
  bench::CopyYardstick copy(StoredBoardBytes());
  PackBoard();
  double unpack = 0, yardstick = 0;
  for (auto _ : state) {
    unpack = bench::LeastNsRestored([] { benchmark::DoNotOptimize(UnpackBoard(0)); }, [] { ReleaseBoardScripts(); },
                                    kBatches, kPerBatch);
    yardstick = bench::LeastNs([&copy] { copy(); }, kBatches, kPerBatch);
  }
  UnpackBoard(0);
  bench::ReportRatio(state, unpack, yardstick, 5);
  TearDown();
}
BENCHMARK(BM_UnpackRatio)->Iterations(3);

}  // namespace
