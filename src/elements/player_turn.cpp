// Steps 1 to 5 of stat 0's turn: lock, death and grace, fire, move, keys.
#include <string>

#include "board/draw.h"
#include "board/hints.h"
#include "board/primitives.h"
#include "board/sidebar.h"
#include "board/world_save.h"
#include "elements/player.h"
#include "elements/player_internal.h"
#include "input/input.h"
#include "platform/platform.h"
#include "script/debug_prompt.h"
#include "sound/sound.h"
#include "sound/speaker_events.h"
#include "textwin/text_window.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/world_file.h"
#include "world/world_params.h"

namespace yrk {

using namespace player_detail;

namespace {

constexpr int kHintDuration = 200;
constexpr int kGameOverDuration = 250;
constexpr std::uint16_t kStepClickHz = 110;
constexpr std::uint64_t kStepClickUs = 2000;

Stat& Player() { return TheWorld.Board.Stats[0]; }
// P2 of stat 0 holds the lock, and only the value 1 counts as locked.
bool PlayerLocked() { return Player().P2 == 1; }
bool StepGiven(const TurnInput& input) { return input.MoveDX != 0 || input.MoveDY != 0; }

// Counts dead turns in GraceTicks and uses the count as the state. With a grace period of 10,
// turns one to ten raise it to 10, the next turn raises it to 11 and announces the game over, and
// later turns only hold the player still. Health above 0 resets the count to 0.
void DeathAndGrace(TurnInput& input) {
  WorldInfo& info = TheWorld.Info;
  const int grace = WorldSettings[kGracePeriod];
  if (info.Health > 0) {
    info.GraceTicks = 0;
    return;
  }
  if (info.GraceTicks < grace) {
    ++info.GraceTicks;
    // On the turn that reaches grace - 1 the pending step and shift-fire are dropped; the other
    // grace turns leave the input alone.
    if (info.GraceTicks == grace - 1) ClearStepAndShift(input);
    return;
  }
  // Moving the count one past the grace makes this block run once per death; otherwise the sound
  // would be queued again every turn.
  if (info.GraceTicks == grace) {
    ++info.GraceTicks;
    QueueSound(5, GameTextId::GameOverSnd);
    SoundQueue.SoundLocked = true;
  }
  ClearStepAndShift(input);
  // The message is renewed only once the previous flash has run out, so it stays up without
  // restarting each turn.
  if (FlashTicks() == 0) FlashMessage(kGameOverDuration, GameText(GameTextId::GameOverMsg));
  Play.TickDuration = 0;
}

// The tests are independent, so a diagonal aim sends two labels, the vertical one first.
void SendShiftLabels() {
  if (Elements.PlayerDirY == -1) SendTerminalLabel(":SHIFTUP");
  if (Elements.PlayerDirY == 1) SendTerminalLabel(":SHIFTDOWN");
  if (Elements.PlayerDirX == -1) SendTerminalLabel(":SHIFTLEFT");
  if (Elements.PlayerDirX == 1) SendTerminalLabel(":SHIFTRIGHT");
}

// The step click gives way to a playing pattern, since both would use the same speaker.
bool ClickAllowed() {
  if (!SoundQueue.SoundOn) return false;
  return !SoundPatternPlaying();
}

// The cell the input acts from: stat 0's, read anew each time (a touch may
// have moved him), or the cell of the clone whose turn it is.
int OriginX(const PlayerActor& actor) { return actor.clone ? actor.x : Player().X; }
int OriginY(const PlayerActor& actor) { return actor.clone ? actor.y : Player().Y; }

void SendStepLabels(const TurnInput& input) {
  if (input.MoveDY == -1) SendTerminalLabel(":UP");
  if (input.MoveDY == 1) SendTerminalLabel(":DOWN");
  if (input.MoveDX == -1) SendTerminalLabel(":LEFT");
  if (input.MoveDX == 1) SendTerminalLabel(":RIGHT");
}

// Notes 64, 48 and 32, one tick each: a clone's shot.
constexpr char kCloneShotPattern[] = {64, 1, 48, 1, 32, 1};

}  // namespace

namespace player_detail {

// The shot follows the remembered direction in Elements, which the last step or shift-aim left
// there. For stat 0 the turn counts as taken even when nothing is fired.
void Fire(const PlayerActor& actor, TurnInput& input) {
  if (!actor.clone) Elements.TurnTaken = true;
  // Shift with a step turns the aim first; a space shot, or shift alone, keeps the earlier
  // direction.
  if (input.ShiftFire && StepGiven(input)) {
    Elements.PlayerDirX = input.MoveDX;
    Elements.PlayerDirY = input.MoveDY;
  }
  // Without a direction there is nothing to aim at, so neither a label nor a hint is given.
  if (Elements.PlayerDirX == 0 && Elements.PlayerDirY == 0) return;
  // Sent before the shot and ammo checks, so the terminal hears of the attempt even on a board
  // that forbids shooting.
  if (!actor.clone) SendShiftLabels();
  WorldInfo& info = TheWorld.Info;
  const std::uint8_t max_shots = TheWorld.Board.Info.MaxShots;
  if (actor.clone) {
    if (max_shots == 0 || info.Ammo <= 0) return;
  } else if (max_shots == 0) {
    FlashHint(Hint::kNoShooting, kHintDuration, GameText(GameTextId::CantShootMsg));
    return;
  } else if (info.Ammo == 0) {
    FlashHint(Hint::kOutOfAmmo, kHintDuration, GameText(GameTextId::OutOfAmmoMsg));
    return;
  }
  // The limit is tested first, so no projectile is tried once it is reached: with MaxShots 3, two
  // bullets in flight allow a shot and three do not. Ammo is paid only when ShootProjectile
  // reports success.
  if (max_shots > CountPlayerBullets() &&
      ShootProjectile(BULLET, OriginX(actor), OriginY(actor), Elements.PlayerDirX, Elements.PlayerDirY, 0)) {
    --info.Ammo;
    SidebarRefresh();
    if (actor.clone) {
      SoundPlayPattern(2, std::string_view(kCloneShotPattern, sizeof kCloneShotPattern));
    } else {
      QueueSound(2, GameTextId::PlayerShootSnd);
    }
    // Only the step is used up; ShiftFire and the key stay in the shared input, where a clone's
    // later tick can still see them.
    ClearStepInput(input);
  }
}

void Move(const PlayerActor& actor, TurnInput& input) {
  if (!actor.clone) {
    Elements.TurnTaken = true;
    // The step labels go out before the touch, whether or not the step then succeeds.
    SendStepLabels(input);
  }
  // The direction is remembered even if the way is blocked, so bumping into a wall is enough to
  // aim the next shot.
  Elements.PlayerDirX = input.MoveDX;
  Elements.PlayerDirY = input.MoveDY;
  {
    // A cell of the ring is touched too (the player beside it looks onto it).
    const int x = OriginX(actor) + input.MoveDX;
    const int y = OriginY(actor) + input.MoveDY;
    if (!OnGrid(x, y)) return;
    // The step is passed by reference, so the touch may stop or redirect it; TouchTransporter, for
    // one, sets it to 0 and the move ends below. The source is stat 0 even when a clone does the
    // touching.
    DefOf(TheWorld.Board.Tiles[x][y].Element).touchProc(x, y, 0, input.MoveDX, input.MoveDY);
  }
  if (!StepGiven(input)) return;
  // The target is worked out again because the touch may have moved stat 0 or changed the step.
  const int x = OriginX(actor) + input.MoveDX;
  const int y = OriginY(actor) + input.MoveDY;
  if (!OnGrid(x, y)) return;
  // Read after the touch, which may have replaced the element: an opened door counts by what took
  // its place.
  const bool walkable = DefOf(TheWorld.Board.Tiles[x][y].Element).walkable;
  if (!actor.clone) {
    // The tone stopped a few microseconds after it started, one edge of the
    // speaker: stamped events would render nothing that short, so the stop
    // is stamped kStepClickUs after the start.
    const bool click = ClickAllowed();
    const std::uint64_t click_us = CurrentPlatform().NowUs();
    if (click) sound_detail::SpeakerAt(kStepClickHz, click_us);
    if (click) sound_detail::SpeakerAt(0, click_us + kStepClickUs);
  }
  // Stat 0 is the one that moves even on a clone's turn, which puts the real player beside the
  // clone.
  if (walkable) MoveStat(0, x, y);
}

}  // namespace player_detail

namespace {

void TorchKey() {
  // Pressing the key spends the turn even if no torch gets lit.
  Elements.TurnTaken = true;
  WorldInfo& info = TheWorld.Info;
  if (info.TorchTicks != 0) return;  // a torch already burns
  if (info.Torches > 0 && TheWorld.Board.Info.IsDark != 0) {
    --info.Torches;
    // The count is set before the redraw, and TorchClock already takes one off at the end of this
    // same turn: a param2 of 200 leaves 199.
    info.TorchTicks = ElementDefs[TORCH].param2;
    DrawAllTiles();
    SidebarRefresh();
  } else if (info.Torches > 0) {
    FlashHint(Hint::kRoomNotDark, kHintDuration, GameText(GameTextId::NotDarkMsg));
  } else {
    FlashHint(Hint::kOutOfTorches, kHintDuration, GameText(GameTextId::OutOfTorchesMsg));
  }
}

void OpenSavePrompt() {
  SaveWorldPrompt(std::string(GameText(GameTextId::KeysSaveLabel)) + ":", Session.SaveFileName, ".SAV");
}

void ShowWorldHelp() {
  const std::string name = TheWorld.Info.Name.Str();
  TextWindowShowFile(name + ".HLP", "Help for " + name);
}

// Expects an upper-cased key. Torch, help, pause and the custom bindings are the ones a lock
// suppresses.
bool KeyWorksWhenLocked(std::uint8_t k) {
  return k == kKeyEscape || k == 'Q' || GameTextBindMatches(GameTextId::KeysSoundBind, k) ||
         GameTextBindMatches(GameTextId::KeysSaveBind, k) ||
         GameTextBindMatches(GameTextId::KeysCheatBind, k);
}

void CustomBindings(std::uint8_t k) {
  if (!TerminalSet()) return;
  const int count =
      IniNames.InputBindingCount < kMaxInputBindings ? IniNames.InputBindingCount : kMaxInputBindings;
  // Bindings are numbered from 1. The loop does not stop at a match, so several bindings on one
  // key each send their label.
  for (int j = 1; j <= count; ++j) {
    const InputBinding& binding = IniNames.InputBindings[static_cast<std::size_t>(j)];
    // An unset binding holds a filler byte that no typed key may match.
    if (binding.KeyBind.Empty() || binding.KeyBind.Chars[0] == kUnsetBinding) continue;
    // The bound character is upper-cased like k, so a binding given in lower case still matches.
    if (UpperKey(static_cast<std::uint8_t>(binding.KeyBind.Chars[0])) != k) continue;
    Elements.TurnTaken = true;
    SendTerminalLabel(":" + KeyNameLetters(binding.Label.View()));
  }
}

// The first matching branch wins, so a custom binding on a key already claimed above it is not
// reached. The pause key falls through to the custom bindings in assist mode or when the player is
// dead.
void Keys(TurnInput& input) {
  std::uint8_t k = UpperKey(input.KeyCode);
  if (PlayerLocked() && !KeyWorksWhenLocked(k)) k = 0;
  if (k == 0) return;
  const bool assist = Session.StartupOptions.NeuromotorAssist;
  if (GameTextBindMatches(GameTextId::KeysTorchBind, k)) {
    TorchKey();
  } else if (k == kKeyEscape || k == 'Q') {
    PromptEndGame();
  } else if (GameTextBindMatches(GameTextId::KeysSaveBind, k)) {
    OpenSavePrompt();
  } else if (GameTextBindMatches(GameTextId::KeysSoundBind, k)) {
    SoundQueue.SoundOn = !SoundQueue.SoundOn;
    SoundSilence();
    SidebarRefresh();
    input.KeyCode = ' ';
  } else if (GameTextBindMatches(GameTextId::KeysHelpBind, k)) {
    ShowWorldHelp();
  } else if (GameTextBindMatches(GameTextId::KeysCheatBind, k)) {
    // The player's look goes back to the element table's before the prompt opens.
    TheWorld.Info.PlayerGlyph = ElementDefs[PLAYER].glyph;
    TheWorld.Info.PlayerColour = ElementDefs[PLAYER].colour;
    DebugPrompt();
    input.KeyCode = 0;
  } else if (assist && k == 'P') {
    // In assist mode the turn starts as not taken, so P lets one turn pass without acting.
    Elements.TurnTaken = true;
  } else if (!assist && GameTextBindMatches(GameTextId::KeysPauseBind, k) &&
             TheWorld.Info.Health > 0) {
    Play.GamePaused = true;
  } else {
    CustomBindings(k);
  }
}

}  // namespace

void PlayerTurn(TurnInput& input) {
  // Normally every turn counts as taken. In assist mode only an action sets the flag; until then
  // the turn clocks stand still and FinishTurn moves CurrentStatTicked past the last stat.
  Elements.TurnTaken = !Session.StartupOptions.NeuromotorAssist;
  if (PlayerLocked()) ClearStepAndShift(input);
  // Runs before the step is used, so a dead player's input can be dropped in time, and before
  // Keys, so PromptEndGame sees this turn's grace count.
  DeathAndGrace(input);
  if (input.ShiftFire || input.KeyCode == ' ') {
    Fire(PlayerActor{}, input);
  } else if (StepGiven(input)) {
    Move(PlayerActor{}, input);
  }
  Keys(input);
  // The clocks come last because they depend on TurnTaken, which firing, moving and keys may all
  // set.
  RunTurnClocks();
}

}  // namespace yrk
