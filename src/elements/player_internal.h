#pragma once
// Helpers shared by the files of the player's turn.
#include <cstdint>
#include <string_view>

#include "elements/game_texts.h"
#include "input/input.h"

namespace yrk::player_detail {

constexpr int kBoardTickWrap = 420;  // the board tick runs 1..420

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

// Steps 6 to 12 of stat 0's turn.
void RunTurnClocks();

// Calls into work that lives elsewhere (player_calls.cpp).
void OpenSavePrompt();
void ShowWorldHelp();
void OpenDebugPrompt();

}  // namespace yrk::player_detail
