// The play loop and the title loop driven on a fake platform whose time moves
// only when the loop waits: tick pacing, which stats act on which tick, the
// paused player, noclip, the title keys and the world hooks.
#include "frame/engine_reset.h"
#include "game/play_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/primitives.h"
#include "frame/startup_options.h"
#include "game/world_load.h"
#include "input/input.h"
#include "script/script_hooks.h"
#include "sound/fake_platform.h"
#include "sound/sound.h"
#include "store/store.h"
#include "support/board_fixture.h"
#include "support/engine_fixture.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/world_params.h"

namespace yrk {
namespace {

using testing::LoadBoardArt;

constexpr std::uint64_t kHsecUs = 10000;

// '#' a solid wall, '@' the player, 'M' the title's monitor, '.' floor with a
// colour of its own (so an under-tile that comes back can be told apart),
// 'o' an object.
const testing::ArtLegend kLegend = {
    {'#', {SOLID, 0x0E}},  {'@', {PLAYER, 0x1F}}, {'M', {MONITOR, 0x07}},
    {'.', {EMPTY, 0x05}},  {'o', {OBJECT, 0x0B}},
};

// What stat 0's test tick saw on each turn.
struct Turn {
  std::int16_t tick;   // Play.CurrentTick
  std::int16_t mark;   // the tick timer when the tick started
};
std::vector<Turn> g_turns;
std::vector<std::pair<int, int>> g_acts;  // (stat index, Play.CurrentTick) of other stats
std::vector<std::uint8_t> g_title_keys;   // keys that ended a title pass
int g_stop_after = 0;

// Stat 0's turn: counts BoardTick up without the player's own wrap, so the
// loop's wrap shows, and ends the loop after g_stop_after turns.
void CountingTurn(int /*stat_id*/) {
  g_turns.push_back({Play.CurrentTick, Play.TickTimer});
  ++TheWorld.Board.Info.BoardTick;
  if (static_cast<int>(g_turns.size()) >= g_stop_after) Play.PlayExitRequested = true;
}
std::vector<std::uint8_t> g_turn_keys;  // KeyCode on each of stat 0's turns
void KeyNotingTurn(int stat_id) {
  g_turn_keys.push_back(Controls.Input.KeyCode);
  CountingTurn(stat_id);
}
void RecordAct(int stat_id) { g_acts.emplace_back(stat_id, Play.CurrentTick); }
void EndLoop(int /*stat_id*/) { Play.PlayExitRequested = true; }
int g_games = 0;  // games that got past the pause
void EndGame(int stat_id) {
  ++g_games;
  EndLoop(stat_id);
}

// The monitor's own tick, noting the key of every pass it ends.
void NotingMonitor(int /*stat_id*/) {
  Board& board = TheWorld.Board;
  board.Info.BoardTick = static_cast<std::int16_t>(board.Info.BoardTick % 420 + 1);
  const std::uint8_t key = Controls.Input.KeyCode;
  const std::uint8_t upper = key >= 'a' && key <= 'z' ? static_cast<std::uint8_t>(key - 32) : key;
  for (const char menu : std::string_view("\x1b" "AEHNPQRSW|")) {
    if (upper == static_cast<std::uint8_t>(menu)) {
      Play.PlayExitRequested = true;
      g_title_keys.push_back(upper);
    }
  }
}

TimeOfDay ClockOf(std::uint64_t us) {
  const std::uint64_t hsec = us / kHsecUs;
  TimeOfDay t;
  t.Minute = static_cast<int>(hsec / 6000 % 60);
  t.Second = static_cast<int>(hsec / 100 % 60);
  t.Hundredths = static_cast<int>(hsec % 100);
  return t;
}

Cell ScreenAt(int column, int row) { return ScreenCells().Cells[row * kScreenColumns + column]; }
Cell Shown(int x, int y) { return ScreenAt(x - 1, y - 1); }
std::string ScreenText(int column, int row, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>(ScreenAt(column + i, row).Char);
  return text;
}

class PlayLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    Restart();
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
    ScreenCells().Cells.fill(Cell{});
    ResetWorldSettings();
    ResetGameTexts();
    ResetWorldParameters();
    ResetScriptHooks();
    TheWorld.Info = WorldInfo{};
    TheWorld.Info.Flags.fill(' ');
    WorkBuffers.PlayerPathMap.assign(kPlayerPathMapSize, 0);
    Play.FirstTitleEntry = false;
    Session.StartupWorldName = "";
    Session.StartupOptions = StartupOptionSet{};
    Play.GamePaused = false;
    Play.NoClip = false;
    Play.PauseBlinkShown = false;
    Session.QuitRequested = false;
    Session.DebugFlagCache = false;
    Play.PlayerElement = MONITOR;
    Play.TickSpeed = 4;
    Play.TickTimer = 0;
    g_turns.clear();
    g_acts.clear();
    g_title_keys.clear();
    g_turn_keys.clear();
    g_games = 0;
    g_stop_after = 10;
  }
  void TearDown() override {
    SoundShutdown();
    scope_.reset();
  }

  // A fresh platform at time 0 with the sound tick counting on it.
  void Restart() {
    if (scope_) SoundShutdown();
    scope_.reset();  // its destructor clears the current platform
    scope_ = std::make_unique<testing::FakePlatformScope>();
    platform().clock = ClockOf;
    SoundStartup();
    ControlsStartup();
  }
  testing::FakePlatform& platform() { return scope_->platform; }
  void TypeAt(std::uint64_t hsec, std::uint16_t code) { platform().Type(code, 0, hsec * kHsecUs); }

  // The clock TimeElapsed reads: the time of day or the timer tick count.
  void UseClock(bool time_of_day) {
    SoundQueue.ClockProbeCount = 0;
    SoundQueue.UseClockTime = time_of_day;
  }

  std::unique_ptr<testing::FakePlatformScope> scope_;
};

TEST_F(PlayLoopTest, TicksStartTickSpeedTimesTwoHundredthsApart) {
  struct Case {
    std::uint8_t speed;
    bool time_of_day;
    int gap_hsec;  // between the timer marks of successive ticks
    const char* what;
  };
  const Case cases[] = {
      {4, true, 8, "speed 4 on the time of day: 8 hundredths"},
      {8, true, 16, "speed 8: 16 hundredths"},
      {4, false, 12, "speed 4 on the timer tick: the first whole tick count past 8 (2 x 6)"},
  };
  for (const Case& c : cases) {
    SetUp();
    UseClock(c.time_of_day);
    LoadBoardArt({"M"}, kLegend);
    ElementDefs[MONITOR].tickProc = CountingTurn;
    Play.TickSpeed = c.speed;
    g_stop_after = 6;
    PlayLoop(false);
    EXPECT_EQ(Play.TickDuration, c.speed * 2) << c.what;
    ASSERT_EQ(g_turns.size(), 6u) << c.what;
    for (std::size_t i = 1; i < g_turns.size(); ++i) {
      const int gap = (g_turns[i].mark - g_turns[i - 1].mark + 6000) % 6000;
      EXPECT_EQ(gap, c.gap_hsec) << c.what << ", tick " << i;
    }
    EXPECT_GT(platform().waits, 0) << c.what << ": the loop sleeps between ticks";
  }
}

TEST_F(PlayLoopTest, SpeedZeroRunsTicksBackToBackWithoutWaiting) {
  UseClock(true);
  LoadBoardArt({"M"}, kLegend);
  ElementDefs[MONITOR].tickProc = CountingTurn;
  Play.TickSpeed = 0;
  g_stop_after = 50;
  PlayLoop(false);
  ASSERT_EQ(g_turns.size(), 50u);
  EXPECT_EQ(platform().now_us, 0u) << "no time passes when nothing waits";
  EXPECT_EQ(platform().waits, 0);
}

TEST_F(PlayLoopTest, KeysTypedWhileTheLoopWaitsReachTheNextTicksInOrder) {
  UseClock(true);
  LoadBoardArt({"M"}, kLegend);
  ElementDefs[MONITOR].tickProc = KeyNotingTurn;
  Play.TickSpeed = 4;
  TypeAt(1, 'a');
  TypeAt(2, 'b');
  TypeAt(3, 'c');
  g_stop_after = 5;
  PlayLoop(false);
  EXPECT_EQ(g_turn_keys, (std::vector<std::uint8_t>{'a', 'b', 'c', 0, 0}));
  ASSERT_EQ(g_turns.size(), 5u);
  EXPECT_EQ(g_turns[0].mark, 8) << "the keys did not start the first tick early";
}

TEST_F(PlayLoopTest, StatsActWhenTheirIndexAndTheTickAgreeModuloTheirCycle) {
  LoadBoardArt({"Mooooo"}, kLegend);
  ASSERT_EQ(TheWorld.Board.StatCount, 5);
  const std::int16_t cycles[] = {1, 2, 1, 0, 3};  // stats 1..5
  for (int i = 1; i <= 5; ++i) TheWorld.Board.Stats[i].Cycle = cycles[i - 1];
  ElementDefs[MONITOR].tickProc = CountingTurn;
  ElementDefs[OBJECT].tickProc = RecordAct;
  Play.TickSpeed = 0;
  g_stop_after = 10;  // ticks 0..9 run whole; the loop ends in stat 0's turn of tick 9
  PlayLoop(false);

  std::map<int, std::vector<int>> ticks_of;
  for (auto [stat, tick] : g_acts) ticks_of[stat].push_back(tick);
  EXPECT_EQ(ticks_of[5], (std::vector<int>{2, 5, 8})) << "cycle 3, index 5";
  EXPECT_EQ(ticks_of[2], (std::vector<int>{0, 2, 4, 6, 8})) << "cycle 2, index 2";
  EXPECT_EQ(ticks_of[1].size(), 9u) << "cycle 1 acts on every tick";
  EXPECT_FALSE(ticks_of.contains(4)) << "cycle 0 never acts";
  // Within one tick the stats act in index order.
  EXPECT_EQ(g_acts[0], std::make_pair(1, 0));
  EXPECT_EQ(g_acts[1], std::make_pair(2, 0));
  EXPECT_EQ(g_acts[2], std::make_pair(3, 0));
}

// The stats of a tick are visited in index order and each acts by its
// Cycle, position and index as they are when its turn comes, whatever the
// stats before it changed. Stats carry their identity in P1, as indices
// shift when a stat goes.
std::vector<std::vector<int>> g_acts_by_tick;  // identities that acted, per tick
std::function<void()> g_act_change;            // run once, by identity g_actor on tick g_act_tick
int g_actor = 0;
int g_act_tick = 0;
void IdentityAct(int stat_id) {
  const int identity = TheWorld.Board.Stats[stat_id].P1;
  g_acts_by_tick.resize(std::max<std::size_t>(g_acts_by_tick.size(), Play.CurrentTick + 1));
  g_acts_by_tick[Play.CurrentTick].push_back(identity);
  if (identity == g_actor && Play.CurrentTick == g_act_tick && g_act_change) {
    const auto change = std::move(g_act_change);
    g_act_change = nullptr;
    change();
  }
}

class StatTurnsTest : public PlayLoopTest {
 protected:
  // Objects 1..7 on the cells right of the monitor, their identities their
  // indices, with the given cycles.
  void LoadStats(const std::vector<std::int16_t>& cycles) {
    // Rows of objects after the monitor's cell, as many rows as they need.
    std::vector<std::string> rows{"M"};
    for (std::size_t i = 0; i < cycles.size(); ++i) {
      if (rows.back().size() == static_cast<std::size_t>(kBoardWidth)) rows.emplace_back();
      rows.back() += 'o';
    }
    rows.back().append(std::min<std::size_t>(4, kBoardWidth - rows.back().size()), '.');
    LoadBoardArt(std::vector<std::string_view>(rows.begin(), rows.end()), kLegend);
    for (std::size_t i = 1; i <= cycles.size(); ++i) {
      TheWorld.Board.Stats[i].Cycle = cycles[i - 1];
      TheWorld.Board.Stats[i].P1 = static_cast<std::uint8_t>(i);
    }
    ElementDefs[MONITOR].tickProc = CountingTurn;
    ElementDefs[OBJECT].tickProc = IdentityAct;
    Play.TickSpeed = 0;
    g_acts_by_tick.clear();
    g_act_change = nullptr;
  }
  static Stat& StatOf(int identity) {
    for (int i = 1; i <= TheWorld.Board.StatCount; ++i) {
      if (TheWorld.Board.Stats[i].P1 == identity) return TheWorld.Board.Stats[i];
    }
    ADD_FAILURE() << "no stat " << identity;
    return TheWorld.Board.Stats[0];
  }
};

TEST_F(StatTurnsTest, ATickThatChangesTheStatsTicksWhatIsDueWhenItsTurnComes) {
  // Cycles 1, 2, 0, 3, 1, 2, 1: on tick 1 stats 1, 4, 5, 7 are due, on tick 2
  // stats 1, 2, 5, 6, 7. Stat 1 makes the change on tick 1.
  struct Case {
    std::function<void()> change;
    std::vector<int> tick1, tick2;
    const char* what;
  };
  Board& board = TheWorld.Board;
  const Case cases[] = {
      {[] {}, {1, 4, 5, 7}, {1, 2, 5, 6, 7}, "no change"},
      {[] { StatOf(3).Cycle = 1; }, {1, 3, 4, 5, 7}, {1, 2, 3, 5, 6, 7}, "a later stat's Cycle 0 becomes 1"},
      {[] { StatOf(5).Cycle = 0; }, {1, 4, 7}, {1, 2, 6, 7}, "a later stat's Cycle becomes 0"},
      {[] { StatOf(4).X = 100; }, {1, 5, 7}, {1, 2, 5, 6, 7}, "a later stat moved off the grid"},
      {[] { RemoveStat(1); }, {1, 2, 5, 6, 7}, {5, 7},
       "the stat removes itself: the rest move down an index, into other turns"},
      {[] { RemoveStat(7); }, {1, 4, 5}, {1, 2, 5, 6}, "the last stat goes"},
      {[] {
         Stat templ;
         templ.P1 = 8;
         AddStat(10, 1, OBJECT, 0x0B, 1, templ);
       },
       {1, 4, 5, 7, 8}, {1, 2, 5, 6, 7, 8}, "a stat added at the end acts in the same tick"},
      {[&board] { Play.CurrentStatTicked = static_cast<std::int16_t>(board.StatCount + 1); }, {1},
       {1, 2, 5, 6, 7}, "the tick ended early"},
      {[&board] { board.StatCount = 300; }, {1, 4, 5, 7}, {1, 2, 5, 6, 7},
       "a count past the table: the tick still ends"},
  };
  for (const Case& c : cases) {
    SetUp();
    LoadStats({1, 2, 0, 3, 1, 2, 1});
    g_actor = 1;
    g_act_tick = 1;
    g_act_change = c.change;
    g_stop_after = 4;  // ticks 0..2 run whole
    PlayLoop(false);
    board.StatCount = std::min<std::int16_t>(board.StatCount, 8);
    ASSERT_GE(g_acts_by_tick.size(), 3u) << c.what;
    EXPECT_EQ(g_acts_by_tick[0], (std::vector<int>{1, 2, 5, 6, 7})) << c.what;
    EXPECT_EQ(g_acts_by_tick[1], c.tick1) << c.what;
    EXPECT_EQ(g_acts_by_tick[2], c.tick2) << c.what;
  }
}

// The loop's scan of the stats against the plain rule, index % Cycle ==
// tick % Cycle as C++ computes it, for Cycles of every kind (0, the usual
// 1..255, 256 and above, negative) and ticks below 0, at 0, in the middle, at
// the wrap and far past it (a stored tick the loop wraps); and on a full table of
// 255 objects whose Cycles take every value 1..255 (the highest indices and
// ticks the quick test of the usual Cycles is made for).
class StatScanTest : public StatTurnsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StatScanTest, TheScanOfTheStatsActsByThePlainRuleForEveryCycleAndTick) {
  std::vector<std::int16_t> cycles = {1, 2, 0, 3, 255, 256, 300, -2, -3, -1, 7, -300, 4, 11};
  if (GetParam()) {
    cycles.clear();
    for (int i = 0; i < kMaxStats - 1; ++i) cycles.push_back(static_cast<std::int16_t>(i * 97 % 255 + 1));
  }
  std::vector<std::pair<int, int>> acts;  // (tick, identity)
  static std::vector<std::pair<int, int>>* noted = nullptr;
  noted = &acts;
  for (const std::int16_t start : {std::int16_t{-7}, std::int16_t{0}, std::int16_t{5}, std::int16_t{417},
                                   std::int16_t{32760}}) {
    SetUp();
    LoadStats(cycles);
    ElementDefs[OBJECT].tickProc = [](int stat_id) {
      noted->emplace_back(Play.CurrentTick, TheWorld.Board.Stats[stat_id].P1);
    };
    acts.clear();
    TheWorld.Board.Info.BoardTick = start;
    g_stop_after = 7;  // six whole ticks
    PlayLoop(false);
    std::vector<std::pair<int, int>> expected;
    for (std::size_t turn = 0; turn + 1 < g_turns.size(); ++turn) {
      const int tick = g_turns[turn].tick;
      for (int i = 1; i <= static_cast<int>(cycles.size()); ++i) {
        const int cycle = cycles[static_cast<std::size_t>(i - 1)];
        if (cycle != 0 && i % cycle == tick % cycle) expected.emplace_back(tick, i);
      }
    }
    EXPECT_EQ(acts, expected) << "first tick " << start;
  }
  noted = nullptr;
}

INSTANTIATE_TEST_SUITE_P(FewOrFull, StatScanTest, ::testing::Bool());

TEST_F(StatTurnsTest, ACloseDuringAStatsTickStopsTheLoopBeforeTheNextStatThatActs) {
  struct Case {
    std::vector<std::int16_t> cycles;
    int actor;
    std::vector<int> tick1;
    int presents_after;  // the end of the tick that ran on after the close
    const char* what;
  };
  const Case cases[] = {
      {{1, 2, 1, 2}, 1, {1}, 0, "stat 2 is not due and stat 3 does not act"},
      {{1, 2, 1, 2}, 3, {1, 3}, 0, "only a stat that is not due follows: the tick does not end"},
      {{1, 2, 1, 1}, 4, {1, 3, 4}, 1, "the last stat: the tick's end runs on in its pass, then the loop ends"},
  };
  for (const Case& c : cases) {
    SetUp();
    LoadStats(c.cycles);
    int presents_at_close = -1;
    g_actor = c.actor;
    g_act_tick = 1;
    g_act_change = [this, &presents_at_close] {
      platform().AdvanceTo(platform().now_us + 1000);  // as a tick that waits for a key would
      platform().close_at_us = platform().now_us;
      presents_at_close = platform().presents;
      ScreenWrite(0, 0, 0x4E, "X");
    };
    g_stop_after = 10;
    PlayLoop(false);
    EXPECT_TRUE(Session.QuitRequested) << c.what;
    EXPECT_EQ(g_turns.size(), 2u) << c.what;
    ASSERT_EQ(g_acts_by_tick.size(), 2u) << c.what;
    EXPECT_EQ(g_acts_by_tick[1], c.tick1) << c.what;
    EXPECT_EQ(platform().presents - presents_at_close, c.presents_after) << c.what;
    EXPECT_EQ(ScreenAt(0, 0), (Cell{'X', 0x4E})) << c.what << ": the last screen keeps the write";
  }
}

TEST_F(PlayLoopTest, TickAfter420IsOne) {
  LoadBoardArt({"M"}, kLegend);
  ElementDefs[MONITOR].tickProc = CountingTurn;
  TheWorld.Board.Info.BoardTick = 419;
  Play.TickSpeed = 0;
  g_stop_after = 4;
  PlayLoop(false);
  std::vector<int> ticks;
  for (const Turn& t : g_turns) ticks.push_back(t.tick);
  EXPECT_EQ(ticks, (std::vector<int>{419, 420, 1, 2}));
  EXPECT_EQ(TheWorld.Board.Info.BoardTick, 3) << "the board's tick wrapped with it";
}

TEST_F(PlayLoopTest, TitlePassShowsThePromptAndPutsTheMonitorInStatZerosCell) {
  LoadBoardArt({"...", ".@."}, kLegend);  // a player left on the board from play
  ElementDefs[MONITOR].tickProc = EndLoop;
  PlayLoop(false);
  EXPECT_EQ(TheWorld.Board.Tiles[2][2], (Tile{MONITOR, ElementDefs[MONITOR].colour}));
  // The prompt is gone once the pass ends: row 5 is blank again.
  EXPECT_EQ(ScreenText(61, 5, 15), std::string(15, ' '));
  EXPECT_EQ(ScreenText(65, 7, 7), " World:") << "the title sidebar was drawn";
}

// Paused play on a small board; the run ends when the platform closes.
class PausedPlayTest : public PlayLoopTest {
 protected:
  void RunPaused(std::uint64_t close_hsec) {
    UseClock(true);
    ElementDefs[PLAYER].tickProc = EndLoop;  // the first tick after unpausing ends the run
    Play.PlayerElement = PLAYER;
    Play.GamePaused = true;
    platform().close_at_us = close_hsec * kHsecUs;
    PlayLoop(false);
  }
  const Stat& Player() const { return TheWorld.Board.Stats[0]; }
};

TEST_F(PausedPlayTest, WallBlocksWalkableCellUnpauses) {
  struct Case {
    std::vector<std::uint16_t> keys;  // one every 10 hundredths
    bool noclip;
    int x;
    bool paused;
    const char* what;
  };
  const Case cases[] = {
      {{kCodeRight}, false, 3, true, "a wall: no move, still paused"},
      {{kCodeRight, kCodeLeft}, false, 2, false, "the first walkable move unpauses"},
      {{kCodeRight, kCodeRight}, true, 5, true, "noclip: through the wall, still paused"},
  };
  for (const Case& c : cases) {
    SetUp();
    LoadBoardArt({"#####.",
                  "#.@#.#",
                  "######"},
                 kLegend);
    Play.NoClip = c.noclip;
    for (std::size_t i = 0; i < c.keys.size(); ++i) TypeAt(10 * (i + 1), c.keys[i]);
    RunPaused(10 * (c.keys.size() + 2));
    EXPECT_EQ(Player().X, c.x) << c.what;
    EXPECT_EQ(Player().Y, 2) << c.what;
    EXPECT_EQ(Play.GamePaused, c.paused) << c.what;
    EXPECT_EQ(TheWorld.Info.IsSave, c.paused ? 0 : 1) << c.what << ": unpausing marks a played world";
    EXPECT_EQ(TheWorld.Board.Tiles[4][2], (Tile{SOLID, 0x0E})) << c.what << ": the wall stays";
  }
}

TEST_F(PausedPlayTest, MoveGivesBackTheUnderTileAndClearsThePauseMessage) {
  LoadBoardArt({"#.@#"}, kLegend);
  TheWorld.Board.Stats[0].UnderTile = Tile{EMPTY, 0x05};
  TypeAt(30, kCodeLeft);
  RunPaused(40);
  EXPECT_EQ(Player().X, 2);
  EXPECT_EQ(TheWorld.Board.Tiles[3][1], (Tile{EMPTY, 0x05}));
  EXPECT_EQ(TheWorld.Board.Tiles[2][1].Element, PLAYER);
  EXPECT_EQ(ScreenText(61, 5, 15), std::string(15, ' ')) << "\"Pausing...\" is wiped";
}

TEST_F(PausedPlayTest, NoclipLeavesTheBoardAsItIs) {
  LoadBoardArt({"@#.#"}, kLegend);
  Play.NoClip = true;
  TypeAt(10, kCodeRight);
  TypeAt(20, kCodeRight);
  RunPaused(30);
  EXPECT_EQ(Player().X, 3);
  const Tile row[] = {{EMPTY, 0}, {SOLID, 0x0E}, {EMPTY, 0x05}, {SOLID, 0x0E}};
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(TheWorld.Board.Tiles[x][1], row[x - 1]) << x;
  EXPECT_EQ(Shown(2, 1), (Cell{219, 0x0E})) << "the wall passed through is drawn again";
  EXPECT_EQ(TheWorld.Info.IsSave, 0);
}

TEST_F(PausedPlayTest, StepOffANoclipCellTakesOverTheCellEntered) {
  // Noclip onto a wall, switched off there (as the debug prompt's CLIP
  // would), then a step onto floor.
  LoadBoardArt({"..@#."}, kLegend);
  Play.NoClip = true;
  TypeAt(10, kCodeRight);
  TypeAt(20, kCodeRight);
  platform().clock = [](std::uint64_t us) {
    if (us >= 15 * kHsecUs) Play.NoClip = false;
    return ClockOf(us);
  };
  RunPaused(30);
  const Stat& player = Player();
  EXPECT_EQ(player.X, 5);
  EXPECT_EQ(player.UnderTile, (Tile{EMPTY, 0x05}));
  EXPECT_EQ(TheWorld.Board.Tiles[5][1].Element, PLAYER);
  EXPECT_EQ(TheWorld.Board.Tiles[4][1], (Tile{SOLID, 0x0E})) << "the wall left is untouched";
  EXPECT_EQ(TheWorld.Board.Tiles[3][1], (Tile{EMPTY, 0})) << "the start cell got its under-tile";
  EXPECT_FALSE(Play.GamePaused);
}

TEST_F(PausedPlayTest, PausedPlayerBlinksEveryQuarterSecond) {
  struct Case {
    std::uint8_t glyph, colour;  // PlayerGlyph, PlayerColour
    Cell shown;
  };
  const Case cases[] = {
      {0, 0, {0x02, 0x1F}},      // the PLAYER row's glyph and colour
      {'X', 0x4E, {'X', 0x4E}},  // the world's own look
  };
  for (const Case& c : cases) {
    std::vector<Cell> seen;
    for (int close_hsec : {10, 35, 60, 85}) {
      SetUp();
      LoadBoardArt({"#@#"}, kLegend);
      TheWorld.Info.PlayerGlyph = c.glyph;
      TheWorld.Info.PlayerColour = c.colour;
      RunPaused(close_hsec);
      seen.push_back(Shown(2, 1));
      EXPECT_EQ(ScreenText(64, 5, 10), "Pausing...");
    }
    const Cell hidden{' ', 0x0F};
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[0], seen[2]);
    EXPECT_EQ(seen[1], seen[3]);
    EXPECT_TRUE((seen[0] == c.shown && seen[1] == hidden) || (seen[0] == hidden && seen[1] == c.shown))
        << "the phases are the player's look and a blank";
  }
}

TEST_F(PausedPlayTest, ClosingEndsThePlayAsAConfirmedQuit) {
  LoadBoardArt({"@"}, kLegend);
  RunPaused(50);
  EXPECT_TRUE(Play.PlayExitRequested);
  EXPECT_TRUE(Session.QuitRequested);
  EXPECT_TRUE(Play.GamePaused);
}

// The title loop over the empty world in a block store.
class TitleLoopTest : public PlayLoopTest {
 protected:
  void SetUp() override {
    ResetEngine();
    PlayLoopTest::SetUp();
    testing::OpenBoardStore(true, true);
    Session.StartupOptions.SkipToTitle = true;  // no licence window at the first entry
    NewWorld();
    UseClock(true);
  }
  void TearDown() override {
    FreeBoardSlots();
    ReleaseIoBuffer();
    BlockStoreShutdown();
    PlayLoopTest::TearDown();
  }
  void RunTitle(const std::vector<std::uint16_t>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) TypeAt(20 * (i + 1), keys[i]);
    platform().close_at_us = (20 * keys.size() + 200) * kHsecUs;
    ElementDefs[MONITOR].tickProc = NotingMonitor;
    TitleLoop();
  }
};

TEST_F(TitleLoopTest, KeysOfTheTitleTable) {
  struct Case {
    std::vector<std::uint16_t> keys;
    std::vector<std::uint8_t> pass_keys;  // the keys that ended title passes
    bool quit_by_answer;                  // ended by a yes before the platform closed
    std::uint8_t speed;
    const char* what;
  };
  const Case cases[] = {
      {{'e', 'N', 'Q', 'Y'}, {'E', 'N', 'Q'}, true, 4, "E and N start the pass again"},
      {{'q', 'n', kKeyEscape, 'y'}, {'Q', kKeyEscape}, true, 4, "Q with N goes on; Esc asks too"},
      {{'x', 'z'}, {}, false, 4, "other keys do not end the pass"},
      {{'s', '7', kKeyEnter}, {'S'}, false, 6, "S opens the speed slider"},
  };
  for (const Case& c : cases) {
    SetUp();
    RunTitle(c.keys);
    EXPECT_EQ(g_title_keys, c.pass_keys) << c.what;
    EXPECT_TRUE(Session.QuitRequested) << c.what;
    EXPECT_EQ(platform().now_us < platform().close_at_us, c.quit_by_answer) << c.what;
    EXPECT_EQ(Play.TickSpeed, c.speed) << c.what;
    EXPECT_EQ(TheWorld.Info.CurrentBoard, 0) << c.what;
    EXPECT_EQ(TheWorld.Info.IsSave, 0) << c.what << ": nothing was played";
    EXPECT_EQ(Play.PlayerElement, MONITOR) << c.what;
  }
}

TEST_F(TitleLoopTest, PlayStartsPausedAndEndsBackOnTheTitle) {
  ElementDefs[PLAYER].tickProc = EndLoop;
  // P, a step (unpauses; the first tick ends the game), then Q and Y.
  RunTitle({'p', kCodeLeft, 'q', 'y'});
  EXPECT_EQ(g_title_keys, (std::vector<std::uint8_t>{'P', 'Q'}));
  EXPECT_EQ(TheWorld.Info.IsSave, 1) << "the world was played";
  EXPECT_EQ(Play.PlayerElement, MONITOR) << "back on the title screen";
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 0);
  EXPECT_EQ(TheWorld.Board.Tiles[29][12].Element, MONITOR) << "stat 0 moved one cell left in play";
}

TEST_F(TitleLoopTest, PlayOnAPlayedWorldNeedsItsFileUnlessInDebugMode) {
  struct Case {
    bool played;
    bool debug;
    int games;
    const char* what;
  };
  const Case cases[] = {
      {false, false, 1, "a fresh world is played as it is"},
      {true, false, 0, "a played world is read again; without its file there is no game"},
      {true, true, 1, "in debug mode the world in memory goes on"},
  };
  for (const Case& c : cases) {
    SetUp();
    TheWorld.Info.IsSave = c.played ? 1 : 0;
    Session.DebugFlagCache = c.debug;
    ElementDefs[PLAYER].tickProc = EndGame;
    RunTitle({'p', kCodeLeft, 'q', 'y'});
    EXPECT_EQ(g_games, c.games) << c.what;
    EXPECT_EQ(g_title_keys, (std::vector<std::uint8_t>{'P', 'Q'})) << c.what;
  }
}

// What the player's tick saw of the palette: the world's bytes and the screen.
PaletteEntry g_played_entry;
RgbColour g_played_shown;
void NotePaletteAndEnd(int stat_id) {
  g_played_entry = TheWorld.Info.Palette[5];
  g_played_shown = ScreenCells().Palette[5];
  EndGame(stat_id);
}

// A world with its own palette (as a load leaves it) is played in that
// palette, and the title passes before and after the game do not give its
// bytes up; the title screen after the game shows the default colours.
TEST_F(TitleLoopTest, AWorldsOwnPaletteIsInForceInPlayAndKeptInTheWorld) {
  const PaletteEntry own{1, 2, 3};
  TheWorld.Info.Palette[5] = own;
  ApplyPalette(false);
  g_played_entry = PaletteEntry{};
  g_played_shown = RgbColour{};
  ElementDefs[PLAYER].tickProc = NotePaletteAndEnd;
  RunTitle({'p', kCodeLeft, 'q', 'y'});
  ASSERT_EQ(g_games, 1);
  EXPECT_EQ(g_played_entry.R, own.R);
  EXPECT_EQ(g_played_entry.G, own.G);
  EXPECT_EQ(g_played_entry.B, own.B);
  EXPECT_EQ(g_played_shown, (RgbColour{own.R, own.G, own.B})) << "shown while playing";
  EXPECT_EQ(TheWorld.Info.Palette[5].B, own.B) << "the world keeps its palette after the game";
  EXPECT_EQ(ScreenCells().Palette[5], (RgbColour{42, 0, 42})) << "the title shows the defaults";
}

TEST_F(TitleLoopTest, StartUpWorldThatCannotBeLoadedLeavesTheEmptyWorld) {
  Session.StartupWorldName = "NOSUCHWORLD";
  TheWorld.Info.Ammo = 5;
  RunTitle({});
  EXPECT_EQ(TheWorld.Info.Ammo, 0) << "NewWorld ran";
  EXPECT_EQ(ScreenText(69, 8, 8), "Untitled");
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 0);
}

TEST(WorldSettingsHooksTest, ApplyPaletteFillsAnEmptyOrResetPalette) {
  ResetWorldSettings();
  WorldSettings[kPaletteBase + 3 * 5 + 1] = 0x133;  // only the low byte is taken
  const PaletteEntry own{1, 2, 3};
  struct Case {
    bool palette_empty;
    bool reset;
    bool from_settings;
  };
  const Case cases[] = {{true, false, true}, {false, false, false}, {false, true, true}};
  for (const Case& c : cases) {
    TheWorld.Info.Palette = {};
    if (!c.palette_empty) TheWorld.Info.Palette[5] = own;
    ScreenCells().Palette = {};
    ApplyPalette(c.reset);
    const PaletteEntry p = TheWorld.Info.Palette[5];
    const RgbColour shown = ScreenCells().Palette[5];
    if (c.from_settings) {
      EXPECT_EQ(p.R, 42);
      EXPECT_EQ(p.G, 0x33);
      EXPECT_EQ(p.B, 42);
      EXPECT_EQ(TheWorld.Info.Palette[15].R, 63) << "every colour comes from the settings";
    } else {
      EXPECT_EQ(p.R, own.R);
      EXPECT_EQ(p.G, own.G);
      EXPECT_EQ(p.B, own.B);
      EXPECT_EQ(TheWorld.Info.Palette[15].R, 0) << "the world's own palette is kept";
    }
    EXPECT_EQ(shown, (RgbColour{p.R, p.G, p.B})) << "the colour is shown";
  }
}

TEST(WorldSettingsHooksTest, LoadWorldSettingsReadsTheWorldsCfg) {
  namespace fs = std::filesystem;
  const fs::path old_dir = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / ("yrk_loops_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  std::ofstream(dir / "mywld.cfg") << "OTHER.OUCHDAMAGE=7\n"
                                      "THEME.BLINKING=1\n"
                                      "OTHER.STARTBOARD=2\n"
                                      "KEYS.PAUSE.BIND=\"Z\"\n";
  struct Case {
    const char* name;
    bool is_save;
    int ouch, board;
    bool blink;
    char pause_bind;
  };
  const Case cases[] = {
      {"MYWLD", false, 7, 2, false, 'Z'},  // found without regard to letter case
      {"MYWLD", true, 7, 1, false, 'Z'},   // a saved game keeps its board
      {"OTHER", false, 10, 1, true, 'P'},  // no file: the defaults
  };
  for (const Case& c : cases) {
    WorldSettings[kOuchDamage] = 99;
    TheWorld.Info.Name = c.name;
    TheWorld.Info.IsSave = c.is_save ? 1 : 0;
    TheWorld.Info.CurrentBoard = 1;
    TheWorld.BoardCount = 3;
    LoadWorldSettings();
    EXPECT_EQ(WorldSettings[kOuchDamage], c.ouch) << c.name;
    EXPECT_EQ(TheWorld.Info.CurrentBoard, c.board) << c.name << " save " << c.is_save;
    EXPECT_EQ(ScreenCells().BlinkEnabled, c.blink) << c.name;
    EXPECT_EQ(GameTextBindChar(GameTextId::KeysPauseBind), c.pause_bind) << c.name;
  }
  fs::current_path(old_dir);
  fs::remove_all(dir);
  TheWorld.BoardCount = 0;
  ResetWorldSettings();
  ResetGameTexts();
}

}  // namespace
}  // namespace yrk
