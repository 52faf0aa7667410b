// The player's turn, the clone, the player drawing, the monitor, the
// end-game question and the one-time hints, on small boards drawn as art.
#include "elements/player.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "board/hints.h"
#include "board/primitives.h"
#include "board/sidebar.h"
#include "elements/object.h"
#include "frame/startup_options.h"
#include "input/input.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_script.h"
#include "script/counters.h"
#include "script/reader.h"
#include "sound/sound.h"
#include "support/board_fixture.h"
#include "support/engine_fixture.h"
#include "support/headless_run.h"
#include "video/video.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/world_params.h"

namespace yrk {
namespace {

using testing::LoadBoardArt;

// Legend of every board below: '@' the player, '#' a solid wall, 'p' a
// second PLAYER stat (a clone), 'O' an object, '.' a fake wall (walkable).
const testing::ArtLegend kLegend = {
    {'@', {PLAYER, 0x1F}}, {'#', {SOLID, 0x0E}},  {'p', {PLAYER, 0x1F}},
    {'O', {OBJECT, 0x0F}}, {'.', {FAKE, 0x0E}},
};

// The engine state used here is global, so StartPlatform puts the parts the tests depend on back
// to known values. A test then calls Load, adjusts the world and calls Turn; changes made before
// Load may be lost with the old board.
class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { StartPlatform(""); }

  void TearDown() override {
    Board& board = TheWorld.Board;
    // Stat 0 is the player and StatCount is the index of the last stat, so the loop includes both
    // ends. The scripts are released before the engine is stopped.
    for (int i = 0; i <= board.StatCount; ++i) board.Stats[static_cast<std::size_t>(i)].Script = nullptr;
    testing::StopHeadlessEngine();
  }

  // A headless platform whose keyboard receives the key script.
  void StartPlatform(std::string_view keys) {
    FrontendOptions frontend;
    std::string error;
    // A fatal assertion returns from this helper only. The calling test would carry on, although
    // it is marked as failed.
    ASSERT_TRUE(ParseKeyScript(keys, &frontend.Keys, &error)) << error;
    // Calling this again inside a test replaces the platform made by SetUp. The new one is built
    // before the old one is destroyed.
    platform_ = testing::StartHeadlessEngine(frontend);
    ResetWorldParameters();
    ControlsStartup();
    SoundQueue.SoundOn = false;  // no step click in the tests
    SoundQueue.SoundEchoText.clear();
    SoundQueue.SoundEchoTimer = 0;
    Session.StartupOptions = StartupOptionSet{};
    Play.PlayExitRequested = false;
    Play.PlayerElement = PLAYER;
    Play.TickSpeed = 4;
    Play.TickDuration = 8;
    Play.CurrentTick = 1;
    Elements.PlayerDirX = Elements.PlayerDirY = 0;
    // Besides arming every hint again, this switches off NoClip and ObjectInspectArmed.
    ResetHintFlags();
  }

  // Cells count from 1, so the first character of the first row is (1, 1). The board tick is fixed
  // after loading because board time and the wrap tests depend on its exact value.
  void Load(const std::vector<std::string_view>& art) {
    LoadBoardArt(art, kLegend);
    TheWorld.Board.Info.BoardTick = 1;
  }

  // Input of this turn, then stat 0's tick.
  void Turn(std::int16_t dx, std::int16_t dy, std::uint8_t key = 0, bool shift = false) {
    // All four fields are written on each call because a turn can change them: a shot clears the
    // step, and a handled key can leave another code behind.
    Controls.Input.MoveDX = dx;
    Controls.Input.MoveDY = dy;
    Controls.Input.KeyCode = key;
    Controls.Input.ShiftFire = shift;
    TickPlayer(0);
  }

  // Gives stat i a script of its own.
  void GiveScript(int i, std::string_view text) {
    Stat& stat = TheWorld.Board.Stats[static_cast<std::size_t>(i)];
    stat.Script = ScriptText::Copy(text);
    stat.ScriptLen = static_cast<std::int16_t>(text.size());
    // At -1 no label has been taken, so any other value after a turn is the position of a label
    // that was sent.
    stat.ScriptPos = -1;
  }

  static std::string Message() { return TheWorld.Board.Info.Message.Str(); }
  static void ClearMessage() {
    // The countdown and the text are separate, so both are cleared to leave no trace of the
    // earlier message.
    FlashTicks() = 0;
    TheWorld.Board.Info.Message = "";
  }
  static const Stat& StatNo(int i) { return TheWorld.Board.Stats[static_cast<std::size_t>(i)]; }
  static ElementId At(int x, int y) { return TheWorld.Board.Tiles[x][y].Element; }
  // Counts through the stats, not the tiles, so a bullet cell without a stat would not be
  // included.
  static int BulletCount() {
    int n = 0;
    for (int i = 0; i <= TheWorld.Board.StatCount; ++i)
      if (At(StatNo(i).X, StatNo(i).Y) == BULLET) ++n;
    return n;
  }
  std::string ScreenText(int x, int y, int count) const {
    std::string out;
    // Here x and y are screen positions counted from 0, in rows of 80 cells, unlike the board
    // cells, which count from 1.
    for (int i = 0; i < count; ++i) out += static_cast<char>(ScreenCells().Cells[y * 80 + x + i].Char);
    return out;
  }

  std::unique_ptr<HeadlessPlatform> platform_;
};

TEST(HintFlagsTest, EachHintIsTakenOnceUntilTheFlagsAreReset) {
  ResetHintFlags();
  for (int i = 0; i < kHintCount; ++i) {
    const Hint hint = static_cast<Hint>(i);
    EXPECT_TRUE(TakeHint(hint)) << i;
    EXPECT_FALSE(TakeHint(hint)) << i;
  }
  // Both switches are turned on first so that the checks at the end prove the reset clears them.
  Play.NoClip = true;
  Elements.ObjectInspectArmed = true;
  ResetHintFlags();
  // A true flag means the hint is still to be given; taking it turns the flag off.
  for (int i = 0; i < kHintCount; ++i) EXPECT_TRUE(Elements.HintFlags[static_cast<std::size_t>(i)]) << i;
  EXPECT_FALSE(Play.NoClip);
  EXPECT_FALSE(Elements.ObjectInspectArmed);
}

TEST_F(PlayerTest, StepsOntoWalkableCellsAndIsStoppedByWalls) {
  Load({"#@ ",
         " . "});
  Turn(-1, 0);
  EXPECT_EQ(StatNo(0).X, 2) << "the wall holds";
  // A step into a wall moves nothing but still counts as a turn.
  EXPECT_TRUE(Elements.TurnTaken);
  Turn(1, 0);
  EXPECT_EQ(StatNo(0).X, 3);
  EXPECT_EQ(At(2, 1), EMPTY) << "the under-tile comes back";
  EXPECT_EQ(Elements.PlayerDirX, 1);
  // From (3, 1) the player returns to (2, 1), because the fake wall lies directly below that cell.
  Turn(-1, 0);
  Turn(0, 1);
  EXPECT_EQ(StatNo(0).Y, 2) << "a fake wall is walked through";
  EXPECT_EQ(At(2, 2), PLAYER);
}

// The turn works on the input value it is handed, whatever the last poll
// left in the control state, so a recorded value replays the same turn; a
// bullet it fires clears the value's step.
TEST_F(PlayerTest, TheTurnActsOnTheInputValueItIsHanded) {
  Load({" @  ",
        "    "});
  Controls.Input = TurnInput{};
  // The control state points left and the handed value points right, so ending at column 3 instead
  // of 1 shows which of them was used.
  Controls.Input.MoveDX = -1;
  TurnInput input;
  input.MoveDX = 1;
  PlayerTurn(input);
  EXPECT_EQ(StatNo(0).X, 3);
  EXPECT_EQ(Elements.PlayerDirX, 1);
  EXPECT_EQ(Controls.Input.MoveDX, -1) << "the control state is not the turn's input";

  // The shot goes down from (3, 1) into the empty cell (3, 2). The step is cleared in the caller's
  // own value, so the same step does not also move the player.
  TheWorld.Info.Ammo = 1;
  TurnInput shot;
  shot.MoveDY = 1;
  shot.ShiftFire = true;
  PlayerTurn(shot);
  EXPECT_EQ(BulletCount(), 1);
  EXPECT_EQ(shot.MoveDY, 0) << "the fired step is consumed";
  EXPECT_EQ(StatNo(0).Y, 1);
}

TEST_F(PlayerTest, FiringWithoutAmmoShowsTheHintOnce) {
  Load({"@   "});
  // Space fires in the last direction. Without one the key does nothing, so an aim is needed to
  // reach the ammo check.
  Elements.PlayerDirX = 1;
  Turn(0, 0, ' ');
  EXPECT_EQ(Message(), "You don't have any ammo!");
  EXPECT_EQ(BulletCount(), 0);
  ClearMessage();
  Turn(0, 0, ' ');
  EXPECT_EQ(Message(), "") << "the hint is shown only once";
  EXPECT_TRUE(Elements.TurnTaken) << "a failed shot still counts as a turn";
}

TEST_F(PlayerTest, ShootingFollowsTheBoardRules) {
  // dir_x is the aim left by earlier turns, while step_x is the step made in the turn itself.
  struct Case {
    const char* name;
    int max_shots, ammo, dir_x;
    bool shift;
    std::int16_t step_x;
    int turns, bullets, ammo_after;
    const char* message;
  };
  // With a limit of 1 the second shot is refused silently and costs no ammo, so 5 becomes 4. With
  // a limit of 2 both shots leave and 5 becomes 3. Only a limit of 0 gives a message.
  const Case cases[] = {
      {"space fires the last direction", 255, 5, 1, false, 0, 1, 1, 4, ""},
      {"shift and a step aim anew", 255, 5, 0, true, 1, 1, 1, 4, ""},
      {"no direction yet: nothing", 255, 5, 0, false, 0, 1, 0, 5, ""},
      {"no shooting on this board", 0, 5, 1, false, 0, 1, 0, 5, "Can't shoot in this place!"},
      {"one shot at a time", 1, 5, 1, false, 0, 2, 1, 4, ""},
      {"two at a time", 2, 5, 1, false, 0, 2, 2, 3, ""},
  };
  for (const Case& c : cases) {
    Load({"@      "});
    TheWorld.Board.Info.MaxShots = static_cast<std::uint8_t>(c.max_shots);
    TheWorld.Info.Ammo = static_cast<std::int16_t>(c.ammo);
    // The aim is written for each case, since the case without a direction needs both parts to be
    // 0.
    Elements.PlayerDirX = static_cast<std::int16_t>(c.dir_x);
    Elements.PlayerDirY = 0;
    ResetHintFlags();
    for (int turn = 0; turn < c.turns; ++turn) {
      // The bullet already flying is kept off the player's path: moved away.
      if (turn > 0 && BulletCount() > 0) MoveStat(1, 5, 5);
      // Shift cases send no key and the others send space, so each case tests one way of firing.
      Turn(c.step_x, 0, c.shift ? 0 : ' ', c.shift);
    }
    EXPECT_EQ(BulletCount(), c.bullets) << c.name;
    EXPECT_EQ(TheWorld.Info.Ammo, c.ammo_after) << c.name;
    EXPECT_EQ(Message(), c.message) << c.name;
    EXPECT_EQ(StatNo(0).X, 1) << c.name << ": firing does not move";
  }
}

TEST_F(PlayerTest, TorchKeyLightsDarkBoardsAndHintsOtherwise) {
  Load({"@ "});
  TheWorld.Info.Torches = 2;
  Turn(0, 0, 't');
  EXPECT_EQ(Message(), "Don't need torch - room is not dark!");
  ClearMessage();
  Turn(0, 0, 'T');
  EXPECT_EQ(Message(), "") << "the not-dark hint is shown once";
  EXPECT_TRUE(Elements.TurnTaken) << "but the key still takes a turn";
  EXPECT_EQ(TheWorld.Info.Torches, 2);

  // From here the same key lights a torch instead of giving the hint.
  TheWorld.Board.Info.IsDark = 1;
  Turn(0, 0, 'T');
  EXPECT_EQ(TheWorld.Info.Torches, 1);
  EXPECT_EQ(TheWorld.Info.TorchTicks, ElementDefs[TORCH].param2 - 1)
      << "lit, and this turn already burns one tick";
  // Remembered so the next turn can show that the torch burns down by one and is not lit afresh.
  const std::int16_t burning = TheWorld.Info.TorchTicks;
  Turn(0, 0, 'T');
  EXPECT_EQ(TheWorld.Info.Torches, 1) << "a burning torch makes the key do nothing more";
  EXPECT_EQ(TheWorld.Info.TorchTicks, burning - 1);

  TheWorld.Info.Torches = 0;
  // The burning time has to be 0 as well, because the key does nothing while a torch still burns.
  TheWorld.Info.TorchTicks = 0;
  Turn(0, 0, 'T');
  EXPECT_EQ(Message(), "You don't have any torches!");
}

TEST_F(PlayerTest, TorchRunsOutInTheTurnThatReachesZero) {
  Load({"@ "});
  TheWorld.Board.Info.IsDark = 1;
  // Two turns use up the two ticks. The third checks that the clock stays at 0.
  TheWorld.Info.TorchTicks = 2;
  Turn(0, 0);
  EXPECT_EQ(TheWorld.Info.TorchTicks, 1);
  Turn(0, 0);
  EXPECT_EQ(TheWorld.Info.TorchTicks, 0);
  Turn(0, 0);
  EXPECT_EQ(TheWorld.Info.TorchTicks, 0) << "no clock below zero";
}

TEST_F(PlayerTest, InputTerminalReceivesDirectionAndShiftLabels) {
  Load({"@ O"});
  const std::string script = "@term\r#end\r:up\r:right\r:shiftright\r:jump\r";
  GiveScript(1, script);
  // Gives the index of the colon that starts the label, the value ScriptPos takes when the label
  // is sent. In this script "up" is at 11, "right" at 15 and "shiftright" at 22. Searching for the
  // line end and colon together keeps "right" from matching inside "shiftright".
  auto label_pos = [&](std::string_view label) {
    return static_cast<std::int16_t>(script.find(std::string("\r:") + std::string(label)) + 1);
  };
  Turn(1, 0);
  EXPECT_EQ(StatNo(1).ScriptPos, -1) << "no terminal set: no label";

  // The object calls itself "term", so the match ignores case.
  IniNames.InputTerminal = "TERM";
  // The first turn left the player at (2, 1), so this step runs into the object at (3, 1). The
  // label is sent although the player cannot move on.
  Turn(1, 0);
  EXPECT_EQ(StatNo(1).ScriptPos, label_pos("right"));
  TheWorld.Board.Stats[1].ScriptPos = -1;
  Turn(0, 0, ' ');  // no ammo: the shot fails, the label still goes
  EXPECT_EQ(StatNo(1).ScriptPos, label_pos("shiftright"));

  // A custom binding: its key in either case sends its label, letters only.
  IniNames.InputBindings[1].KeyBind = "j";
  IniNames.InputBindings[1].Label = "Ju-mp!";
  IniNames.InputBindingCount = 1;
  for (const std::uint8_t key : {std::uint8_t{'j'}, std::uint8_t{'J'}}) {
    TheWorld.Board.Stats[1].ScriptPos = -1;
    // Without this option every turn counts as taken, and the check on TurnTaken below would prove
    // nothing.
    Session.StartupOptions.NeuromotorAssist = true;
    Turn(0, 0, key);
    EXPECT_EQ(StatNo(1).ScriptPos, label_pos("jump")) << key;
    EXPECT_TRUE(Elements.TurnTaken) << "a custom binding takes a turn";
  }

  // A binding whose key was never set matches no key, not even the filler byte.
  IniNames.InputBindings[2].Label = "jump";
  // Raising the count makes the second binding active while its key is still unset.
  IniNames.InputBindingCount = 2;
  TheWorld.Board.Stats[1].ScriptPos = -1;
  Turn(0, 0, static_cast<std::uint8_t>(kUnsetBinding));
  EXPECT_EQ(StatNo(1).ScriptPos, -1);
  EXPECT_FALSE(Elements.TurnTaken);
  Session.StartupOptions.NeuromotorAssist = false;

  // A locked object does not take the label.
  TheWorld.Board.Stats[1].P2 = 1;
  TheWorld.Board.Stats[1].ScriptPos = -1;
  // The script has an "up" label, so only the lock keeps the object from taking it.
  Turn(0, -1);
  EXPECT_EQ(StatNo(1).ScriptPos, -1);
}

TEST_F(PlayerTest, LockedPlayerKeepsOnlySomeKeys) {
  Load({"@  "});
  // P2 of the player's own stat is the lock, just as it is for objects.
  TheWorld.Board.Stats[0].P2 = 1;
  TheWorld.Info.Ammo = 3;
  TheWorld.Info.Torches = 1;
  TheWorld.Board.Info.IsDark = 1;
  Turn(1, 0);
  EXPECT_EQ(StatNo(0).X, 1) << "a locked player does not move";
  // The refused step does not set an aim either.
  EXPECT_EQ(Elements.PlayerDirX, 0);
  Turn(0, 0, 'T');
  EXPECT_EQ(TheWorld.Info.Torches, 1) << "the torch key does nothing";
  Turn(0, 0, 'P');
  EXPECT_FALSE(Play.GamePaused) << "nor the pause key";
  const bool sound_before = SoundQueue.SoundOn;
  Turn(0, 0, 'b');
  EXPECT_NE(SoundQueue.SoundOn, sound_before) << "the sound key still works";
  EXPECT_EQ(Controls.Input.KeyCode, ' ');
  // The key switched the sound on, so it is turned off again for the shots that follow.
  SoundQueue.SoundOn = false;
  // The aim is set by hand because a locked player's steps do not change it. With ammo and an aim
  // present, only the lock can stop the shift shot.
  Elements.PlayerDirX = 1;
  Turn(1, 0, 0, true);
  EXPECT_EQ(BulletCount(), 0) << "shift is cleared by the lock";
  Turn(0, 0, ' ');
  EXPECT_EQ(BulletCount(), 1) << "the space bar fires in the last direction";
}

TEST_F(PlayerTest, PauseKeyRaisesThePauseOnlyWhileAlive) {
  Load({"@ "});
  Turn(0, 0, 'p');
  EXPECT_TRUE(Play.GamePaused);
  // Cleared by hand so that a pause raised in the dead turn would be noticed.
  Play.GamePaused = false;
  TheWorld.Info.Health = 0;
  TheWorld.Info.GraceTicks = 5;
  Turn(0, 0, 'P');
  EXPECT_FALSE(Play.GamePaused);
}

TEST_F(PlayerTest, NeuromotorAssistStopsTheWorldUntilATurnIsTaken) {
  Load({"@ ", "  ", "O "});
  Session.StartupOptions.NeuromotorAssist = true;
  TheWorld.Info.TorchTicks = 5;
  TheWorld.Info.EnergizerTicks = 5;
  FlashMessage(200, "hello");
  // Read back after the call, so the later checks compare against the countdown actually stored
  // and not against the 200 passed in.
  const std::uint8_t flash = FlashTicks();
  // An idle turn moves this index past the last stat. With the object as stat 1 it becomes 2, and
  // the remaining stats get no tick.
  Play.CurrentStatTicked = 1;
  Turn(0, 0);
  EXPECT_FALSE(Elements.TurnTaken);
  EXPECT_EQ(Play.CurrentStatTicked, TheWorld.Board.StatCount + 1) << "no other stat acts";
  EXPECT_EQ(TheWorld.Board.Info.BoardTick, 1);
  EXPECT_EQ(TheWorld.Info.TorchTicks, 5);
  EXPECT_EQ(TheWorld.Info.EnergizerTicks, 5);
  EXPECT_EQ(FlashTicks(), flash);

  // With the option on, this key is a way to wait: the board tick goes up by one, and the torch,
  // energizer and message clocks each go down by one.
  Turn(0, 0, 'p');
  EXPECT_TRUE(Elements.TurnTaken) << "P passes one turn";
  EXPECT_FALSE(Play.GamePaused) << "and does not pause";
  EXPECT_EQ(TheWorld.Board.Info.BoardTick, 2);
  EXPECT_EQ(TheWorld.Info.TorchTicks, 4);
  EXPECT_EQ(TheWorld.Info.EnergizerTicks, 4);
  EXPECT_EQ(FlashTicks(), flash - 1);

  Session.StartupOptions.NeuromotorAssist = false;
  Turn(0, 0);
  EXPECT_TRUE(Elements.TurnTaken) << "without the option every turn counts";
}

TEST_F(PlayerTest, BoardTickWrapsAfter420AndStandsStillWhilePaused) {
  Load({"@ "});
  // The tick after 420 is 1, so a board tick of 0 does not appear here.
  TheWorld.Board.Info.BoardTick = 420;
  Turn(0, 0);
  EXPECT_EQ(TheWorld.Board.Info.BoardTick, 1);
  Play.GamePaused = true;
  Turn(0, 0);
  EXPECT_EQ(TheWorld.Board.Info.BoardTick, 1);
}

TEST_F(PlayerTest, GracePeriodLetsTurnsPassAndEndsTheGameOnce) {
  Load({"@  "});
  WorldSettings[kGracePeriod] = 3;
  TheWorld.Info.Health = 0;
  // With a grace of 3 the count stops at 4, one past the grace. The player asks to step right in
  // every turn but moves only in turns 0 and 2, from column 1 to 3: turn 1 reaches 2, the grace
  // less one, and turn 3 ends the grace.
  const int expected_grace[] = {1, 2, 3, 4, 4, 4};
  for (int turn = 0; turn < 6; ++turn) {
    // The lock stays on once set, so only the change from unlocked to locked marks the turn in
    // which the game ends.
    const bool locked_before = SoundQueue.SoundLocked;
    Turn(1, 0);
    EXPECT_EQ(TheWorld.Info.GraceTicks, expected_grace[turn]) << turn;
    // The game-over sound is queued on the turn that ends the grace, and the
    // queue is locked from then on, so it is queued exactly once.
    EXPECT_EQ(SoundQueue.SoundLocked && !locked_before, turn == 3) << turn;
  }
  // Input works in the grace turns, except in the one reaching the grace - 1.
  EXPECT_EQ(StatNo(0).X, 3);
  EXPECT_EQ(Message(), std::string(GameText(GameTextId::GameOverMsg)));
  EXPECT_EQ(Play.TickDuration, 0) << "the dead world runs at full speed";

  // Health above 0 clears the grace count, so a later death would start counting from the
  // beginning.
  TheWorld.Info.Health = 5;
  Turn(0, 0);
  EXPECT_EQ(TheWorld.Info.GraceTicks, 0);
}

TEST_F(PlayerTest, TimeLimitWarnsTenSecondsBeforeAndThenHurts) {
  Load({"@ "});
  TheWorld.Board.Info.TimeLimit = 15;
  TheWorld.Info.Health = 100;
  int warned_at = -1, hurt_at = -1;
  for (int second = 1; second <= 16; ++second) {
    // One board-time second passes on a turn whose board tick is a multiple of 10.
    for (int tick = 1; tick <= 10; ++tick) {
      // Cleared before every turn, since a warning still on the board would be seen again and move
      // warned_at to a later second.
      ClearMessage();
      // Gives 1 to 10 for the first second and 151 to 160 for the last, so exactly one turn in
      // each inner loop lands on a multiple of 10.
      TheWorld.Board.Info.BoardTick = static_cast<std::int16_t>(second * 10 + tick - 10);
      const std::int16_t health = TheWorld.Info.Health;
      // Worked out before the turn, so the result does not depend on what the hurting turn leaves
      // in the counter. The limit of 15 is exceeded when second 16 is counted; the warning comes
      // at 15 - 10 = 5.
      const int counted = TheWorld.Info.BoardTimeSec + 1;  // if this turn counts a second
      Turn(0, 0);
      if (Message() == "Running out of time!") warned_at = TheWorld.Info.BoardTimeSec;
      if (TheWorld.Info.Health < health && hurt_at < 0) hurt_at = counted;
    }
  }
  EXPECT_EQ(warned_at, 5);
  EXPECT_EQ(hurt_at, 16);
}

TEST_F(PlayerTest, CloneStepMovesTheRealPlayer) {
  Load({"@     ",
         "      ",
         "   p #"});
  const int clone = 1;
  ASSERT_EQ(At(StatNo(clone).X, StatNo(clone).Y), PLAYER);
  // Both values start just above the point where a clone stops lowering them: 1 for the torch and
  // 11 for the energizer. The third tick below shows that they hold there.
  TheWorld.Info.TorchTicks = 2;
  TheWorld.Info.EnergizerTicks = 12;
  // The input is filled in directly because Turn always ticks stat 0.
  Controls.Input.MoveDX = 1;
  Controls.Input.MoveDY = 0;
  Controls.Input.KeyCode = 0;
  Controls.Input.ShiftFire = false;
  // The clone at (4, 3) steps right, so the real player jumps from (1, 1) to the target cell (5,
  // 3) and leaves an empty cell behind.
  TickPlayer(clone);
  EXPECT_EQ(StatNo(0).X, 5);
  EXPECT_EQ(StatNo(0).Y, 3) << "the real player lands beside the clone";
  EXPECT_EQ(StatNo(clone).X, 4) << "the clone stays";
  EXPECT_EQ(At(1, 1), EMPTY);
  TickPlayer(clone);
  EXPECT_EQ(TheWorld.Info.TorchTicks, 1) << "clones never let the torch run out";
  EXPECT_EQ(TheWorld.Info.EnergizerTicks, 11);
  TickPlayer(clone);
  EXPECT_EQ(TheWorld.Info.TorchTicks, 1);
  EXPECT_EQ(TheWorld.Info.EnergizerTicks, 11);
}

// A clone shoots with the player's ammo but sends no labels and gives no
// hints; with no ammo it simply does nothing.
TEST_F(PlayerTest, CloneShootsSilentlyFromItsOwnCell) {
  struct Case {
    const char* name;
    int ammo, max_shots, bullets, ammo_after;
  };
  const Case cases[] = {
      {"ammo: one shot from the clone", 3, 255, 1, 2},
      {"no ammo: no shot, no hint", 0, 255, 0, 0},
      {"no shooting here: no hint", 3, 0, 0, 3},
  };
  for (const Case& c : cases) {
    Load({"@     ",
           "      ",
           "  p   "});
    TheWorld.Info.Ammo = static_cast<std::int16_t>(c.ammo);
    TheWorld.Board.Info.MaxShots = static_cast<std::uint8_t>(c.max_shots);
    // The hints are armed again so that an empty message means a clone gives none, not that the
    // hint was already used.
    ResetHintFlags();
    ClearMessage();
    // Set to false first, because otherwise a true value left by an earlier turn could be mistaken
    // for the clone's.
    Elements.TurnTaken = false;
    Controls.Input.MoveDX = 1;
    Controls.Input.MoveDY = 0;
    Controls.Input.KeyCode = 0;
    Controls.Input.ShiftFire = true;
    TickPlayer(1);
    EXPECT_EQ(BulletCount(), c.bullets) << c.name;
    EXPECT_EQ(At(4, 3) == BULLET, c.bullets > 0) << c.name << ": beside the clone";
    EXPECT_EQ(TheWorld.Info.Ammo, c.ammo_after) << c.name;
    EXPECT_EQ(Message(), "") << c.name;
    EXPECT_FALSE(Elements.TurnTaken) << c.name << ": a clone takes no turn of its own";
    EXPECT_EQ(StatNo(0).X, 1) << c.name;
  }
}

// An element number past the table (a .CFG can make a forest or an invisible
// wall turn into one) reads the inert row: stat 0 and a clone touch nothing
// and stay where they are.
TEST_F(PlayerTest, ElementPastTheTableBlocksThePlayerAndTheClone) {
  for (const bool clone : {false, true}) {
    Load({"@     ",
           "      ",
           "  p   "});
    // The cell to the right of the one that acts: (2, 1) for the player at (1, 1), (4, 3) for the
    // clone at (3, 3). In both runs it is stat 0 that would move, so its position is what gets
    // checked.
    const int x = clone ? 4 : 2;
    const int y = clone ? 3 : 1;
    TheWorld.Board.Tiles[x][y].Element = 200;
    Controls.Input.MoveDX = 1;
    Controls.Input.MoveDY = 0;
    Controls.Input.KeyCode = 0;
    Controls.Input.ShiftFire = false;
    TickPlayer(clone ? 1 : 0);
    EXPECT_EQ(StatNo(0).X, 1) << clone;
    EXPECT_EQ(StatNo(0).Y, 1) << clone;
    EXPECT_EQ(At(x, y), 200) << clone;
  }
}

TEST_F(PlayerTest, EnergizedPlayerFlashes) {
  Load({"@p"});
  TheWorld.Info.EnergizerTicks = 50;
  WorldSettings[kAltChar] = 0x0101;
  // The glyph alternates every tick and the colour repeats every seven, so fourteen ticks cover
  // each pairing once. The colour number runs from 1 to 7 and is never 0: tick 6 gives 7, tick 7
  // gives 1.
  for (int tick = 1; tick <= 14; ++tick) {
    Play.CurrentTick = static_cast<std::int16_t>(tick);
    std::uint8_t glyph = 0;
    DrawPlayer(1, 1, glyph);
    EXPECT_EQ(glyph, tick % 2 ? 0x01 : 0x02) << tick;
    EXPECT_EQ(TheWorld.Board.Tiles[1][1].Colour, MakeColour(0x0F, tick % 7 + 1)) << tick;
  }
  TheWorld.Board.Tiles[2][1].Colour = 0x4E;
  // CurrentTick is still 14, an even tick, so the clone shows 0x02 as well.
  std::uint8_t glyph = 0;
  DrawPlayer(2, 1, glyph);
  EXPECT_EQ(glyph, 0x02);
  EXPECT_EQ(TheWorld.Board.Tiles[2][1].Colour, 0x4E) << "a clone keeps its cell's colour";
  // Once the energizer is out, the next draw restores the normal colour, so drawing changes the
  // board tile and not just the screen.
  TheWorld.Info.EnergizerTicks = 0;
  DrawPlayer(1, 1, glyph);
  EXPECT_EQ(TheWorld.Board.Tiles[1][1].Colour, 0x1F);
}

TEST_F(PlayerTest, SoundCaptionLineEchoesTheNotation) {
  Load({"@ "});
  Session.StartupOptions.VisualSound = true;
  // Called for its side effect: it records the notation as caption text, and the returned pattern
  // is not used.
  NotationToPattern("cdefg");
  Turn(0, 0);
  EXPECT_EQ(ScreenText(27, 0, 6), "cdefg ");
  // The colour follows the countdown as it stood before this turn: 16 % 7 + 9 is 11. The turn then
  // leaves 15 on the timer.
  EXPECT_EQ(ScreenCells().Cells[27].Attr, 16 % 7 + 9);
  EXPECT_EQ(SoundQueue.SoundEchoTimer, 15);
  // Shortens the wait to the last count. The two turns that follow let it run out and wipe the
  // line.
  SoundQueue.SoundEchoTimer = 1;
  Turn(0, 0);
  Turn(0, 0);
  EXPECT_EQ(SoundQueue.SoundEchoText, "") << "wiped once the count is out";
  EXPECT_NE(ScreenText(27, 0, 5), "cdefg");
}

TEST_F(PlayerTest, PointerCellIsCopiedForScripts) {
  Load({"@ "});
  Controls.Input.PointerColumn = 17;
  Controls.Input.PointerRow = 9;
  // Even an idle turn copies the pointer position.
  Turn(0, 0);
  EXPECT_EQ(ScriptRun.ScriptMouseX, 17);
  EXPECT_EQ(ScriptRun.ScriptMouseY, 9);
}

TEST_F(PlayerTest, MonitorEndsTheTitlePassOnMenuKeys) {
  Load({"@ "});
  // Starts at 1 because 0 stands for no key.
  for (int key = 1; key < 256; ++key) {
    Play.PlayExitRequested = false;
    Controls.Input.KeyCode = static_cast<std::uint8_t>(key);
    TheWorld.Board.Info.BoardTick = 420;
    TickMonitor(0);
    // The literal is split after the escape code because a hex escape takes in every hex digit
    // that follows, and the A and E would become part of the number.
    const bool menu = std::string_view("\x1b" "AEHNPQRSWaehnpqrsw|").find(static_cast<char>(key)) !=
                      std::string_view::npos;
    EXPECT_EQ(Play.PlayExitRequested, menu) << key;
    EXPECT_EQ(TheWorld.Board.Info.BoardTick, 1);
  }
}

// These tests start the platform a second time, with a key script that answers the question.
class EndGameTest : public PlayerTest {};

TEST_F(EndGameTest, AsksWhileAliveAndEndsAtOnceWhenTheGraceIsOver) {
  // "asked" tells whether the question appeared on the screen, "ends" whether the game was told to
  // stop.
  struct Case {
    const char* keys;
    std::int16_t health;
    bool asked, ends;
  };
  const Case cases[] = {
      {"WAIT:10 y", 100, true, true},
      {"WAIT:10 N", 100, true, false},
      {"WAIT:10 ESC", 100, true, false},
      {"", 0, false, true},
  };
  for (const Case& c : cases) {
    StartPlatform(c.keys);
    Load({"@ "});
    TheWorld.Info.Health = c.health;
    TheWorld.Info.GraceTicks = 1;  // the grace of 0 turns is over
    // Preset to a key so that the 0 checked at the end shows the code was cleared, also when no
    // question was asked.
    Controls.Input.KeyCode = 'Q';
    PromptEndGame();
    const ScreenFrame& seen = platform_->LastFrame();
    std::string row5;
    // Columns 63 to 77 are the 15 characters of the question, its trailing space included.
    for (int x = 63; x < 78; ++x) row5 += static_cast<char>(seen.Cells[5 * 80 + x].Char);
    EXPECT_EQ(row5 == "End this game? ", c.asked) << c.keys << ": " << row5;
    EXPECT_EQ(Play.PlayExitRequested, c.ends) << c.keys;
    EXPECT_EQ(Controls.Input.KeyCode, 0) << c.keys;
  }
}

TEST_F(EndGameTest, EscAndQRunTheQuestion) {
  for (const std::uint8_t key : {std::uint8_t{27}, std::uint8_t{'q'}}) {
    // The key passed to Turn opens the question and the scripted Y answers it. Restarting also
    // clears the exit request, so the second key cannot pass on the first one's result.
    StartPlatform("WAIT:10 Y");
    Load({"@ "});
    Turn(0, 0, key);
    EXPECT_TRUE(Play.PlayExitRequested) << key;
  }
}


// The whole program, headless: the start-up file skips the questions, P
// starts the game in the empty world, the first step unpauses it (a step
// taken paused sets no aim), so a second step gives the shot its direction.
TEST(PlayerRunTest, KeysOfTheRunningGameReachThePlayer) {
  // The messages include the blank on either side. They are centred, so the longer one starts
  // further left, at column 16 instead of 18.
  struct Case {
    const char* keys;
    int row, column;
    const char* shown;
  };
  const Case cases[] = {
      {"P RIGHT WAIT:30 RIGHT WAIT:30 SPACE WAIT:20", 24, 18, " You don't have any ammo! "},
      {"P RIGHT WAIT:30 T WAIT:20", 24, 16, " You don't have any torches! "},
  };
  for (const Case& c : cases) {
    const test::HeadlessRun run = test::RunHeadless(
        {"--keys", c.keys, "--linger", "20"}, {{"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"}});
    ASSERT_TRUE(run.Screen) << run.Stderr;
    // If the text differs, the start of the dump is printed too: 25 rows of 80 cells, each with a
    // line end.
    EXPECT_EQ(run.Row(c.row, c.column, static_cast<int>(std::strlen(c.shown))), c.shown)
        << c.keys << "\n" << run.DumpText.substr(0, 81 * 25);
  }
}

// In the wait-for-input mode the message clock stands still between turns:
// a hint stays on the message line long after it would have faded.
TEST(PlayerRunTest, WaitForInputModeHoldsTheMessageLine) {
  struct Case {
    const char* cfg;
    bool still_shown;
  };
  // The first case is the control: it proves that the long wait is enough for the hint to fade
  // when the option is off.
  const Case cases[] = {
      {"\nACCESSIBLE\nSKIPTOTITLE\n", false},
      {"\nACCESSIBLE\nSKIPTOTITLE\nNEUROMOTORASSIST\n", true},
  };
  for (const Case& c : cases) {
    const test::HeadlessRun run = test::RunHeadless(
        {"--keys", "P RIGHT WAIT:30 T WAIT:500", "--linger", "20"}, {{"kelpoyrk.cfg", c.cfg}});
    ASSERT_TRUE(run.Screen) << run.Stderr;
    EXPECT_EQ(run.Row(24, 16, 29) == " You don't have any torches! ", c.still_shown) << c.cfg;
  }
}

// Sounding samples of a recorded mono 16-bit WAV file (its "data" chunk).
int SoundingSamples(const std::string& wav) {
  // The chunks start after the 12 bytes of the RIFF header.
  std::size_t pos = 12;
  while (pos + 8 <= wav.size()) {
    // The byte goes through an unsigned type first, since a negative char would otherwise fill the
    // upper bits and spoil the size put together below.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(wav[i])); };
    const std::uint32_t size = byte(pos + 4) | byte(pos + 5) << 8 | byte(pos + 6) << 16 | byte(pos + 7) << 24;
    if (wav.compare(pos, 4, "data") == 0) {
      int sounding = 0;
      // Samples are two bytes wide. The loop also stops at the end of the file, in case the chunk
      // claims more data than is there.
      for (std::size_t i = pos + 8; i + 1 < wav.size() && i < pos + 8 + size; i += 2)
        if (wav[i] != 0 || wav[i + 1] != 0) ++sounding;
      return sounding;
    }
    // Moves past the 8-byte chunk header and its data: a 16-byte chunk at 12 puts the next one at
    // 36.
    pos += 8 + size;
  }
  // Distinguishes a file with no data chunk from a silent one, which gives 0.
  return -1;
}

// A step of the running game clicks the speaker; the first step, taken by
// the paused game, does not.
TEST(PlayerRunTest, StepsClickTheSpeaker) {
  int sounding[2] = {0, 0};
  // Both runs wait equally long and differ only in the second step, so any sound common to both
  // cancels out in the comparison.
  const char* keys[2] = {"P RIGHT WAIT:30 WAIT:30", "P RIGHT WAIT:30 RIGHT WAIT:30"};
  for (int i = 0; i < 2; ++i) {
    const test::HeadlessRun run =
        test::RunHeadless({"--keys", keys[i], "--linger", "20", "--record-audio", "steps.wav"},
                               {{"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"}});
    ASSERT_EQ(run.Files.count("steps.wav"), 1u) << run.Stderr;
    sounding[i] = SoundingSamples(run.Files.at("steps.wav"));
  }
  // Rules out -1, which would make the comparison below pass without a readable recording.
  EXPECT_GE(sounding[0], 0);
  EXPECT_GT(sounding[1], sounding[0]);
}

// The save key asks for a name and saves the game under it.
TEST(PlayerRunTest, SaveKeySavesTheGameUnderTheNameTyped) {
  // The game is unpaused by the first step before the save key is sent. The typed name carries no
  // extension; the saved file has .SAV added.
  const test::HeadlessRun run =
      test::RunHeadless({"--keys", "P RIGHT WAIT:30 s WAIT:20 \"GAME1\" ENTER WAIT:30", "--linger", "20"},
                        {{"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"}});
  ASSERT_TRUE(run.Screen) << run.Stderr;
  ASSERT_EQ(run.Files.count("GAME1.SAV"), 1u);
  // Checks only that a file of some size was written, not what it holds.
  EXPECT_GT(run.Files.at("GAME1.SAV").size(), 512u);
}

}  // namespace
}  // namespace yrk
