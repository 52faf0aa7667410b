/*
 * Runs the engine's text screen, keyboard, stick, mouse and speaker on an SDL window. A presented
 * frame is kept in frame_, rendered to image_, uploaded to a texture and scaled into the window,
 * at once or, if the last draw was too recent, from a later wait or poll. SDL events are drained
 * by WaitUntil, PollKey and ReadPointer; keys from events, the script and the repeat timer meet in
 * the one queue keys_, which PollKey empties. Start must succeed before the drawing and input
 * methods are used, since they need the renderer and texture it creates.
 */
#include "platform/window/window_platform.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "platform/audio/speaker_recorder.h"
#include "platform/cp437.h"
#include "platform/frontend_shared.h"
#include "platform/render/picture_shape.h"
#include "platform/render/screenshot.h"
#include "platform/window/window_keys.h"

namespace yrk {
namespace {

constexpr std::uint64_t kFrameUs = 16667;  // at most about 60 presentations a second

// A visible cursor blinks whatever the cells hold. Otherwise attribute bit 0x80 means blinking
// only while BlinkEnabled is set.
bool HasBlinkingCell(const ScreenFrame& frame) {
  if (!frame.BlinkEnabled && !frame.CursorVisible) return false;
  if (frame.CursorVisible) return true;
  return std::any_of(frame.Cells.begin(), frame.Cells.end(),
                     [](const Cell& cell) { return (cell.Attr & 0x80) != 0; });
}

// A variable that is set but empty counts as not set.
bool EnvironmentNames(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The driver SDL_VIDEODRIVER asks for, or "" when it asks for none.
std::string_view RequestedDriver() {
  const char* value = std::getenv("SDL_VIDEODRIVER");
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// Without a display SDL may fall back to a driver that shows nothing
// (offscreen, dummy): the program would then run with no way to see or end
// it. Such a driver is used only when SDL_VIDEODRIVER names it (tests do).
bool DrawsNowhere(std::string_view driver) { return driver == "dummy" || driver == "offscreen"; }

}  // namespace

// Time zero of NowUs is fixed here; SDL itself is not touched until Start.
WindowPlatform::WindowPlatform(const FrontendOptions& options, PcFont font)
    : options_(options), font_(std::move(font)), start_(std::chrono::steady_clock::now()) {}

// The tick thread is joined first, so no handler runs while the rest is taken down. Textures go
// before their renderer, the renderer before its window, and SDL_Quit comes last. The null checks
// let this also clean up after a Start that failed half way.
WindowPlatform::~WindowPlatform() {
  tick_.Stop();
  speaker_.Close();
  if (controller_ != nullptr) SDL_GameControllerClose(controller_);
  if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
  if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (sdl_started_) SDL_Quit();
}

// On failure this returns with whatever was already created still in the members; the destructor
// releases it.
bool WindowPlatform::Start(std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error != nullptr) *error = what + ": " + SDL_GetError();
    return false;
  };
  // Tested before SDL_Init so that the message names the cause. A driver named in SDL_VIDEODRIVER
  // skips the test, as it may need neither variable.
  if (RequestedDriver().empty() && !EnvironmentNames("DISPLAY") && !EnvironmentNames("WAYLAND_DISPLAY")) {
    if (error != nullptr) *error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
  sdl_started_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && DrawsNowhere(driver) && RequestedDriver() != driver) {
    if (error != nullptr) *error = std::string("no display (SDL found only its ") + driver + " video driver)";
    return false;
  }
  // Controllers are optional: without the subsystem there is just no stick.
  SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  // This first render gives image_ its width and height, which the window size, the minimum size
  // and the texture below are taken from.
  RenderFrame(frame_, font_, true, &image_);
  const PictureRect size = InitialWindowSize();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("yrk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.Width,
                             size.Height, flags);
  if (window_ == nullptr) return fail("cannot open a window");
  SDL_SetWindowMinimumSize(window_, image_.Width / 2, image_.Height / 2);
  // Target textures are asked for first because PreScaled draws into one; then any renderer will
  // do, and software is the last resort.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return fail("cannot draw in the window");
  // The texture is created once at this size, and Draw uploads the whole of it, so later renders
  // must keep the same dimensions.
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               image_.Width, image_.Height);
  if (texture_ == nullptr) return fail("cannot create the screen texture");
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  // The first stick that opens is kept; a device that fails to open leaves both pointers null and
  // the next one is tried.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (controller_ == nullptr && joystick_ == nullptr) OpenStick(i);
  }
  SDL_StartTextInput();
  // The speaker gets the same clock that stamps its events, so its time line starts at the right
  // place. The result is ignored because the game can run silently.
  if (!options_.Mute) speaker_.Open(NowUs(), {options_.Volume, options_.SpeakerFilter});
  Draw();
  return true;
}

// A controller that cannot be opened as such is tried as a plain joystick, so at most one of the
// two pointers is set.
void WindowPlatform::OpenStick(int device_index) {
  if (SDL_IsGameController(device_index)) {
    controller_ = SDL_GameControllerOpen(device_index);
    if (controller_ != nullptr) return;
  }
  joystick_ = SDL_JoystickOpen(device_index);
}

std::uint64_t WindowPlatform::NowUs() { return MicrosSince(start_); }

TimeOfDay WindowPlatform::WallClock() { return LocalTimeOfDay(); }

void WindowPlatform::Present(const ScreenFrame& frame) {
  // An unchanged screen is not drawn again (the engine presents at every
  // wait); blinking and exposure redraw on their own.
  if (have_frame_ && SameScreen(frame, frame_)) return;
  frame_ = frame;
  have_frame_ = true;
  draw_pending_ = true;
  // With the last draw at 100000 us, a frame presented at 105000 is held until 116667, when a wait
  // or poll draws it. A newer frame arriving before then replaces it, so only the latest is shown.
  if (NowUs() >= last_draw_us_ + kFrameUs) Draw();
}

PictureAspect WindowPlatform::Aspect() const {
  return options_.SquarePixels ? PictureAspect::Square : PictureAspect::Monitor4x3;
}

// --scale N: N times the unstretched width, the height following the shape;
// else the largest picture of the shape within 90% of the usable desktop.
PictureRect WindowPlatform::InitialWindowSize() const {
  if (options_.Scale > 0) {
    return ScaledPicture(image_.Width, image_.Height, Aspect(), kBorderPx, std::min(options_.Scale, 16));
  }
  // These values stand in if SDL cannot report the desktop; nine tenths of them is 921 x 691.
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  return FitPicture(image_.Width, image_.Height, Aspect(), kBorderPx, usable.w * 9 / 10, usable.h * 9 / 10);
}

PictureRect WindowPlatform::ShownRect() const {
  int width = 0, height = 0;
  // The output size is in real pixels, which on a high-DPI display can exceed the window size used
  // as the fallback.
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) SDL_GetWindowSize(window_, &width, &height);
  return FitPicture(image_.Width, image_.Height, Aspect(), kBorderPx, width, height);
}

// Sharp scaling: the picture enlarged by whole pixels with nearest-neighbour
// into a target texture, then scaled linearly to its final size, so every
// picture pixel keeps a crisp core and no row or column is doubled where its
// neighbours are not. Without target textures the picture is scaled with
// nearest-neighbour alone.
SDL_Texture* WindowPlatform::PreScaled(const PictureRect& shown) {
  const PreScale factor = SharpPreScale(image_.Width, image_.Height, shown);
  const int width = image_.Width * factor.X, height = image_.Height * factor.Y;
  if (SDL_RenderTargetSupported(renderer_) == SDL_FALSE) return texture_;
  // The target is kept between draws and made anew only when the enlarged size changes or the last
  // attempt to create it failed.
  if (prescaled_ == nullptr || prescaled_w_ != width || prescaled_h_ != height) {
    if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
    prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height);
    prescaled_w_ = width;
    prescaled_h_ = height;
    if (prescaled_ == nullptr) return texture_;
    // Linear filtering applies when this texture is copied to the window; the enlarging copy below
    // uses the nearest mode set on texture_.
    SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
  }
  if (SDL_SetRenderTarget(renderer_, prescaled_) != 0) return texture_;
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  // Back to the window, or Compose would clear and draw into this texture instead.
  SDL_SetRenderTarget(renderer_, nullptr);
  return prescaled_;
}

// The whole output: the letterbox in the border colour, the picture centred.
void WindowPlatform::Compose() {
  const PictureRect shown = ShownRect();
  SDL_Texture* source = PreScaled(shown);
  // The mask keeps the palette index within 0..15.
  const std::uint32_t border = DacToRgb(frame_.Palette[frame_.Border & 0x0F]);
  SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(border >> 16), static_cast<Uint8>(border >> 8),
                         static_cast<Uint8>(border), 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{shown.X, shown.Y, shown.Width, shown.Height};
  SDL_RenderCopy(renderer_, source, nullptr, &dst);
}

void WindowPlatform::Draw() {
  const std::uint64_t now_us = NowUs();
  // Remembered so that WaitUntil can tell when the phase on screen is out of date.
  shown_blink_visible_ = BlinkVisibleAt(now_us);
  RenderFrame(frame_, font_, shown_blink_visible_, &image_);
  SDL_UpdateTexture(texture_, nullptr, image_.Pixels.data(), image_.Width * 4);
  Compose();
  SDL_RenderPresent(renderer_);
  // The time from before the rendering, the same one the blink phase was taken from: NextWakeUs
  // works out the next phase change from it, and a later time could step over one.
  last_draw_us_ = now_us;
  draw_pending_ = false;
}

bool WindowPlatform::ReadShownPixels(PixelImage* image) {
  // The back buffer is undefined after presenting: compose the shown
  // picture again and read that.
  Compose();
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  image->Width = width;
  image->Height = height;
  image->Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, image->Pixels.data(), width * 4);
  // The top byte of this format is unused and may hold anything; clearing it leaves plain 0xRRGGBB
  // values that can be compared.
  for (std::uint32_t& pixel : image->Pixels) pixel &= 0xFFFFFFu;
  return rc == 0;
}

// The next moment something must happen without input: a held-back frame,
// a blink phase change, a scripted key, or a key repeat.
std::uint64_t WindowPlatform::NextWakeUs() const {
  // The largest value means nothing is due, and WaitUntil then sleeps towards its deadline.
  std::uint64_t wake = UINT64_MAX;
  if (draw_pending_) wake = last_draw_us_ + kFrameUs;
  if (have_frame_ && HasBlinkingCell(frame_)) {
    constexpr std::uint64_t kHalf = 266667;
    // The end of the half period that the last draw fell in: a draw at 300000 us gives (1 + 1) x
    // 266667 = 533334.
    wake = std::min(wake, (last_draw_us_ / kHalf + 1) * kHalf);
  }
  const auto& script = options_.Keys.Keys;
  if (next_script_key_ < script.size()) wake = std::min(wake, script[next_script_key_].AtUs);
  if (held_.Key && repeat_rate_ms_ > 0) wake = std::min(wake, held_.NextRepeatUs);
  return wake;
}

// Each round handles the events, delivers due keys and draws what is due before testing whether to
// return, so even a deadline already past gets one full round. A key that ends the wait stays in
// the queue for PollKey.
void WindowPlatform::WaitUntil(std::uint64_t deadline_us) {
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
    DeliverDueKeys();
    std::uint64_t now_us = NowUs();
    if (draw_pending_ && now_us >= last_draw_us_ + kFrameUs) Draw();
    if (have_frame_ && HasBlinkingCell(frame_) && BlinkVisibleAt(now_us) != shown_blink_visible_) Draw();
    if (!keys_.empty() || close_requested_ || now_us >= deadline_us) return;
    const std::uint64_t wake_us = std::min(deadline_us, NextWakeUs());
    const std::uint64_t wait_us = wake_us > now_us ? wake_us - now_us : 0;
    // Rounded up so that the sleep does not end just short of the due time: 2500 us becomes 3 ms.
    // The cap of one second also keeps the value within an int for a very distant deadline.
    const int wait_ms = static_cast<int>(std::min<std::uint64_t>((wait_us + 999) / 1000, 1000));
    // At least 1 ms, so that a wake time already past does not turn the loop into a busy spin.
    if (SDL_WaitEventTimeout(&event, std::max(1, wait_ms)) != 0) HandleEvent(event);
  }
}

void WindowPlatform::DeliverDueKeys() {
  const std::uint64_t now_us = NowUs();
  next_script_key_ =
      DeliverDueScriptKeys(options_.Keys, next_script_key_, now_us, [this](KeyPress key) { Push(key); });
  if (held_.Key && repeat_rate_ms_ > 0 && now_us >= held_.NextRepeatUs) {
    Push(*held_.Key);
    const std::uint64_t rate_us = static_cast<std::uint64_t>(repeat_rate_ms_) * 1000;
    // At a rate of 33 ms, a repeat due at 500000 us and delivered at 510000 is followed by one at
    // 533000, keeping the rhythm. Delivered at 900000 after a stall, it is followed by one at
    // 916500, so the missed repeats are dropped.
    held_.NextRepeatUs = std::max(held_.NextRepeatUs + rate_us, now_us + rate_us / 2);
  }
}

void WindowPlatform::Push(KeyPress key) {
  BufferKey(keys_, key);
}

// Never sleeps, but does the same event, key and held-frame work as a wait, so an engine loop that
// only polls still sees input and gets its screen drawn.
std::optional<KeyPress> WindowPlatform::PollKey() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  DeliverDueKeys();
  if (draw_pending_ && NowUs() >= last_draw_us_ + kFrameUs) Draw();  // a held-back frame
  return TakeKey(keys_);
}

std::uint8_t WindowPlatform::ShiftState() {
  // Brings the modifier state up to date while leaving the events themselves queued for
  // HandleEvent.
  SDL_PumpEvents();
  return ShiftBitsOf(static_cast<Uint16>(SDL_GetModState()));
}

void WindowPlatform::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      close_requested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) close_requested_ = true;
      // The release of the key may go to another window, which would leave it repeating here.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) held_ = {};
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Draw();
      }
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_KEYUP:
      // Letting go of an earlier key does not stop the repeat of the one pressed after it.
      if (event.key.keysym.scancode == held_.Scancode) held_ = {};
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      // Motion adds up here until ReadPointer takes it.
      mouse_dx_ += event.motion.xrel;
      mouse_dy_ += event.motion.yrel;
      break;
    case SDL_JOYDEVICEADDED:
      // In this event the number is a device index, which is what OpenStick expects. A stick
      // already in use is kept.
      if (controller_ == nullptr && joystick_ == nullptr) OpenStick(event.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      // The open stick itself is asked whether it is still attached, since the event may be about
      // another device. Clearing the pointer lets the next added device take its place.
      if (controller_ != nullptr &&
          !SDL_GameControllerGetAttached(controller_)) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
      }
      if (joystick_ != nullptr && !SDL_JoystickGetAttached(joystick_)) {
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
      }
      break;
    default:
      break;
  }
}

void WindowPlatform::HandleKeyDown(const SDL_KeyboardEvent& key) {
  // The system's own repeat is replaced by the one SetKeyRepeat sets (its
  // text event that follows is dropped too), unless the desktop's is chosen.
  if (key.repeat != 0 && options_.DesktopKeyRepeat) {
    // The desktop's repeat: its text event follows and types the key again.
    if (const auto code = SpecialKeyCode(key.keysym.sym, key.keysym.mod)) Push({*code, ShiftBitsOf(key.keysym.mod)});
    return;
  }
  if (key.repeat != 0) {
    // The flag makes HandleText drop the text event of this repeat. For a key that types no text
    // it stays set until the next fresh press clears it.
    text_from_held_ = false;
    suppress_text_ = true;
    return;
  }
  const Uint16 mods = key.keysym.mod;
  // Taken before the key translation, so the engine gets no Enter from it.
  if (key.keysym.sym == SDLK_RETURN && (mods & KMOD_ALT) != 0) {
    ToggleFullscreen();
    suppress_text_ = false;
    return;
  }
  if (key.keysym.sym == SDLK_F12) {
    SaveScreenshot();
    return;
  }
  const std::uint64_t delay_us = static_cast<std::uint64_t>(std::max(0, repeat_delay_ms_)) * 1000;
  // A new press replaces the previous held key. Its Key stays empty, and so nothing repeats, until
  // it is known what the press types.
  held_ = {key.keysym.scancode, std::nullopt, NowUs() + delay_us};
  if (options_.DesktopKeyRepeat) held_ = {};  // nothing repeats but what the desktop repeats
  suppress_text_ = false;
  if (const auto code = SpecialKeyCode(key.keysym.sym, mods)) {
    const KeyPress press{*code, ShiftBitsOf(mods)};
    if (!options_.DesktopKeyRepeat) held_.Key = press;
    text_from_held_ = false;
    Push(press);
    return;
  }
  // The character is known only when the text event arrives; this tells HandleText to store it as
  // the key to repeat.
  text_from_held_ = true;
}

void WindowPlatform::HandleText(const char* text) {
  if (suppress_text_) {
    suppress_text_ = false;
    return;
  }
  const std::string_view utf8(text);
  const std::uint8_t shift = ShiftBitsOf(static_cast<Uint16>(SDL_GetModState()));
  std::size_t pos = 0;
  bool first = true;
  while (pos < utf8.size()) {
    // The loop relies on DecodeUtf8 moving pos forward even when it returns nothing; otherwise bad
    // input would hold it here forever.
    const auto code_point = DecodeUtf8(utf8, &pos);
    if (!code_point) continue;
    const auto code = UnicodeToCp437(*code_point);
    if (!code) continue;  // no such character in code page 437
    const KeyPress press{*code, shift};
    Push(press);
    // Only the first character that has a code is repeated, even if the event carries several.
    if (first && text_from_held_ && !options_.DesktopKeyRepeat) held_.Key = press;
    first = false;
  }
  // Later text that no key press announced must not change what the held key repeats.
  text_from_held_ = false;
}

// A new delay counts from the next press, and a negative one acts as 0. A rate of 0 or less turns
// the repeat off.
void WindowPlatform::SetKeyRepeat(int delay_ms, int rate_ms) {
  repeat_delay_ms_ = delay_ms;
  repeat_rate_ms_ = rate_ms;
}

StickReading WindowPlatform::ReadStick() {
  SDL_GameControllerUpdate();
  StickReading reading;
  if (controller_ != nullptr) {
    reading.Present = true;
    reading.X = StickCountOf(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
    reading.Y = StickCountOf(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
    // The digital pad counts as a full deflection of the stick.
    if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) reading.X = 0;
    // The pad is read after the axes and so overrides them.
    if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) reading.X = 200;
    if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_UP)) reading.Y = 0;
    if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) reading.Y = 200;
    reading.Button1 = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_A) != 0;
    reading.Button2 = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_B) != 0;
  } else if (joystick_ != nullptr) {
    SDL_JoystickUpdate();
    reading.Present = true;
    reading.X = StickCountOf(SDL_JoystickGetAxis(joystick_, 0));
    reading.Y = StickCountOf(SDL_JoystickGetAxis(joystick_, 1));
    reading.Button1 = SDL_JoystickGetButton(joystick_, 0) != 0;
    reading.Button2 = SDL_JoystickGetButton(joystick_, 1) != 0;
  }
  return reading;
}

PointerReading WindowPlatform::ReadPointer() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  PointerReading reading;
  reading.Present = true;
  // Motion in window pixels becomes mickeys at about one a pixel of the
  // picture (whole window pixels per picture pixel, at least one).
  int window_w = 0, window_h = 0;
  // Mouse motion comes in window units, so the scale is worked out from the window size and not
  // from the output pixels ShownRect uses.
  SDL_GetWindowSize(window_, &window_w, &window_h);
  const PictureRect shown = FitPicture(image_.Width, image_.Height, Aspect(), kBorderPx, window_w, window_h);
  const int scale_x = std::max(1, shown.Width / std::max(1, image_.Width));
  const int scale_y = std::max(1, shown.Height / std::max(1, image_.Height));
  reading.DxMickeys = mouse_dx_ / scale_x;
  reading.DyMickeys = mouse_dy_ / scale_y;
  // The part too small for a whole mickey is carried over, so slow motion is not lost: 7 pixels at
  // scale 2 give 3 mickeys and leave 1.
  mouse_dx_ -= reading.DxMickeys * scale_x;
  mouse_dy_ -= reading.DyMickeys * scale_y;
  const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  if ((buttons & SDL_BUTTON_LMASK) != 0) reading.Buttons |= 1;
  if ((buttons & SDL_BUTTON_RMASK) != 0) reading.Buttons |= 2;
  if ((buttons & SDL_BUTTON_MMASK) != 0) reading.Buttons |= 4;
  return reading;
}

void WindowPlatform::Speaker(std::uint32_t freq_hz, std::uint64_t at_us) {
  // The recorder gets the event even when the sound is muted or no audio device opened.
  if (options_.Recorder != nullptr) options_.Recorder->Record(freq_hz, at_us);
  speaker_.Speaker(freq_hz, at_us);
}

void WindowPlatform::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Draw();
}

// F12: the next free yrkNNNN.png in the save folder.
void WindowPlatform::SaveScreenshot() {
  const std::filesystem::path dir = options_.SaveDir.empty() ? "." : options_.SaveDir;
  std::error_code ec;
  // The names wrap after 9999, so this many tries covers each of them once; if all are taken,
  // nothing is saved.
  for (int tries = 0; tries < 10000; ++tries) {
    char name[32];
    // The counter lives on between calls, so the next search starts after the last name tried.
    std::snprintf(name, sizeof name, "yrk%04d.png", screenshot_count_++ % 10000);
    const std::filesystem::path path = dir / name;
    // With an error code, a failed check counts as not existing, and the write below then reports
    // the trouble.
    if (std::filesystem::exists(path, ec)) continue;
    std::string error;
    // The picture is made from the frame and font, so the window's size and scaling do not affect
    // it.
    if (!WriteScreenshotPng(frame_, font_, path.string(), &error)) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", error.c_str());
    }
    return;
  }
}

std::unique_ptr<Platform> MakeWindowPlatform(const FrontendOptions& options, std::string* error) {
  PcFont font;
  // The font comes first because Start already renders with it.
  if (!LoadPcFont(PcFontPath(options.Font), &font, error)) return nullptr;
  auto platform = std::make_unique<WindowPlatform>(options, std::move(font));
  // Dropping the platform here runs its destructor, which releases what Start had created.
  if (!platform->Start(error)) return nullptr;
  return platform;
}

}  // namespace yrk
