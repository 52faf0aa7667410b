#pragma once
// Input: keyboard, joystick and mouse folded into one control state by
// PollControls, with the start-up controller detection, the joystick
// calibration, the controller question, key repeat and key-name letters.
#include <cstdint>
#include <string>
#include <string_view>

namespace yrk {

constexpr std::size_t kTypeAheadCapacity = 255;

// What one poll of the controls gives: a plain value of fixed-size fields,
// so a run's input can be recorded and replayed value by value. The play
// loop takes one at the start of every tick (StartTick in
// game/play_loop.cpp) and the player's tick works on it; prompts, windows
// and the paused player take their own polls.
struct TurnInput {
  std::int16_t MoveDX = 0, MoveDY = 0;  // this poll's step, one axis at most
  bool ShiftFire = false;   // shift with a direction key, or fire newly pressed
  std::uint8_t KeyCode = 0; // this poll's key (char, or scan code + 128), 0 none
  std::int8_t PointerColumn = 1, PointerRow = 1;  // the pointer cell, 1..60, 1..25
  bool operator==(const TurnInput&) const = default;
};

struct ControlState {
  TurnInput Input;          // the last poll's value; the player's turn may change its step
  bool FireLatch = false;   // set by a consumer that accepted a fire press
  bool UseJoystick = false;
  bool UseMouse = false;
  bool JoystickStepped = false;
  std::int16_t MouseAccX = 0, MouseAccY = 0;       // mickeys not yet stepped
  std::int16_t MouseThresholdX = 60, MouseThresholdY = 60;
  std::int16_t MouseHeldDX = 0, MouseHeldDY = 0;   // repeated while right/middle held
  // Joystick calibration: raw centre, corner extents relative to the centre.
  std::int16_t StickCentreX = 0, StickCentreY = 0;
  std::int16_t StickLeftX = 0, StickRightX = 0, StickUpY = 0, StickDownY = 0;
  // Keys read and not yet handed out, oldest first, with their shift bits.
  std::string TypeAhead;
  std::string TypeAheadShift;
};
extern ControlState Controls;

struct ShiftKeysState {
  bool anyShift = false;
};
extern ShiftKeysState ShiftKeys;

void ControlsStartup();
void DetectControllers();
// Takes the next input value into Controls.Input and returns it.
TurnInput PollControls();
// Moves every key waiting with the platform into the type-ahead, oldest
// first, a prefix code joined with the key after it; keys past its capacity
// are lost. PollControls starts with it; a loop that waits without polling
// calls it so that a key left with the platform does not end every wait.
void DrainKeyboard();
// What every polling loop does after a pass that found nothing: sleeps
// through the platform for under one timer tick, or until input arrives.
void WaitBetweenPolls();
// Polls until a key code arrives; joystick and mouse steps do not end it.
// When the platform asks the program to end, KeyCode becomes Esc.
void WaitForKeyCode();

bool StickButtonDown();
// One joystick reading; x = y = -1 when there is none.
void ReadStick(std::int16_t& x, std::int16_t& y);
bool StickPresent();
void CalibrateStick();
bool PointerPresent();
// The game-controller question; false when the user pressed Esc.
bool AskController(bool skip_question);
void ReadShiftKeys();
// Level -2..1 sets the key-repeat delay (250..1000 ms) and rate; others ignored.
void SetTypematic(std::int8_t level);

// The extended keys the input module itself reads.
constexpr std::uint8_t kCodeUp = 0xC8, kCodeDown = 0xD0, kCodeLeft = 0xCB, kCodeRight = 0xCD;
constexpr std::uint8_t kCodePageUp = 0xC9, kCodePageDown = 0xD1;

}  // namespace yrk
