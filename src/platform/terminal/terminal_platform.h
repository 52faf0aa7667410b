#pragma once
// The ncursesw terminal front-end: the 80 x 25 screen as Unicode text in the
// 16 text colours, keys from the terminal, the speaker through SDL audio and
// the 18.2 Hz tick on its own thread.
#include <array>
#include <chrono>
#include <deque>
#include <string>

#include "platform/frontends.h"
#include "platform/platform.h"
#include "platform/window/sdl_audio.h"
#include "platform/tick_thread.h"

namespace yrk {

class TerminalPlatform final : public Platform {
 public:
  explicit TerminalPlatform(const FrontendOptions& options);
  ~TerminalPlatform() override;
  // Starts curses; false with *error when there is no usable terminal.
  bool Start(std::string* error);

  void Present(const ScreenFrame& frame) override;
  std::uint64_t NowUs() override;
  TimeOfDay WallClock() override;
  void WaitUntil(std::uint64_t deadline_us) override;
  std::optional<KeyPress> PollKey() override;
  std::uint8_t ShiftState() override { return last_shift_; }
  StickReading ReadStick() override { return {}; }
  PointerReading ReadPointer() override { return {}; }
  void SetKeyRepeat(int, int) override {}  // the terminal repeats keys itself
  void Speaker(std::uint32_t freq_hz, std::uint64_t at_us) override;
  void SetTickHandler(std::function<void()> handler) override { tick_.SetHandler(std::move(handler)); }
  bool CloseRequested() override;
  std::string Name() const override { return "terminal"; }

 private:
  enum class ColourMode { kNone, kEight, kSixteen, kNearest256, kDefined };

  void SetUpColours();
  void ApplyPalette(const std::array<RgbColour, 16>& palette);
  short PairOf(int fg, int bg) const;
  void Draw();
  bool TooSmall() const;
  void ShowTooSmall();
  void ReadInput();
  void DeliverScriptKeys();

  FrontendOptions options_;
  std::chrono::steady_clock::time_point start_;
  bool started_ = false;
  ColourMode colour_mode_ = ColourMode::kNone;
  std::array<int, 16> colour_of_{};  // curses colour for each text colour
  std::array<RgbColour, 16> applied_palette_{};
  bool palette_applied_ = false;
  SdlSpeaker speaker_;
  TickThread tick_;

  ScreenFrame frame_{};
  bool draw_pending_ = false;
  bool drawn_once_ = false;  // frame_ holds a presented frame
  std::uint64_t last_draw_us_ = 0;
  std::deque<KeyPress> keys_;
  std::size_t next_script_key_ = 0;
  std::uint8_t last_shift_ = 0;
  bool resized_ = false;
};

}  // namespace yrk
