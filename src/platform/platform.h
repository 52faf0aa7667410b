#pragma once
// The platform seam: everything the engine needs from the machine. The engine
// talks to the machine only through this interface; the window (SDL2), terminal
// (ncursesw) and headless front-ends implement it. Nothing here includes SDL or
// curses.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace yrk {

// One screen cell as in text video memory: character byte then attribute byte.
struct Cell {
  std::uint8_t Char = 0;
  std::uint8_t Attr = 0;
  bool operator==(const Cell&) const = default;
};

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kGlyphRows = 14;  // replaced glyphs are 8 x 14, one byte a row

struct RgbColour {
  std::uint8_t R = 0, G = 0, B = 0;  // 6-bit DAC units, 0..63
  bool operator==(const RgbColour&) const = default;
};

// The whole visible state of the text screen, owned by the video module.
struct ScreenFrame {
  std::array<Cell, kScreenColumns * kScreenRows> Cells{};
  std::array<RgbColour, 16> Palette{};
  bool BlinkEnabled = true;  // attribute bit 7: blink (true) or bright background
  std::uint8_t Border = 0;
  bool CursorVisible = true;
  int CursorX = 0, CursorY = 0;
  // Glyphs replaced by the key and door shapes: code -> 14 pixel rows.
  std::array<std::optional<std::array<std::uint8_t, kGlyphRows>>, 256> Glyphs{};
};

// Shift state bits as the BIOS reports them.
enum ShiftBits : std::uint8_t {
  kShiftRight = 0x01, kShiftLeft = 0x02, kShiftCtrl = 0x04, kShiftAlt = 0x08,
};

// A key as the engine sees it: a character code (code page 437) or, for an
// extended key, its scan code + 128; with the shift state at the press.
struct KeyPress {
  std::uint16_t Code = 0;
  std::uint8_t Shift = 0;
};

// Extended key codes (scan code + 128).
enum KeyCode : std::uint16_t {
  kKeyBackspace = 8, kKeyTab = 9, kKeyEnter = 13, kKeyEscape = 27,
  kKeyF1 = 187, kKeyF2, kKeyF3, kKeyF4, kKeyF5, kKeyF6, kKeyF7, kKeyF8, kKeyF9, kKeyF10,
  kKeyHome = 199, kKeyUp = 200, kKeyPageUp = 201, kKeyLeft = 203, kKeyRight = 205,
  kKeyEnd = 207, kKeyDown = 208, kKeyPageDown = 209, kKeyInsert = 210, kKeyDelete = 211,
};

// Raw game-port style reading of a joystick: axis counts and two buttons.
struct StickReading {
  bool Present = false;
  int X = 0, Y = 0;
  bool Button1 = false, Button2 = false;
};

// Mouse motion since the last read, in mickeys, and the buttons held.
struct PointerReading {
  bool Present = false;
  int DxMickeys = 0, DyMickeys = 0;
  std::uint8_t Buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

struct TimeOfDay {
  int Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
};

// The 18.2 Hz timer rate (1193182 / 65536 Hz) and one tick's length.
constexpr double kTickHz = 1193182.0 / 65536.0;
constexpr std::uint64_t kTickUs = 54925;  // 1e6 / kTickHz, rounded

class Platform {
 public:
  virtual ~Platform() = default;

  // Present the screen. Called at the engine's wait points only; front-ends
  // throttle to about 60 presentations a second.
  virtual void Present(const ScreenFrame& frame) = 0;

  // Monotonic microseconds since the platform started (virtual when headless).
  virtual std::uint64_t NowUs() = 0;
  virtual TimeOfDay WallClock() = 0;
  // WallClock within its minute, Second * 100 + Hundredths (Hundredths
  // 0..99, so they are this modulo 100): all the game clock reads, twice a
  // tick; a front-end may give it without working out hours and minutes.
  virtual std::uint16_t WallClockInMinute() {
    const TimeOfDay t = WallClock();
    return static_cast<std::uint16_t>(t.Second * 100 + t.Hundredths);
  }

  // Sleep until deadline_us or until input arrives, whichever is first. The
  // engine's every wait goes through here: no front-end busy-waits.
  virtual void WaitUntil(std::uint64_t deadline_us) = 0;

  // The next key from the keyboard buffer, if any. Each call is a poll of the
  // controls: headless, it moves virtual time forward by at least 1 ms.
  virtual std::optional<KeyPress> PollKey() = 0;
  virtual std::uint8_t ShiftState() = 0;
  virtual StickReading ReadStick() = 0;
  virtual PointerReading ReadPointer() = 0;
  virtual void SetKeyRepeat(int delay_ms, int rate_ms) = 0;

  // Speaker: a square wave of freq_hz from now on (0 = silent), stamped with
  // the platform time NowUs() at which it changes.
  virtual void Speaker(std::uint32_t freq_hz, std::uint64_t at_us) = 0;

  // The 18.2 Hz tick: the front-end calls handler about 18.2 times a second of
  // its clock (a thread on real front-ends, virtual time headless).
  virtual void SetTickHandler(std::function<void()> handler) = 0;

  // True once the user closed the window or the host asked the program to end.
  virtual bool CloseRequested() = 0;
  // A front-end whose CloseRequested() is a flag of its own, written only on
  // the program's thread and always equal to it, may hand out its address:
  // the play loop, which asks before every stat that acts, then reads it
  // without a call. Null (the default): the loop calls CloseRequested().
  virtual const bool* CloseRequestedFlag() const { return nullptr; }

  // A short status line for a front-end to show (used rarely, e.g. errors).
  virtual std::string Name() const = 0;
};

namespace platform_detail {
extern Platform* current;
[[noreturn]] void NoPlatform();
}  // namespace platform_detail

// The platform in use; set once by the program entry before the engine
// starts. Inline: the play loop asks it on every pass.
inline Platform& CurrentPlatform() {
  if (platform_detail::current == nullptr) platform_detail::NoPlatform();
  return *platform_detail::current;
}
void SetCurrentPlatform(Platform* platform);

}  // namespace yrk
