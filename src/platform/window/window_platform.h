#pragma once
// The SDL2 window front-end: the text screen drawn with the PC font in the
// shape of a 4:3 screen (or with square pixels), sharply scaled to fit, keyboard through text input plus special keys, a joystick
// or game controller, the mouse as mickeys, the speaker through SDL audio
// and the 18.2 Hz tick on its own thread.
#include <SDL.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "platform/frontends.h"
#include "platform/platform.h"
#include "platform/render/frame_pixels.h"
#include "platform/render/pc_font.h"
#include "platform/render/picture_shape.h"
#include "platform/window/sdl_audio.h"
#include "platform/tick_thread.h"

namespace yrk {

class WindowPlatform final : public Platform {
 public:
  WindowPlatform(const FrontendOptions& options, PcFont font);
  ~WindowPlatform() override;
  // Creates the window; false with *error when SDL or the display fails.
  bool Start(std::string* error);

  void Present(const ScreenFrame& frame) override;
  std::uint64_t NowUs() override;
  TimeOfDay WallClock() override;
  void WaitUntil(std::uint64_t deadline_us) override;
  std::optional<KeyPress> PollKey() override;
  std::uint8_t ShiftState() override;
  StickReading ReadStick() override;
  PointerReading ReadPointer() override;
  void SetKeyRepeat(int delay_ms, int rate_ms) override;
  void Speaker(std::uint32_t freq_hz, std::uint64_t at_us) override;
  void SetTickHandler(std::function<void()> handler) override { tick_.SetHandler(std::move(handler)); }
  bool CloseRequested() override { return close_requested_; }
  std::string Name() const override { return "window"; }

  // The picture in the window now, at the window's size (for tests).
  bool ReadShownPixels(PixelImage* image);

 private:
  struct HeldKey {
    SDL_Scancode Scancode = SDL_SCANCODE_UNKNOWN;
    std::optional<KeyPress> Key;  // what the key typed, repeated while held
    std::uint64_t NextRepeatUs = 0;
  };

  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void HandleText(const char* text);
  void Push(KeyPress key);
  void DeliverDueKeys();
  PictureAspect Aspect() const;
  PictureRect InitialWindowSize() const;
  PictureRect ShownRect() const;
  SDL_Texture* PreScaled(const PictureRect& shown);
  void Compose();
  void Draw();
  void SaveScreenshot();
  void ToggleFullscreen();
  void OpenStick(int device_index);
  std::uint64_t NextWakeUs() const;

  FrontendOptions options_;
  PcFont font_;
  std::chrono::steady_clock::time_point start_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;    // the picture at its own size
  SDL_Texture* prescaled_ = nullptr;  // the same enlarged by whole pixels
  int prescaled_w_ = 0, prescaled_h_ = 0;
  SDL_GameController* controller_ = nullptr;
  SDL_Joystick* joystick_ = nullptr;
  bool sdl_started_ = false;
  SdlSpeaker speaker_;
  TickThread tick_;

  ScreenFrame frame_{};
  PixelImage image_;
  bool have_frame_ = false;
  bool draw_pending_ = false;
  bool shown_blink_visible_ = true;
  std::uint64_t last_draw_us_ = 0;

  std::deque<KeyPress> keys_;
  std::size_t next_script_key_ = 0;
  HeldKey held_;
  bool text_from_held_ = false;  // the next text event belongs to held_
  bool suppress_text_ = false;   // the next text event is a system repeat
  int repeat_delay_ms_ = 500;
  int repeat_rate_ms_ = 33;
  int mouse_dx_ = 0, mouse_dy_ = 0;
  bool close_requested_ = false;
  int screenshot_count_ = 0;
};

}  // namespace yrk
