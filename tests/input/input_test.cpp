/*
 * Tests the polling of keyboard, mouse and joystick, the stick calibration, the controller
 * question and the key repeat setting against a fake platform. A test queues keys, stick readings
 * or pointer motion on the fake, calls the engine, then checks the global Controls record, the
 * text cells of the screen or the fake's counters. Time is the fake's own clock in microseconds,
 * so input meant for later is queued with an arrival time. Controls and the screen are global
 * state, which is why the fixture resets them before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/engine_reset.h"
#include "input/input.h"
#include "sound/fake_platform.h"
#include "sound/sound.h"
#include "video/console.h"
#include "video/video.h"

namespace yrk {
namespace {

// Gives each test a freshly reset engine on a fake platform, with helpers that queue input and
// read back the screen.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    ScreenInit();
    ControlsStartup();
    // Both controllers start switched off, so a test that needs one must turn it on itself;
    // otherwise mouse motion moves the pointer but makes no step.
    Controls.UseJoystick = Controls.UseMouse = false;
    Controls.Input.PointerColumn = 30;
    Controls.Input.PointerRow = 12;
    // The window covers the whole screen before the clear, so text left by an earlier test cannot
    // satisfy OnScreen.
    ConsoleWindow(1, 1, 80, 25);
    ConsoleClearScreen();
  }
  testing::FakePlatform& Fake() { return scope_.platform; }
  // The text on screen row y, trailing blanks dropped.
  std::string ScreenText() const {
    std::string all;
    for (int y = 0; y < kScreenRows; ++y) {
      std::string row;
      for (int x = 0; x < kScreenColumns; ++x) row.push_back(static_cast<char>(ScreenCells().Cells[y * kScreenColumns + x].Char));
      row.erase(row.find_last_not_of(" \0") + 1);
      all += row + "\n";
    }
    return all;
  }
  // Whether text shows on screen (its trailing blanks are not compared).
  bool OnScreen(std::string text) const {
    // ScreenText drops the blanks at the end of a row, so a prompt that ends in spaces would not
    // be found unless its own were dropped too. A text of nothing but spaces becomes empty and
    // matches any screen.
    text.erase(text.find_last_not_of(' ') + 1);
    return ScreenText().find(text) != std::string::npos;
  }
  // Queues a stick reading that holds until the given clock time. Tests queue them in rising time
  // order and end with ~0ull for a position that stays; they clear the queue before setting a new
  // lasting position.
  void Stick(std::uint64_t until_us, int x, int y, bool button = false) {
    StickReading r;
    r.Present = true;
    r.X = x;
    r.Y = y;
    r.Button1 = button;
    Fake().stick.push_back({until_us, r});
  }
  // Queues one relative motion with its button bits: 0x01 fires, while 0x02 and 0x04 make a step
  // repeat.
  void Mouse(int dx, int dy, std::uint8_t buttons = 0) {
    Fake().pointer.push_back(PointerReading{true, dx, dy, buttons});
  }
  // Sets the calibration directly. The centre is an absolute reading, but the four extents are
  // offsets from it, so left and up are normally negative.
  void Calibrate(int cx, int cy, int lx, int uy, int rx, int dy) {
    Controls.StickCentreX = static_cast<std::int16_t>(cx);
    Controls.StickCentreY = static_cast<std::int16_t>(cy);
    Controls.StickLeftX = static_cast<std::int16_t>(lx);
    Controls.StickUpY = static_cast<std::int16_t>(uy);
    Controls.StickRightX = static_cast<std::int16_t>(rx);
    Controls.StickDownY = static_cast<std::int16_t>(dy);
  }

  // As a member it is built before SetUp runs, so the engine reset already meets the fake
  // platform.
  testing::FakePlatformScope scope_;
};

TEST_F(InputTest, KeysTypedBetweenPollsComeOutOneAPollInOrder) {
  Fake().Type('a');
  Fake().Type('B');
  Fake().Type(kKeyEnter);
  std::vector<int> codes;
  for (int i = 0; i < 5; ++i) {
    PollControls();
    codes.push_back(Controls.Input.KeyCode);
  }
  // The two extra polls show that KeyCode goes back to 0 when nothing is waiting, rather than
  // keeping the last key.
  EXPECT_EQ(codes, (std::vector<int>{'a', 'B', 13, 0, 0}));
  EXPECT_GE(Fake().presents, 5);
}

// Either 0 or 1 works as a prefix, and the scan code after it comes out with 0x80 added: 0x48
// becomes 0xC8 and 0x50 becomes 0xD0.
TEST_F(InputTest, PrefixCodesAndBufferBounds) {
  Fake().Type(0);
  Fake().Type(0x48);  // raw prefix then the scan code: Up
  Fake().Type(1);
  Fake().Type(0x50, 0, 30000);  // second code arrives later: the poll waits for it
  Fake().Type(400);             // not a key code: dropped
  PollControls();
  EXPECT_EQ(Controls.Input.KeyCode, 0xC8);
  EXPECT_EQ(Controls.Input.MoveDY, -1);
  PollControls();
  EXPECT_EQ(Controls.Input.KeyCode, 0xD0);
  EXPECT_EQ(Controls.Input.MoveDY, 1);
  PollControls();
  EXPECT_EQ(Controls.Input.KeyCode, 0);

  // More keys than the type-ahead can hold: the oldest are kept, so the first poll still gives
  // 'a', and the surplus is dropped.
  for (int i = 0; i < 300; ++i) Fake().Type(static_cast<std::uint16_t>('a' + i % 26));
  PollControls();
  EXPECT_EQ(Controls.Input.KeyCode, 'a');
  EXPECT_EQ(Controls.TypeAhead.size(), 254u);  // 255 kept, one handed out
}

// What the play loop calls after a wait: every key moves into the type-ahead
// with its shift bits, none is handed out, the platform is left with none.
TEST_F(InputTest, DrainKeyboardFillsTheTypeAheadWithoutHandingOut) {
  Controls.TypeAhead.clear();
  Controls.TypeAheadShift.clear();
  Controls.Input.KeyCode = 0;
  Fake().Type('x');
  Fake().Type(0);
  Fake().Type(0x4B, 0x02);  // shifted Left behind a prefix code
  Fake().Type(400);         // not a key code: dropped
  Fake().Type('y');
  DrainKeyboard();
  EXPECT_EQ(Controls.TypeAhead, (std::string{'x', '\xCB', 'y'}));
  // The two strings run in parallel, one shift byte for each key. A prefix and its scan code share
  // one entry, which takes the shift bits of the scan code; the dropped code leaves no entry in
  // either.
  EXPECT_EQ(Controls.TypeAheadShift, (std::string{'\0', '\x02', '\0'}));
  EXPECT_EQ(Controls.Input.KeyCode, 0);
  EXPECT_FALSE(CurrentPlatform().PollKey().has_value());
  // The platform has no keys left, so this 'x' can only come from the type-ahead.
  PollControls();
  EXPECT_EQ(Controls.Input.KeyCode, 'x');
}

// The digits 8, 4, 6 and 2 step like the arrows yet keep their own key code, so a reader of text
// still sees the digit. 5 and Page Up give a code but no step.
TEST_F(InputTest, DirectionKeysAndDigits) {
  struct Case {
    std::uint16_t code;
    int dx, dy;
  };
  const Case cases[] = {
      {kKeyUp, 0, -1}, {'8', 0, -1}, {kKeyLeft, -1, 0}, {'4', -1, 0}, {kKeyRight, 1, 0},
      {'6', 1, 0},     {kKeyDown, 0, 1}, {'2', 0, 1},   {'5', 0, 0},    {kKeyPageUp, 0, 0},
  };
  for (const Case& c : cases) {
    Fake().Type(c.code);
    PollControls();
    EXPECT_EQ(Controls.Input.KeyCode, c.code);
    EXPECT_EQ(Controls.Input.MoveDX, c.dx) << c.code;
    EXPECT_EQ(Controls.Input.MoveDY, c.dy) << c.code;
    EXPECT_FALSE(Controls.Input.ShiftFire);
  }
}

// Shift counts if it is down at the time of the poll or was recorded with the key when typed;
// either is enough.
TEST_F(InputTest, ShiftWithADirectionKeySetsShiftFire) {
  Fake().shift = kShiftLeft;
  Fake().Type(kKeyRight);
  PollControls();
  EXPECT_TRUE(Controls.Input.ShiftFire);
  Fake().shift = kShiftCtrl;  // control is not shift
  Fake().Type(kKeyRight);
  PollControls();
  EXPECT_FALSE(Controls.Input.ShiftFire);
  Fake().shift = 0;
  Fake().Type(kKeyUp, kShiftRight);  // shift held when the key was typed
  PollControls();
  EXPECT_TRUE(Controls.Input.ShiftFire);
  Fake().shift = kShiftLeft;
  Fake().Type('a');
  PollControls();
  EXPECT_FALSE(Controls.Input.ShiftFire);  // not a direction key
}

// A step needs a sum of more than 60 on one axis and a larger magnitude than on the other. The
// axis that stepped goes back to 0 and the other keeps its sum: (-70, 10) steps left and leaves
// (0, 10), while (60, 0) makes no step and leaves 60.
TEST_F(InputTest, MouseThresholds) {
  struct Case {
    int dx, dy;
    int move_dx, move_dy;
    int acc_x, acc_y;
  };
  const Case cases[] = {
      {70, 0, 1, 0, 0, 0},   {50, 0, 0, 0, 50, 0},  {60, 0, 0, 0, 60, 0},
      {-70, 10, -1, 0, 0, 10}, {5, 61, 0, 1, 5, 0}, {0, -90, 0, -1, 0, 0},
      {80, 80, 0, 0, 80, 80},  // equal magnitudes make no step
  };
  Controls.UseMouse = true;
  for (const Case& c : cases) {
    // The sums carry over between polls, so they are cleared to let each case start from zero.
    Controls.MouseAccX = Controls.MouseAccY = 0;
    Mouse(c.dx, c.dy);
    PollControls();
    EXPECT_EQ(Controls.Input.MoveDX, c.move_dx) << c.dx << "," << c.dy;
    EXPECT_EQ(Controls.Input.MoveDY, c.move_dy) << c.dx << "," << c.dy;
    EXPECT_EQ(Controls.MouseAccX, c.acc_x) << c.dx << "," << c.dy;
    EXPECT_EQ(Controls.MouseAccY, c.acc_y) << c.dx << "," << c.dy;
    EXPECT_FALSE(Controls.JoystickStepped);
  }
  EXPECT_EQ(Fake().shift_reads, 0);  // mouse steps never read the shift keys
}

// Neither motion of 40 passes 60 alone; the step comes from the kept sum, 40 + 40 = 80.
TEST_F(InputTest, MouseAccumulatesAcrossPollsAndRepeatsWhileRightButtonHeld) {
  Controls.UseMouse = true;
  Mouse(40, 0);
  PollControls();
  EXPECT_EQ(Controls.Input.MoveDX, 0);
  Mouse(40, 0, 0x02);
  PollControls();
  EXPECT_EQ(Controls.Input.MoveDX, 1);
  Mouse(0, 0, 0x04);  // middle button still held: the step repeats
  PollControls();
  EXPECT_EQ(Controls.Input.MoveDX, 1);
  Mouse(0, 0);
  PollControls();
  EXPECT_EQ(Controls.Input.MoveDX, 0);
  Mouse(0, 0, 0x02);  // held direction was cleared on release
  PollControls();
  EXPECT_EQ(Controls.Input.MoveDX, 0);
}

// While FireLatch is set, a button still held does not fire, so one press cannot act twice. The
// poll that finds the button up clears the latch, and the next press fires again. The same rule is
// checked for mouse and joystick.
TEST_F(InputTest, FireLatchHoldsUntilTheButtonIsUp) {
  Controls.UseMouse = true;
  Mouse(0, 0, 0x01);
  PollControls();
  EXPECT_TRUE(Controls.Input.ShiftFire);
  Controls.FireLatch = true;  // a text window accepted the press
  Mouse(0, 0, 0x01);
  PollControls();
  EXPECT_FALSE(Controls.Input.ShiftFire);
  Mouse(0, 0, 0);
  PollControls();
  EXPECT_FALSE(Controls.FireLatch);

  Controls.UseMouse = false;
  Controls.UseJoystick = true;
  Calibrate(100, 100, -60, -60, 60, 60);
  Stick(~0ull, 100, 100, true);
  Controls.FireLatch = true;
  PollControls();
  EXPECT_FALSE(Controls.Input.ShiftFire);
  Fake().stick.clear();
  Stick(~0ull, 100, 100, false);
  PollControls();
  EXPECT_FALSE(Controls.FireLatch);
  Fake().stick.clear();
  Stick(~0ull, 100, 100, true);
  PollControls();
  EXPECT_TRUE(Controls.Input.ShiftFire);
}

// The pointer moves one cell for 16 units of motion and is held to columns 1 to 60 and rows 1 to
// 25. From (30, 12), a motion of 1600 each way would add 100 cells, so it stops at (60, 25).
TEST_F(InputTest, PointerStaysOnThePlayfieldEvenWithoutTheMouseChosen) {
  Mouse(16 * 100, 16 * 100);
  PollControls();
  EXPECT_EQ(Controls.Input.PointerColumn, 60);
  EXPECT_EQ(Controls.Input.PointerRow, 25);
  Mouse(-15, -31);  // divisions toward zero: 0 and -1
  PollControls();
  EXPECT_EQ(Controls.Input.PointerColumn, 60);
  EXPECT_EQ(Controls.Input.PointerRow, 24);
  Mouse(-16 * 1000, -16 * 1000);
  PollControls();
  EXPECT_EQ(Controls.Input.PointerColumn, 1);
  EXPECT_EQ(Controls.Input.PointerRow, 1);
  // These motions add up to 600000, so a 16-bit sum without a bound would wrap. With the mouse not
  // chosen, no step resets the sum on the way.
  for (int i = 0; i < 20; ++i) Mouse(30000, 30000);
  for (int i = 0; i < 20; ++i) PollControls();
  EXPECT_EQ(Controls.MouseAccX, 32767);  // held at the 16-bit bound
}

// A poll without motion (no mouse reading, or one of zero mickeys) still
// brings a position from outside the playfield into it and keeps the sums.
TEST_F(InputTest, PointerWithoutMotionIsOnlyKeptOnThePlayfield) {
  struct Case {
    int column, row;
    bool reading;
    int want_column, want_row;
  };
  const Case cases[] = {{0, 0, false, 1, 1},    {0, 0, true, 1, 1},      {61, 26, false, 60, 25},
                        {61, 26, true, 60, 25}, {30, 12, false, 30, 12}, {30, 12, true, 30, 12}};
  for (const Case& c : cases) {
    Controls.Input.PointerColumn = static_cast<std::int8_t>(c.column);
    Controls.Input.PointerRow = static_cast<std::int8_t>(c.row);
    // Small, unequal, nonzero sums, so that a reset or a swap of the axes would show.
    Controls.MouseAccX = -7;
    Controls.MouseAccY = 9;
    if (c.reading) Mouse(0, 0);
    PollControls();
    EXPECT_EQ(Controls.Input.PointerColumn, c.want_column) << c.column << "," << c.row << " " << c.reading;
    EXPECT_EQ(Controls.Input.PointerRow, c.want_row) << c.column << "," << c.row << " " << c.reading;
    EXPECT_EQ(Controls.MouseAccX, -7);
    EXPECT_EQ(Controls.MouseAccY, 9);
  }
}

// A step needs a deflection beyond half the calibrated extent, not equal to it: 69 is 31 left of
// centre and steps, 70 is exactly 30 left and does not.
TEST_F(InputTest, JoystickStepsAgainstTheCalibration) {
  struct Case {
    int x, y;
    int dx, dy;
  };
  // Centre (100, 100), left -60, right 80, up -40, down 50: half extents -30, 40, -20, 25.
  const Case cases[] = {
      {69, 100, -1, 0}, {70, 100, 0, 0}, {141, 100, 1, 0}, {140, 100, 0, 0},
      {100, 79, 0, -1}, {100, 126, 0, 1}, {100, 125, 0, 0}, {130, 130, 0, 1},  // tie: vertical
  };
  Controls.UseJoystick = true;
  Calibrate(100, 100, -60, -40, 80, 50);
  // Shift is held throughout to show that a joystick step, unlike a direction key, does not turn
  // into a shot.
  Fake().shift = kShiftLeft;
  for (const Case& c : cases) {
    Fake().stick.clear();
    Stick(~0ull, c.x, c.y);
    PollControls();
    EXPECT_EQ(Controls.Input.MoveDX, c.dx) << c.x << "," << c.y;
    EXPECT_EQ(Controls.Input.MoveDY, c.dy) << c.x << "," << c.y;
    EXPECT_EQ(Controls.JoystickStepped, c.dx != 0 || c.dy != 0);
    EXPECT_FALSE(Controls.Input.ShiftFire);
  }
  EXPECT_EQ(Fake().shift_reads, 0);
  Fake().stick.clear();  // no joystick answers: (-1, -1) reads far up and left
  PollControls();
  // Both deflections are -101, beyond both half extents, so either axis could step and the
  // vertical one wins.
  EXPECT_EQ(Controls.Input.MoveDY, -1);
}

// The centre is stored as read and the corners as offsets from it: the upper left (30, 40) less
// (100, 100) gives -70 and -60, the lower right (170, 160) gives 70 and 60.
TEST_F(InputTest, CalibrationSucceedsWithCornersAroundTheCentre) {
  // Centre, upper left, lower right: each held, pressed, released.
  const std::uint64_t ms = 1000;
  Stick(100 * ms, 100, 100);
  Stick(200 * ms, 100, 100, true);
  Stick(300 * ms, 30, 40);
  Stick(400 * ms, 30, 40, true);
  Stick(500 * ms, 170, 160);
  Stick(600 * ms, 170, 160, true);
  Stick(~0ull, 170, 160);
  CalibrateStick();
  EXPECT_TRUE(Controls.UseJoystick);
  EXPECT_EQ(Controls.StickCentreX, 100);
  EXPECT_EQ(Controls.StickLeftX, -70);
  EXPECT_EQ(Controls.StickUpY, -60);
  EXPECT_EQ(Controls.StickRightX, 70);
  EXPECT_EQ(Controls.StickDownY, 60);
  EXPECT_TRUE(OnScreen("  Joystick calibration:  Press ESCAPE to abort."));
  EXPECT_TRUE(OnScreen("  Move joystick to LOWER RIGHT corner and press button: "));
}

TEST_F(InputTest, CalibrationWithTheUpperLeftRightOfCentreAsksToRetry) {
  const std::uint64_t ms = 1000;
  // Queues one full round starting at time t. The left offset comes out as 130 - 100 = 30, on the
  // wrong side of the centre, so the round is refused.
  auto bad_round = [&](std::uint64_t t) {
    Stick(t + 100 * ms, 100, 100);
    Stick(t + 200 * ms, 100, 100, true);
    Stick(t + 300 * ms, 130, 40);  // upper left to the right of the centre
    Stick(t + 400 * ms, 130, 40, true);
    Stick(t + 500 * ms, 170, 160);
    Stick(t + 600 * ms, 170, 160, true);
  };
  bad_round(0);
  Stick(~0ull, 170, 160);
  // Timed after the round's last reading at 600 ms, so the key answers the retry question.
  Fake().Type('n', 0, 700 * ms);
  CalibrateStick();
  EXPECT_FALSE(Controls.UseJoystick);
  EXPECT_TRUE(OnScreen("  Calibration failed - try again (y/N)? "));

  // Y starts again; Esc during a step aborts at once without the question.
  Fake().stick.clear();
  // Readings end at absolute clock times and the first calibration has moved the clock on, so this
  // round is laid out from the present time.
  bad_round(Fake().now_us);
  Stick(~0ull, 170, 160);
  Fake().Type('Y', 0, Fake().now_us + 700 * ms);
  // Arrives after the Y has begun a new round, where the stick rests with no button pressed, so
  // Esc is what ends it.
  Fake().Type(kKeyEscape, 0, Fake().now_us + 800 * ms);
  CalibrateStick();
  EXPECT_FALSE(Controls.UseJoystick);
  EXPECT_TRUE(Fake().keys.empty());
}

// UseJoystick and UseMouse go in as the controllers on offer and come out as the one chosen. A key
// for a controller not on offer is passed over: without a stick, 'j' and 'x' are read and ignored
// until 'm' answers. Esc returns false with both off.
TEST_F(InputTest, ControllerQuestion) {
  struct Case {
    bool stick, mouse;
    std::vector<std::uint16_t> keys;
    bool result, use_stick, use_mouse;
    const char* question;
  };
  const Case cases[] = {
      {false, true, {'j', 'x', 'm'}, true, false, true, "  Game controller:  K)eyboard,  M)ouse?  "},
      {false, true, {'k'}, true, false, false, nullptr},
      {true, true, {kKeyEscape}, false, false, false, "  Game controller:  K)eyboard,  J)oystick,  M)ouse?  "},
      {false, false, {}, true, false, false, nullptr},  // nothing to choose: not asked
  };
  for (const Case& c : cases) {
    ConsoleClearScreen();
    Controls.UseJoystick = c.stick;
    Controls.UseMouse = c.mouse;
    for (const auto k : c.keys) Fake().Type(k);
    EXPECT_EQ(AskController(false), c.result);
    EXPECT_EQ(Controls.UseJoystick, c.use_stick);
    EXPECT_EQ(Controls.UseMouse, c.use_mouse);
    EXPECT_TRUE(Fake().keys.empty());
    if (c.question != nullptr) {
      EXPECT_TRUE(OnScreen(c.question)) << c.question;
    }
  }
  // With true as its argument the call settles on the keyboard at once: both controllers are on
  // offer and no key is queued.
  Controls.UseJoystick = Controls.UseMouse = true;
  EXPECT_TRUE(AskController(true));
  EXPECT_FALSE(Controls.UseJoystick || Controls.UseMouse);
  // The program asked to end while waiting: answered as Esc.
  Controls.UseMouse = true;
  Fake().close_at_us = Fake().now_us + 1;
  EXPECT_FALSE(AskController(false));
}

TEST_F(InputTest, DetectControllersReadsTheStickAndAlwaysOffersTheMouse) {
  DetectControllers();
  EXPECT_FALSE(Controls.UseJoystick);
  EXPECT_TRUE(Controls.UseMouse);
  Stick(~0ull, 120, 90);
  DetectControllers();
  EXPECT_TRUE(Controls.UseJoystick);
  Fake().stick.clear();
  // A reading with an axis at 0 counts as no joystick, even though the reading itself is marked
  // present.
  Stick(~0ull, 120, 0);
  EXPECT_FALSE(StickPresent());
}

TEST_F(InputTest, WaitForKeyCodeWaitsThroughThePlatformForAKey) {
  Controls.UseMouse = true;
  Mouse(200, 0);  // a mouse step alone does not end the wait
  Fake().Type('q', 0, 500000);
  WaitForKeyCode();
  EXPECT_EQ(Controls.Input.KeyCode, 'q');
  EXPECT_GE(Fake().now_us, 500000u);
  EXPECT_GT(Fake().waits, 0);
  EXPECT_LT(Fake().waits, 100);  // it slept rather than spun

  // A request to close the program also ends the wait, and is reported as Esc.
  Fake().close_at_us = Fake().now_us + 50000;
  WaitForKeyCode();
  EXPECT_EQ(Controls.Input.KeyCode, kKeyEscape);
}

// The first number passed on is 500 - 250 * level, so level -2 gives 1000 and level 1 gives 250;
// the second stays 58.
TEST_F(InputTest, TypematicLevels) {
  const std::pair<int, int> expected[] = {{1000, 58}, {750, 58}, {500, 58}, {250, 58}};
  for (int level = -2; level <= 1; ++level) SetTypematic(static_cast<std::int8_t>(level));
  // Levels outside -2 to 1 are ignored and not clamped, so the fake still holds four entries.
  SetTypematic(2);
  SetTypematic(-3);
  ASSERT_EQ(Fake().key_repeat.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Fake().key_repeat[i], expected[i]);
}

}  // namespace
}  // namespace yrk
