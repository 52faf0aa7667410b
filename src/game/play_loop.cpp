// PlayLoop: the one loop of the title screen and of play. Each pass either
// runs the paused player or ticks one stat; a new tick starts when every stat
// has had its turn and the tick duration has passed.
#include "game/play_loop.h"

#include <algorithm>
#include <array>
#include <string>

#include "board/draw.h"
#include "board/primitives.h"
#include "board/sidebar.h"
#include "elements/player.h"
#include "game/high_scores.h"
#include "game/world_load.h"
#include "input/input.h"
#include "platform/platform.h"
#include "script/debug_prompt.h"
#include "sound/sound.h"
#include "textwin/text_window.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/small_mod.h"
#include "world/title_edit.h"
#include "world/world_file.h"

namespace yrk {
namespace {

constexpr std::int8_t kBlinkHsec = 25;  // the paused player's blink half-period
constexpr int kPromptRow = 5;
constexpr std::uint64_t kHsecUs = 10000;

Board& LiveBoard() { return TheWorld.Board; }

// The table row of the element in cell (x, y); null for a cell outside the
// board and ring, which then neither ticks nor is touched nor walked on.
const ElementDef* DefAt(int x, int y) {
  if (!OnGrid(x, y)) return nullptr;
  return &DefOf(LiveBoard().Tiles[x][y].Element);
}

// The platform's close flag when it keeps one (taken at each PlayLoop).
const bool* close_flag = nullptr;

// The platform asked the program to end (window closed, headless run over):
// leave both loops as a confirmed quit would, so the shutdown runs.
void LeaveAsClosing() {
  Play.PlayExitRequested = true;
  Session.QuitRequested = true;
}

bool CloseAsked() {
  if (close_flag != nullptr ? !*close_flag : !CurrentPlatform().CloseRequested()) return false;
  LeaveAsClosing();
  return true;
}

std::uint8_t SidebarText1() { return SidebarColour(ThemeText1(), ThemeSidebarBg()); }

}  // namespace

// First title entry: the start-up world, the licence window, then board 0.
// The editor opened by --edit skips the licence, as a named world does.
void FirstTitleEntryWork() {
  if (!Session.StartupWorldName.Empty()) {
    const std::string name = Session.StartupWorldName.Str();
    // LoadWorld leaves the world as it was when the file is missing, and the
    // empty world after a failure past its point of no return, so the second
    // attempt can follow the first directly.
    bool loaded = LoadWorld(name, ".YRK").Loaded();
    if (!loaded) loaded = LoadWorld(name, "").Loaded();
    if (loaded) {
      SidebarDrawAll();
      SidebarRefresh();
      ScreenWrite(69, 8, SidebarText1(), TheWorld.Info.Name.View());
    } else {
      NewWorld();
    }
  }
  if (!Session.StartupWorldGiven && !Session.StartupOptions.SkipToTitle && !EditAtStart) ShowLicence();
  Play.ReturnBoard = TheWorld.Info.CurrentBoard;
  SwitchBoard(0);
  Play.FirstTitleEntry = false;
}

namespace {

void PutPlayerElement() {
  Board& board = LiveBoard();
  const Stat& player = board.Stats[0];
  if (!OnGrid(player.X, player.Y)) return;
  board.Tiles[player.X][player.Y] =
      Tile{static_cast<std::uint8_t>(Play.PlayerElement), ElementDefs[Play.PlayerElement].colour};
}

void StartTick() {
  Board& board = LiveBoard();
  Play.CurrentTick = board.Info.BoardTick;
  if (Play.CurrentTick > kBoardTickWrap) {
    Play.CurrentTick = 1;
    board.Info.BoardTick = 1;
  }
  Play.CurrentStatTicked = 0;
  // The one input value of this tick: the player's tick works on it
  // (Controls.Input); recording these values records the play.
  PollControls();
}

void DrawPauseBlink() {
  const WorldInfo& info = TheWorld.Info;
  const Stat& player = LiveBoard().Stats[0];
  if (!OnPlayfield(player.X, player.Y)) return;
  const auto column = static_cast<std::uint8_t>(player.X - 1);
  const auto row = static_cast<std::uint8_t>(player.Y - 1);
  if (Play.PauseBlinkShown) {
    const bool table_look = info.PlayerGlyph == 0 && info.PlayerColour == 0;
    const char glyph = static_cast<char>(table_look ? ElementDefs[PLAYER].glyph : info.PlayerGlyph);
    const std::uint8_t colour = table_look ? ElementDefs[PLAYER].colour : info.PlayerColour;
    ScreenWrite(column, row, colour, std::string_view(&glyph, 1));
  } else if (LiveBoard().Tiles[player.X][player.Y].Element == PLAYER) {
    ScreenWrite(column, row, 0x0F, " ");
  } else {
    DrawTile(player.X, player.Y);
  }
}

// Noclip: stat 0 moves through anything; the board stays as it is.
void NoClipMove(std::int16_t dx, std::int16_t dy) {
  Board& board = LiveBoard();
  Stat& player = board.Stats[0];
  const int old_x = player.X;
  const int old_y = player.Y;
  if (board.Tiles[old_x][old_y].Element == PLAYER) board.Tiles[old_x][old_y] = player.UnderTile;
  const int new_x = old_x + dx;
  const int new_y = old_y + dy;
  if (new_x >= 1 && new_x <= kBoardWidth) player.X = static_cast<std::uint8_t>(new_x);
  if (new_y >= 1 && new_y <= kBoardHeight) player.Y = static_cast<std::uint8_t>(new_y);
  DrawTile(player.X, player.Y);
  DrawTile(static_cast<std::int16_t>(old_x), static_cast<std::int16_t>(old_y));
}

void Unpause() {
  Board& board = LiveBoard();
  Play.GamePaused = false;
  SidebarBlankRow(kPromptRow);
  SidebarDrawBindings();
  Play.CurrentTick = board.Info.BoardTick;
  Play.CurrentStatTicked = static_cast<std::int16_t>(board.StatCount + 1);
  TheWorld.Info.IsSave = 1;
}

// A paused move: the touch of the cell ahead, then a step onto it if it is
// walkable, which unpauses the game.
void PausedMove(std::int16_t dx, std::int16_t dy) {
  Board& board = LiveBoard();
  Stat& player = board.Stats[0];
  if (const ElementDef* ahead = DefAt(player.X + dx, player.Y + dy)) {
    ahead->touchProc(player.X + dx, player.Y + dy, 0, dx, dy);
  }
  if (dx == 0 && dy == 0) return;
  const int x = player.X + dx;
  const int y = player.Y + dy;
  const ElementDef* target = DefAt(x, y);
  if (target == nullptr || !target->walkable) return;
  if (!OnPlayfield(x, y)) return;
  if (board.Tiles[player.X][player.Y].Element == PLAYER) {
    MoveStat(0, x, y);
  } else {
    // Left by noclip on a cell that is not the player's: take over the new one.
    player.X = static_cast<std::uint8_t>(x);
    player.Y = static_cast<std::uint8_t>(y);
    player.UnderTile = board.Tiles[x][y];
    board.Tiles[x][y].Element = PLAYER;
    DrawTile(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    DrawAllTiles();
  }
  Unpause();
}

void PausedPass() {
  if (TimeElapsed(Play.TickTimer, kBlinkHsec)) Play.PauseBlinkShown = !Play.PauseBlinkShown;
  DrawPauseBlink();
  ScreenWrite(64, kPromptRow, SidebarText1(), GameText(GameTextId::SidebarPauseMsg));

  PollControls();
  if (Controls.Input.KeyCode == kKeyEscape) PromptEndGame();
  if (GameTextBindMatches(GameTextId::KeysCheatBind, Controls.Input.KeyCode)) {
    DebugPrompt();
    Controls.Input.KeyCode = 0;
  }
  const std::int16_t dx = Controls.Input.MoveDX;
  const std::int16_t dy = Controls.Input.MoveDY;
  if (dx == 0 && dy == 0) return;
  if (Play.NoClip) {
    NoClipMove(dx, dy);
  } else {
    PausedMove(dx, dy);
  }
}

// The row whose tick the stat at index (inside the table) runs on this
// tick; null when it does not act: Cycle 0, not its turn, or off the grid.
const ElementDef* DueTick(const Stat& stat, int index) {
  if (stat.Cycle == 0 || !SameIntMod(index, Play.CurrentTick, stat.Cycle)) return nullptr;
  return DefAt(stat.X, stat.Y);
}

// Whether the stat at index acts by a Cycle outside 1..255, with the tick
// not negative: out of the scan's loop, which tests the common kind itself.
[[gnu::noinline]] bool DueByRareCycle(int cycle, int index, int tick) {
  return cycle != 0 && SameIntMod(index, tick, cycle);
}

// For the scan's test of a Cycle d of 1..255 on a number n from 257 to
// below 2^18: ceil(2^32 / d), with which n * factor wraps to below the factor
// exactly when d divides n (32 bits suffice, n having at most 18 and d 8);
// for 1, 2^32 - 1, below which n * factor = 2^32 - n always falls (n > 1);
// for 0, 0, below which nothing falls: a Cycle of 0 never acts.
inline constexpr std::array<std::uint32_t, kSmallModLimit> kDueFactors = [] {
  std::array<std::uint32_t, kSmallModLimit> factors{};
  factors[0] = 0;
  factors[1] = UINT32_MAX;
  for (std::uint32_t d = 2; d < kSmallModLimit; ++d) factors[d] = static_cast<std::uint32_t>(UINT32_MAX / d + 1);
  return factors;
}();

// Steps over the stats of this tick that would not act, as their passes
// would, and gives the row of the one that acts next (null at the end of
// the tick or at an index outside the table, which TickOneStat deals with).
// A pass over a stat that does not act changes nothing but the index and
// nothing else runs between such passes, so asking for a close once before
// the next stat that acts, or the end of the tick, is the same as asking
// before each.
const ElementDef* SkipToDueStat() {
  const Board& board = LiveBoard();
  const int last = std::min<int>(board.StatCount, kMaxStats - 1);
  int index = Play.CurrentStatTicked;
  if (index < 0) return nullptr;
  const int tick = Play.CurrentTick;
  const ElementDef* def = nullptr;
  if (tick < 0) {
    while (index <= last && (def = DueTick(board.Stats[index], index)) == nullptr) ++index;
  } else {
    // For a Cycle of 1..255 (the common kind, tested first with one compare)
    // tick - index plus 512 Cycles is a number from 257 to below 2^18 (index
    // < kMaxStats <= 256, the tick a 16-bit number) with the remainder of
    // tick - index, so one multiplication by kDueFactors and one compare test
    // it without taking a magnitude.
    static_assert(kMaxStats <= static_cast<int>(kSmallModLimit));
    for (; index <= last; ++index) {
      const Stat& stat = board.Stats[index];
      const int cycle = stat.Cycle;
      if (static_cast<unsigned>(cycle - 1) < kSmallModLimit - 1) [[likely]] {
        const std::uint32_t factor = kDueFactors[static_cast<unsigned>(cycle)];
        const auto positive = static_cast<std::uint32_t>(tick - index + (cycle << 9));
        if (positive * factor >= factor) continue;
      } else if (!DueByRareCycle(cycle, index, tick)) {
        continue;
      }
      def = DefAt(stat.X, stat.Y);
      if (def != nullptr) break;
    }
  }
  Play.CurrentStatTicked = static_cast<std::int16_t>(index);
  return def;
}

// One pass's stat: the one SkipToDueStat found, or the guard for an index
// outside the stat table (a count gone wrong), which is stepped over.
void TickOneStat(const ElementDef* due) {
  const int index = Play.CurrentStatTicked;
  if (due != nullptr) {
    due->tickProc(index);
  } else if (index < 0 || index >= kMaxStats) {
    Play.CurrentStatTicked = static_cast<std::int16_t>(index < 0 ? index + 1 : LiveBoard().StatCount + 1);
    return;
  }
  ++Play.CurrentStatTicked;
}

bool TickFinished() { return Play.CurrentStatTicked > LiveBoard().StatCount; }

// One pass of a running tick as the loop below makes it, for the states
// the fused loop of RunDueStats leaves aside: an index or tick below 0, or a
// count past the stat table.
enum class PassEnd { kGoOn, kTickLeft, kClose };
[[gnu::noinline]] PassEnd RunGeneralPass() {
  const ElementDef* due = SkipToDueStat();
  if (CloseAsked()) return PassEnd::kClose;
  if (TickFinished()) return PassEnd::kTickLeft;
  TickOneStat(due);
  if (Play.PlayExitRequested || Play.GamePaused || TickFinished()) return PassEnd::kTickLeft;
  return PassEnd::kGoOn;
}

// The passes of a running tick, one stat each, as the loop below would make
// them, kept in this loop while nothing but the next stat is to be done: the
// tick goes on, the game is not paused and the play is not left. True when
// the platform asked to close.
// In the common state (index and tick not negative, the count inside the
// table) the scan of SkipToDueStat, the close question and the stat's tick
// run here in one loop: a tick procedure may change the index, the count,
// the stats and the flags, so each is read again after it, and nothing else.
// kFlag: the platform keeps a close flag (close_flag), read in place of
// asking the platform.
template <bool kFlag>
bool RunDueStatsWith() {
  const Board& board = LiveBoard();
  static_assert(kMaxStats <= static_cast<int>(kSmallModLimit));
  // Taken once: the flag is the platform's for the whole of PlayLoop.
  const bool* const flag = close_flag;
  for (;;) {
    int index = Play.CurrentStatTicked;
    // The tick is set only between ticks (StartTick, Unpause, PlayLoop's
    // start), never by a tick procedure, so it is read once here.
    const int tick = Play.CurrentTick;
    int count = board.StatCount;
    if ((index | tick) < 0 || count >= kMaxStats) [[unlikely]] {
      const PassEnd end = RunGeneralPass();
      if (end != PassEnd::kGoOn) return end == PassEnd::kClose;
      continue;
    }
    for (;;) {
      // The scan of SkipToDueStat (see there for the test of a Cycle).
      const ElementDef* due = nullptr;
      for (; index <= count; ++index) {
        const Stat& stat = board.Stats[index];
        // A Cycle of 0 has the factor 0: it never acts by the same test.
        const auto cycle = static_cast<std::uint16_t>(stat.Cycle);
        if (cycle < kSmallModLimit) [[likely]] {
          const std::uint32_t factor = kDueFactors[cycle];
          const auto positive = static_cast<std::uint32_t>(tick - index + (cycle << 9));
          if (positive * factor >= factor) continue;
        } else if (!DueByRareCycle(stat.Cycle, index, tick)) {
          continue;
        }
        const int x = stat.X;
        const int y = stat.Y;
        if (x > kBoardWidth + 1 || y > kBoardHeight + 1) continue;
        due = &DefOf(board.Tiles[x][y].Element);
        break;
      }
      Play.CurrentStatTicked = static_cast<std::int16_t>(index);
      if (kFlag ? *flag : CurrentPlatform().CloseRequested()) [[unlikely]] {
        LeaveAsClosing();
        return true;
      }
      if (due == nullptr) return false;  // past the count: the tick is over
      due->tickProc(index);
      index = static_cast<std::int16_t>(Play.CurrentStatTicked + 1);
      Play.CurrentStatTicked = static_cast<std::int16_t>(index);
      if (Play.PlayExitRequested || Play.GamePaused) return false;
      count = board.StatCount;
      // Both unsigned: an index below 0 or a count outside 0..255 goes to
      // the general pass, an index past the count ends the tick.
      if (static_cast<unsigned>(index) > static_cast<unsigned>(count) ||
          static_cast<unsigned>(count) >= kMaxStats) [[unlikely]] {
        if (index > count) return false;
        break;  // to the general pass
      }
    }
  }
}

bool RunDueStats() { return close_flag != nullptr ? RunDueStatsWith<true>() : RunDueStatsWith<false>(); }

void AfterLoop(bool closing) {
  SoundSilence();
  SoundQueue.SoundLocked = false;
  // Closing the program: the last screen stays as the user saw it (the
  // screen dump of a headless run shows it) and no score prompt opens.
  if (closing) return;
  // A faithful copy reset the world's Palette bytes here too (ApplyPalette
  // with reset), so the title pass before a game gave up a world's own
  // palette: the game was played in the default colours, and a game saved
  // then stored them. Only the screen goes back to the default colours; the
  // world keeps its palette, and a game shows it (PlayLoop's start).
  ShowDefaultPalette();
  if (Play.PlayerElement == PLAYER && TheWorld.Info.Health <= 0 && !EditorTestPlay) {
    HighScoreAdd(TheWorld.Info.Score);
  }
  if (Play.PlayerElement == MONITOR) SidebarBlankRow(kPromptRow);
}

void WaitAtMost(int hsec) {
  if (hsec <= 0) return;
  ScreenPresent();
  Platform& platform = CurrentPlatform();
  const std::uint64_t deadline_us = platform.NowUs() + static_cast<std::uint64_t>(hsec) * kHsecUs;
  platform.WaitUntil(deadline_us);
  if (platform.NowUs() < deadline_us) DrainKeyboard();
}

// While paused nothing is due before the next blink, but a joystick or mouse
// is read only by polling, so with one of them the wait stays short.
void WaitWhilePaused() {
  if (!Play.GamePaused || Play.PlayExitRequested || !Controls.TypeAhead.empty() || TickFinished()) return;
  int hsec = TimeUntilElapsed(Play.TickTimer, kBlinkHsec);
  if (Controls.UseJoystick || Controls.UseMouse) hsec = std::min(hsec, 1);
  WaitAtMost(hsec);
}

}  // namespace

void PlayLoop(bool board_changed) {
  // A game is played in the world's palette (the defaults when it has none).
  if (Play.PlayerElement == PLAYER) ApplyPalette(false);
  SidebarDrawAll();
  SidebarRefresh();
  if (Play.FirstTitleEntry) FirstTitleEntryWork();

  PutPlayerElement();
  if (Play.PlayerElement == MONITOR) {
    FlashMessage(0, "");
    ScreenWrite(62, kPromptRow, SidebarColour(ThemeSpecial(), ThemeSidebarBg()),
                GameText(GameTextId::SidebarTitlePrompt));
  }
  if (board_changed) EnterBoardTransition();

  Play.TickDuration = static_cast<std::uint8_t>(Play.TickSpeed * 2);
  Play.PlayExitRequested = false;
  Play.CurrentTick = LiveBoard().Info.BoardTick;
  Play.CurrentStatTicked = static_cast<std::int16_t>(LiveBoard().StatCount + 1);

  close_flag = CurrentPlatform().CloseRequestedFlag();
  bool closing = false;
  while (!Play.PlayExitRequested) {
    if (Play.GamePaused) {
      if (CloseAsked()) {
        closing = true;
        break;
      }
      PausedPass();
      WaitWhilePaused();
    } else if (RunDueStats()) {
      closing = true;
      break;
    }
    if (!TickFinished() || Play.PlayExitRequested) continue;
    const int left = TimeElapsedOrLeft(Play.TickTimer, static_cast<std::int8_t>(Play.TickDuration));
    if (left == 0) {
      StartTick();
    } else {
      WaitAtMost(left);
    }
  }
  AfterLoop(closing);
}

}  // namespace yrk
