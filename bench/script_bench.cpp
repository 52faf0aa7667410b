// 150 objects running busy scripts, one board turn per iteration; the rate
// is in command words per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "board/primitives.h"
#include "elements/element_table.h"
#include "game/world_load.h"
#include "platform/frontends.h"
#include "platform/platform.h"
#include "script/interpreter_functions.h"
#include "script/script_hooks.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/world_params.h"

namespace {

using namespace yrk;

constexpr int kObjects = 150;

// Counters, flags, conditions and a jump: never waits, so every turn spends
// the whole budget.
constexpr const char* kCounterScript =
    "@busy\r:L\r#GIVE SCORE 1\r#IF ANY GEM THEN TAKE SCORE 1\r#SET DOOR\r#CLEAR DOOR\r"
    "#IF NOT BLOCKED N GIVE GEMS 1\r#TAKE GEMS 1\r#L\r";
// Steps, conditions on the cells around, glyph changes and messages.
constexpr const char* kMixedScript =
    "@mover\r:L\r#IF BLOCKED N THEN CHAR 65\r?N\r#CHAR 66\r?S\r#SEND SELF:L\r";
// Labels found by search in a long script, and jumps between them.
const std::string kLabelScript = [] {
  std::string text = "@labels\r#FAR\r";
  for (int i = 0; i < 60; ++i) text += "'comment line " + std::to_string(i) + "\r";
  text += ":FAR\r#GIVE SCORE 1\r#NEAR\r:NEAR\r#TAKE SCORE 1\r#FAR\r";
  return text;
}();

void Prepare(const std::string& script) {
  static std::unique_ptr<Platform> platform = [] {
    // Stopped from the start: a text window would end at its first poll, as
    // if closed with Esc, and no delay waits.
    FrontendOptions options;
    options.LingerUs = 0;
    auto made = MakeHeadlessPlatform(options);
    SetCurrentPlatform(made.get());
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
    return made;
  }();
  ReleaseBoardScripts();
  ResetWorldSettings();
  ResetGameTexts();
  ResetWorldParameters();
  InitElementDefs();
  ResetScriptHooks();
  TheWorld.Info = WorldInfo{};
  TheWorld.Info.Flags.fill(' ');
  ClearBoard();
  Board& board = TheWorld.Board;
  board.Tiles[30][20] = Tile{GEM, 0x0B};
  for (int i = 0; i < kObjects; ++i) {
    // Rows 2, 5, 8 ... every other column, with room to step north and south.
    const int x = 1 + (i % 30) * 2;
    const int y = 2 + (i / 30) * 3;
    Stat templ;
    templ.P1 = 2;
    AddStat(x, y, OBJECT, 0x0F, 1, templ);
    Stat& stat = board.Stats[static_cast<std::size_t>(board.StatCount)];
    stat.Script = ScriptText::Copy(script);
    stat.ScriptLen = static_cast<std::int16_t>(script.size());
    stat.ScriptPos = 0;
  }
}

void RunTurns(benchmark::State& state, const std::string& script) {
  Prepare(script);
  const std::uint64_t words_before = ScriptRun.ScriptCommandWordsRun;
  for (auto _ : state) {
    for (int i = 1; i <= TheWorld.Board.StatCount; ++i) ElementDefs[OBJECT].tickProc(i);
    TheWorld.Info.Score = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(ScriptRun.ScriptCommandWordsRun - words_before));
  state.counters["words_per_turn"] =
      benchmark::Counter(static_cast<double>(ScriptRun.ScriptCommandWordsRun - words_before) /
                         static_cast<double>(state.iterations()));
  ReleaseBoardScripts();
}

void BM_ObjectsCounters(benchmark::State& state) { RunTurns(state, kCounterScript); }
void BM_ObjectsMixed(benchmark::State& state) { RunTurns(state, kMixedScript); }
void BM_ObjectsLabels(benchmark::State& state) { RunTurns(state, kLabelScript); }

BENCHMARK(BM_ObjectsCounters);
BENCHMARK(BM_ObjectsMixed);
BENCHMARK(BM_ObjectsLabels);

}  // namespace
