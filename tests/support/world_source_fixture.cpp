/*
 * Makes world files for the round-trip tests in two ways: by filling the engine's live world and
 * saving it, and by writing the stored form directly. Random content is drawn through Pick from
 * the caller's generator, so the order of the calls decides the result, and one more draw changes
 * what follows it. The engine builders work on the same TheWorld as the fixture and reopen the
 * store after saving, which leaves it open for TearDown to close.
 */
#include "support/world_source_fixture.h"

#include <algorithm>

#include "elements/element_table.h"
#include "game/world_load.h"
#include "support/engine_fixture.h"
#include "support/world_builder.h"
#include "world/board_pack.h"
#include "world/model.h"

namespace yrk::testing {
namespace {

using worldsrc::kCells;
using worldsrc::StoredBoard;
using worldsrc::StoredStat;
using worldsrc::StoredWorld;

// Both ends are included, and lo must not be above hi; callers with a computed range have to check
// that first.
int Pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// The length runs from 0 to max_len, and bytes may be anything, zero and control codes included.
std::string RandomText(std::mt19937& rng, int max_len) {
  std::string s(static_cast<std::size_t>(Pick(rng, 0, max_len)), '\0');
  for (char& c : s) c = static_cast<char>(Pick(rng, 0, 255));
  return s;
}

// Cells in stretches of a few tiles, so that runs of every length occur.
template <typename SetCell>
void FillCells(std::mt19937& rng, int max_element, SetCell set) {
  // With at most six kinds, neighbouring stretches often draw the same tile and join into a longer
  // run.
  std::vector<Tile> kinds(static_cast<std::size_t>(Pick(rng, 1, 6)));
  for (Tile& t : kinds)
    t = Tile{static_cast<std::uint8_t>(Pick(rng, 0, max_element)),
             static_cast<std::uint8_t>(Pick(rng, 0, 255))};
  int cell = 0;
  while (cell < kCells) {
    const Tile t = kinds[static_cast<std::size_t>(Pick(rng, 0, static_cast<int>(kinds.size()) - 1))];
    // One stretch in four has 200 to 700 cells, enough to pass the 256 cells that one run count
    // can cover.
    const int stretch = Pick(rng, 0, 3) == 0 ? Pick(rng, 200, 700) : Pick(rng, 1, 30);
    for (int k = 0; k < stretch && cell < kCells; ++k, ++cell) set(cell, t);
  }
}

// Leaves Script and ScriptLen to the callers, because a live stat and a stored one express a
// shared script differently. X and Y reach one cell past each side of the board: 0 and 61 across,
// 0 and 26 down.
void RandomStatFields(std::mt19937& rng, Stat& s) {
  s.X = static_cast<std::uint8_t>(Pick(rng, 0, 61));
  s.Y = static_cast<std::uint8_t>(Pick(rng, 0, 26));
  s.StepX = static_cast<std::int16_t>(Pick(rng, -2, 2));
  s.StepY = static_cast<std::int16_t>(Pick(rng, -32768, 32767));
  s.Cycle = static_cast<std::int16_t>(Pick(rng, -5, 300));
  s.P1 = static_cast<std::uint8_t>(Pick(rng, 0, 255));
  s.P2 = static_cast<std::uint8_t>(Pick(rng, 0, 255));
  s.P3 = static_cast<std::uint8_t>(Pick(rng, 0, 255));
  s.Follower = static_cast<std::int16_t>(Pick(rng, -3, 300));
  s.Leader = static_cast<std::int16_t>(Pick(rng, -3, 300));
  s.UnderTile =
      Tile{static_cast<std::uint8_t>(Pick(rng, 0, 255)), static_cast<std::uint8_t>(Pick(rng, 0, 255))};
  s.ObjCounter7 = static_cast<std::uint8_t>(Pick(rng, 0, 255));
  s.ObjCounter9 = static_cast<std::uint8_t>(Pick(rng, 0, 1));
  s.ScriptFlags = static_cast<std::uint8_t>(Pick(rng, 0, 255));
  s.ScriptPos = static_cast<std::int16_t>(Pick(rng, -1, 400));
  s.ObjCounter1 = static_cast<std::int16_t>(Pick(rng, -32768, 32767));
  s.ObjCounter4 = static_cast<std::int16_t>(Pick(rng, -2, 2));
}

void RandomEngineBoard(std::mt19937& rng) {
  Board& board = TheWorld.Board;
  board.Name = RandomText(rng, 50);
  // Tiles are indexed from 1 and column first, while cells run row by row from 0: on a board 60
  // wide, cell 61 becomes Tiles[2][2]. Elements stop at 53 here, whereas RandomStoredBoard goes up
  // to 255.
  FillCells(rng, 53,
            [&](int cell, Tile t) { board.Tiles[1 + cell % kBoardWidth][1 + cell / kBoardWidth] = t; });
  BoardInfo& info = board.Info;
  info.MaxShots = static_cast<std::uint8_t>(Pick(rng, 0, 255));
  info.IsDark = static_cast<std::uint8_t>(Pick(rng, 0, 2));
  for (auto& e : info.Exits) e = static_cast<std::uint8_t>(Pick(rng, 0, 6));
  info.Message = RandomText(rng, 58);
  info.TimeLimit = static_cast<std::int16_t>(Pick(rng, -10, 500));
  info.LocalCounters[3] = static_cast<std::int16_t>(Pick(rng, -9, 9));
  // StatCount is the highest index and not the number of stats, so the loop includes it and stat 0
  // is filled even when it is 0.
  board.StatCount = static_cast<std::int16_t>(Pick(rng, 0, 2) == 0 ? Pick(rng, 0, 255) : Pick(rng, 0, 12));
  for (int i = 0; i <= board.StatCount; ++i) {
    Stat& s = board.Stats[static_cast<std::size_t>(i)];
    // Clears what an earlier board left in this slot, above all its script, since the random
    // fields do not cover that.
    s = Stat{};
    RandomStatFields(rng, s);
    const int roll = Pick(rng, 0, 5);
    if (roll == 0) GiveStatScript(i, RandomText(rng, 300));
    // Shares the script of a lower stat. The test for i > 1 keeps the range 1..i - 1 from being
    // empty, and stat 0 is never the source; a source without a script leaves this stat without
    // one too.
    if (roll == 1 && i > 1) {
      const Stat& lower = board.Stats[static_cast<std::size_t>(Pick(rng, 1, i - 1))];
      s.Script = lower.Script;
      s.ScriptLen = lower.ScriptLen;
    }
  }
}

// Changes selected fields only and keeps the rest as they were, such as the name BeginWorld gave.
void RandomWorldInfo(std::mt19937& rng, WorldInfo& info) {
  info.Ammo = static_cast<std::int16_t>(Pick(rng, -5, 32767));
  info.Health = static_cast<std::int16_t>(Pick(rng, -100, 200));
  info.Keys[static_cast<std::size_t>(Pick(rng, 1, 7))] = static_cast<std::uint8_t>(Pick(rng, 0, 255));
  info.Score = static_cast<std::int16_t>(Pick(rng, -32768, 32767));
  info.TorchTicks = static_cast<std::int16_t>(Pick(rng, 0, 3));
  info.IsSave = static_cast<std::uint8_t>(Pick(rng, 0, 1));
  info.WorldParams[static_cast<std::size_t>(Pick(rng, 1, 64))] =
      static_cast<std::int16_t>(Pick(rng, -99, 99));
  info.PlayerGlyph = static_cast<std::uint8_t>(Pick(rng, 0, 3));
  info.Palette[static_cast<std::size_t>(Pick(rng, 0, 15))].G = static_cast<std::uint8_t>(Pick(rng, 0, 63));
  info.KeySpeed = static_cast<std::int8_t>(Pick(rng, -2, 1));
  for (std::size_t k = 0; k < info.Flags.size(); ++k) {
    if (Pick(rng, 0, 9) == 0) info.Flags[k] = static_cast<std::uint8_t>(Pick(rng, 'A', 'Z'));
  }
}

// Runs cut at random places, and a count 0 wherever 256 equal cells allow.
Bytes UnusualRuns(std::mt19937& rng, const std::array<Tile, kCells>& cells) {
  Bytes counts;
  int cell = 0;
  while (cell < kCells) {
    // Counts the equal cells from here, up to 256 and never past the board, so that each run
    // starts on the tile it repeats.
    int same = 1;
    while (cell + same < kCells && same < 256 &&
           cells[static_cast<std::size_t>(cell + same)] == cells[static_cast<std::size_t>(cell)])
      ++same;
    // One time in three the run is cut anywhere from 1 to its full length, otherwise it takes as
    // much as 255 allows. 600 equal cells may thus give 255, 255, 90, or 0, 0, 88 where 0 stands
    // for 256.
    int take = Pick(rng, 0, 2) == 0 ? Pick(rng, 1, same) : std::min(same, 255);
    if (same == 256 && Pick(rng, 0, 1) == 0) take = 256;
    // A last run may reach past the end of the board.
    if (cell + take >= kCells && take < 256 && Pick(rng, 0, 1) == 0) take = Pick(rng, take, 255);
    counts.push_back(static_cast<std::uint8_t>(take == 256 ? 0 : take));
    cell += take;
  }
  return counts;
}

void RandomBytes(std::mt19937& rng, std::uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(Pick(rng, 0, 255));
}

StoredBoard RandomStoredBoard(std::mt19937& rng, int last_board) {
  StoredBoard board;
  RandomBytes(rng, board.Name.data(), board.Name.size());
  FillCells(rng, 255, [&](int cell, Tile t) { board.Cells[static_cast<std::size_t>(cell)] = t; });
  // Must follow FillCells, because the runs are cut along the finished cells.
  board.RunCounts = UnusualRuns(rng, board.Cells);
  RandomBytes(rng, board.Info.data(), board.Info.size());
  // Set after the random fill, which would overwrite it; the value may lie up to two past the last
  // board index.
  board.Info[2] = static_cast<std::uint8_t>(Pick(rng, 0, last_board + 2));
  const int last = Pick(rng, 0, 3) == 0 ? Pick(rng, 0, 255) : Pick(rng, 0, 8);
  std::vector<bool> has_text;
  for (int i = 0; i <= last; ++i) {
    StoredStat stat;
    RandomStatFields(rng, stat.Fields);
    stat.Fields.ScriptLen = 0;
    std::vector<int> targets;
    // Only earlier stats that have a script of their own or refer to one can be targets. Stat 0 is
    // left out because a reference is the negated index, and -0 would read as no script.
    for (int j = 1; j < i; ++j)
      if (has_text[static_cast<std::size_t>(j)]) targets.push_back(j);
    const int roll = Pick(rng, 0, 4);
    if (roll == 0) {
      const std::string text = RandomText(rng, 120);
      stat.Script.assign(text.begin(), text.end());
      stat.Fields.ScriptLen = static_cast<std::int16_t>(text.size());
    } else if (roll == 1 && !targets.empty()) {
      // With targets 2 and 5, drawing the second stores -5, meaning the script of stat 5.
      stat.Fields.ScriptLen = static_cast<std::int16_t>(
          -targets[static_cast<std::size_t>(Pick(rng, 0, static_cast<int>(targets.size()) - 1))]);
    }
    // True for references as well, so stat 7 may point to stat 5, which itself points to stat 2.
    // An empty random text gives length 0 and does not count.
    has_text.push_back(stat.Fields.ScriptLen != 0);
    board.Stats.push_back(std::move(stat));
  }
  if (Pick(rng, 0, 3) == 0) board.Trailing.assign(static_cast<std::size_t>(Pick(rng, 1, 9)), 0xA5);
  return board;
}

}  // namespace

void WorldSourceTest::SetUp() {
  InitElementDefs();
  ResetGameTexts();
  OpenWorldStore();
}

void WorldSourceTest::TearDown() { CloseWorldStore(); }

bool WorldSourceTest::EngineLoads(const Bytes& file) {
  const bool loaded = LoadWorldBytes(file, "").Loaded();
  // Empties the engine but keeps the store open, so one test can try several files in a row.
  FreeBoardSlots();
  TheWorld.BoardCount = 0;
  NewWorld();
  return loaded;
}

Bytes WorldSourceTest::RoundTrip(const Bytes& file, worldsrc::SourceFiles* source) {
  worldsrc::SourceFiles files;
  std::string error;
  // A failed unpack returns before source is written, while a failed pack still hands over the
  // unpacked files.
  if (!worldsrc::UnpackWorld(file, files, error)) {
    ADD_FAILURE() << "unpack: " << error;
    return {};
  }
  Bytes packed;
  worldsrc::Diagnostics out;
  if (!worldsrc::PackWorld(files, packed, out)) {
    std::ostringstream report;
    worldsrc::PrintDiagnostics(report, out);
    ADD_FAILURE() << "pack: " << report.str();
  }
  // The move comes last because PackWorld reads the files.
  if (source != nullptr) *source = std::move(files);
  return packed;
}

Bytes RandomEngineWorld(std::mt19937& rng) {
  BeginWorld("RANDOM");
  const int last = Pick(rng, 0, 3);
  for (int n = 0; n <= last; ++n) {
    if (n > 0) {
      // BoardCount is the index of the last board, so it is raised before the switch to make board
      // n part of the world.
      TheWorld.BoardCount = static_cast<std::int16_t>(n);
      SwitchBoard(static_cast<std::int16_t>(n));
    }
    RandomEngineBoard(rng);
  }
  // The world is saved with a random board as the current one, not always the last one drawn.
  SwitchBoard(static_cast<std::int16_t>(Pick(rng, 0, last)));
  RandomWorldInfo(rng, TheWorld.Info);
  const std::string bytes = SavedWorldBytes("RANDOM", "yrk_worldsrc_random_");
  // SavedWorldBytes has closed the store; the fixture's later calls and TearDown need an open one.
  OpenWorldStore();
  return Bytes(bytes.begin(), bytes.end());
}

StoredWorld RandomStoredWorld(std::mt19937& rng) {
  StoredWorld world;
  world.OldHeader = Pick(rng, 0, 3) == 0;
  RandomBytes(rng, world.Info.data(), world.Info.size());
  // The old header has two more padding bytes than the new one; the length must match OldHeader.
  world.HeaderPadding.assign(world.OldHeader ? 70 : 68, 0);
  if (Pick(rng, 0, 2) == 0) RandomBytes(rng, world.HeaderPadding.data(), world.HeaderPadding.size());
  const int last = Pick(rng, 0, 3);
  for (int b = 0; b <= last; ++b) world.Boards.push_back(RandomStoredBoard(rng, last));
  // Written after the random fill of Info, so that this 16-bit field stays within the board
  // indexes 0..last.
  PutInt16(world.Info.data() + 13, static_cast<std::int16_t>(Pick(rng, 0, last)));
  if (Pick(rng, 0, 3) == 0) world.Trailing.assign(static_cast<std::size_t>(Pick(rng, 1, 40)), 0x5A);
  return world;
}

Bytes PlainEngineWorld() {
  BeginWorld("PLAIN");
  // Each string is zeroed before its text is assigned, since a shorter text could leave old bytes
  // behind its end and they would reach the file.
  TheWorld.Info.Name = PString<20>{};
  TheWorld.Info.Name = "PLAIN";
  TheWorld.Board.Name = PString<50>{};
  TheWorld.Board.Name = "Title";
  TheWorld.BoardCount = 1;
  SwitchBoard(1);
  ClearBoard();
  TheWorld.Board.Name = PString<50>{};
  TheWorld.Board.Name = "First room";
  TheWorld.Board.Info.Message = PString<58>{};
  TheWorld.Board.Info.Exits[0] = 1;
  TheWorld.Board.StatCount = 2;
  // Starts at 1 and leaves stat 0 as ClearBoard set it. The two stats stand at 11,5 and 12,5, each
  // on an OBJECT tile.
  for (int i = 1; i <= 2; ++i) {
    Stat& s = TheWorld.Board.Stats[static_cast<std::size_t>(i)];
    s = DefaultStatTemplate();
    s.X = static_cast<std::uint8_t>(10 + i);
    s.Y = 5;
    s.Cycle = 3;
    s.P1 = 'G';
    TheWorld.Board.Tiles[s.X][s.Y] = Tile{OBJECT, 0x0F};
  }
  GiveStatScript(1, "@guard\r:touch\r#send all:go\r#end\r");
  TheWorld.Board.Stats[2].Script = TheWorld.Board.Stats[1].Script;
  TheWorld.Board.Stats[2].ScriptLen = TheWorld.Board.Stats[1].ScriptLen;
  const std::string bytes = SavedWorldBytes("PLAIN", "yrk_worldsrc_plain_");
  OpenWorldStore();
  return Bytes(bytes.begin(), bytes.end());
}

}  // namespace yrk::testing
