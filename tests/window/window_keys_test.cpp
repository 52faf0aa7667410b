/*
 * Checks how SDL input is turned into the engine's own values, and that the tick thread starts and
 * stops properly. The key, modifier and joystick tests are plain calls with fixed inputs and need
 * no window. The tick test uses a real thread, so its counter is shared with the handler under a
 * mutex, and a condition variable tells the test when to go on.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "platform/tick_thread.h"
#include "platform/window/window_keys.h"

namespace yrk {
namespace {

TEST(WindowKeysTest, SpecialKeysBecomeScanCodesPlus128) {
  struct Case {
    SDL_Keycode Key;
    Uint16 Mods;
    std::optional<std::uint16_t> Code;
  };
  // No value means that the key is not a special one; letters and digits reach the front-end as
  // text instead. Ctrl with a letter gives its place in the alphabet, 1 for A to 26 for Z, but not
  // when Alt is held too.
  const Case cases[] = {
      {SDLK_UP, 0, kKeyUp},           {SDLK_DOWN, KMOD_LSHIFT, kKeyDown},
      {SDLK_LEFT, 0, kKeyLeft},       {SDLK_RIGHT, 0, kKeyRight},
      {SDLK_PAGEUP, 0, kKeyPageUp},   {SDLK_PAGEDOWN, 0, kKeyPageDown},
      {SDLK_HOME, 0, kKeyHome},       {SDLK_END, 0, kKeyEnd},
      {SDLK_INSERT, 0, kKeyInsert},   {SDLK_DELETE, 0, kKeyDelete},
      {SDLK_RETURN, 0, kKeyEnter},    {SDLK_KP_ENTER, 0, kKeyEnter},
      {SDLK_ESCAPE, 0, kKeyEscape},   {SDLK_BACKSPACE, 0, kKeyBackspace},
      {SDLK_TAB, 0, kKeyTab},         {SDLK_F1, 0, kKeyF1},
      {SDLK_F10, 0, kKeyF10},         {SDLK_F11, 0, std::nullopt},
      {SDLK_KP_8, 0, kKeyUp},         {SDLK_KP_8, KMOD_NUM, std::nullopt},  // Num Lock: a digit
      {SDLK_a, 0, std::nullopt},      {SDLK_a, KMOD_LCTRL, 1},
      {SDLK_z, KMOD_RCTRL, 26},       {SDLK_a, KMOD_LCTRL | KMOD_LALT, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpecialKeyCode(c.Key, c.Mods), c.Code) << SDL_GetKeyName(c.Key) << " mods " << c.Mods;
  }
}

TEST(WindowKeysTest, ModifiersBecomeBiosShiftBits) {
  EXPECT_EQ(ShiftBitsOf(0), 0);
  EXPECT_EQ(ShiftBitsOf(KMOD_LSHIFT), kShiftLeft);
  EXPECT_EQ(ShiftBitsOf(KMOD_RSHIFT), kShiftRight);
  EXPECT_EQ(ShiftBitsOf(KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT), kShiftLeft | kShiftCtrl | kShiftAlt);
  // Num Lock and Caps Lock set no shift bit, although Num Lock does change what SpecialKeyCode
  // returns for the keypad.
  EXPECT_EQ(ShiftBitsOf(KMOD_NUM | KMOD_CAPS), 0);
}

TEST(WindowKeysTest, StickAxisSpansAGamePortRange) {
  // The signed 16-bit axis maps onto 0 to 200 with the centre at 100.
  EXPECT_EQ(StickCountOf(-32768), 0);
  EXPECT_EQ(StickCountOf(32767), 200);
  EXPECT_EQ(StickCountOf(0), 100);
  EXPECT_LT(StickCountOf(-16384), StickCountOf(0));
  EXPECT_GT(StickCountOf(16384), StickCountOf(0));
}

TEST(TickThreadTest, CallsTheHandlerRepeatedlyUntilStopped) {
  // Declared before the thread object and so destroyed after it, because the handler uses all
  // three by reference.
  std::mutex mutex;
  std::condition_variable changed;
  int ticks = 0;
  TickThread tick;
  tick.SetHandler([&] {
    std::lock_guard<std::mutex> lock(mutex);
    ++ticks;
    changed.notify_all();
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return ticks >= 3; });
  }
  // Called with the mutex free: a handler waiting for it could otherwise never finish. The count
  // read next must then stay as it is.
  tick.Stop();
  int after_stop = 0;
  {
    std::lock_guard<std::mutex> lock(mutex);
    after_stop = ticks;
  }
  tick.Stop();  // a second stop is harmless
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(ticks, after_stop);
}

}  // namespace
}  // namespace yrk
