#pragma once
// Helpers shared by the files of the player's turn.
#include <cstdint>
#include <string_view>

#include "input/input.h"
#include "world/game_texts.h"

namespace yrk::player_detail {

// Translates the game text's notation and queues it at priority.
void QueueSound(int priority, GameTextId id);
// Sends InputTerminal + label from stat 0, respecting locks; nothing while
// the terminal is unset.
void SendTerminalLabel(std::string_view label);
bool TerminalSet();
void ClearStepInput(TurnInput& input);
void ClearStepAndShift(TurnInput& input);
// The key code upper-cased (letters only; extended codes stay).
std::uint8_t UpperKey(std::uint8_t code);
// Number of player bullets on the board (BULLET cells of stats with P1 0).
int CountPlayerBullets();
void AdvanceBoardTick();

// Whose turn acts on the player's input: stat 0 (the default) or a clone
// standing at (x, y). A clone sends no labels, gives no hints, shoots only
// with ammo above 0 (with a sound of its own) and never clicks; its step
// moves stat 0 onto the cell beside the clone.
struct PlayerActor {
  bool clone = false;
  int x = 0;
  int y = 0;
};
// Step 3 of stat 0's turn, step 1 of a clone's: aim and shoot a bullet.
void Fire(const PlayerActor& actor, TurnInput& input);
// Step 4 of stat 0's turn, step 2 of a clone's: touch the cell ahead, then
// move stat 0 onto it when it is walkable.
void Move(const PlayerActor& actor, TurnInput& input);

// Steps 6 to 12 of stat 0's turn.
void RunTurnClocks();

}  // namespace yrk::player_detail
