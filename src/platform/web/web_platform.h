#pragma once
// The web front-end: the engine compiled to WebAssembly on a page. The text
// screen is drawn with the same render code as the window into an RGBA
// buffer that the page puts on its canvas; keys come from the page's
// keyboard events; the speaker feeds the square-wave synthesiser that the
// page's Web Audio node pulls samples from; and WaitUntil is an
// asynchronous sleep (ASYNCIFY) that gives the browser its turn and ends
// early when a key arrives. There are no threads: the 18.2 Hz tick runs
// from the waits and polls when its time has come.
//
// With a replay clock (a key script given), time, keys and the tick come
// from the headless front-end's virtual clock instead, so the run and its
// final screen are the ones a headless run with the same seed and script
// gives; the page only watches.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/audio/square_synth.h"
#include "platform/platform.h"
#include "platform/render/frame_pixels.h"
#include "platform/render/pc_font.h"

namespace yrk {

class WebPlatform final : public Platform {
 public:
  WebPlatform(PcFont font, std::unique_ptr<Platform> replay_clock);

  void Present(const ScreenFrame& frame) override;
  std::uint64_t NowUs() override;
  TimeOfDay WallClock() override;
  void WaitUntil(std::uint64_t deadline_us) override;
  std::optional<KeyPress> PollKey() override;
  std::uint8_t ShiftState() override;
  StickReading ReadStick() override { return {}; }
  PointerReading ReadPointer() override { return {}; }
  void SetKeyRepeat(int delay_ms, int rate_ms) override;
  void Speaker(std::uint32_t freq_hz, std::uint64_t at_us) override;
  void SetTickHandler(std::function<void()> handler) override;
  bool CloseRequested() override;
  std::string Name() const override { return "web"; }

  // From the page: a key pressed (code 0: only the shift keys changed) and
  // the pressed key let go, the visitor leaving this world, the sound
  // switched on or off, the audio node started, and count samples for it.
  // A held key repeats at the rate SetKeyRepeat sets, as in the window; the
  // browser's own repeats are not passed on.
  void TakeKeyEvent(std::uint16_t code, std::uint8_t shift);
  void ReleaseHeldKey();
  void RequestClose();
  void SetMute(bool mute);
  void StartAudio();
  const float* RenderAudio(std::size_t count);

  // Draws frame now as --screenshot does (blink phase on): the last screen
  // of a run, left on the canvas.
  void ShowFinal(const ScreenFrame& frame);

 private:
  void Draw(bool blink_visible);
  void RunDueTicks();
  void MaybeYield();
  void RepeatHeldKey();
  std::uint64_t NextWakeUs() const;

  PcFont font_;
  std::unique_ptr<Platform> replay_;
  double start_ms_ = 0;

  ScreenFrame frame_{};
  bool have_frame_ = false;
  bool draw_pending_ = false;
  bool shown_blink_visible_ = true;
  double last_draw_ms_ = -1e9;
  double last_yield_ms_ = 0;
  PixelImage image_;
  std::vector<std::uint8_t> rgba_;

  std::deque<KeyPress> keys_;
  std::optional<KeyPress> held_;
  std::uint64_t next_repeat_us_ = 0;
  int repeat_delay_ms_ = 500;
  int repeat_rate_ms_ = 33;
  std::uint8_t shift_ = 0;
  bool close_requested_ = false;

  std::function<void()> tick_handler_;
  std::uint64_t next_tick_ = 1;

  bool muted_ = false;
  std::unique_ptr<SquareSynth> synth_;
  std::size_t lead_in_samples_ = 0;  // silence still to play before the synthesiser's first sample
  std::vector<std::int16_t> samples_;
  std::vector<float> floats_;
};

}  // namespace yrk
