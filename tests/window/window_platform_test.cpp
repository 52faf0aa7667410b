#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/picture_shape.h"
#include "platform/render/screenshot.h"
#include "platform/window/window_platform.h"
#include "window/run_program.h"

// SDL loads the D-Bus library on demand and unloads it at exit, leaving the
// library's own allocations unattributable; kept loaded, they are named and
// set aside, while leaks anywhere else still fail the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace yrk {
namespace {

// The window front-end on SDL's dummy video driver and software
// renderer: real SDL event handling and drawing without a display.
class WindowPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NODELETE);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FrontendOptions options;
    options.Scale = 1;
    options.SquarePixels = true;  // the picture at its own size: pixel for pixel
    options.Mute = true;
    options.SaveDir = dir_.File("");
    PcFont font;
    std::string error;
    ASSERT_TRUE(LoadPcFont(PcFontPath(""), &font, &error)) << error;
    font_ = font;
    window_ = std::make_unique<WindowPlatform>(options, std::move(font));
    if (!window_->Start(&error)) GTEST_SKIP() << "no offscreen SDL video: " << error;
  }

  void TearDown() override {
    window_.reset();
    // Programs the other tests start must see the real environment.
    for (const char* name : {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_AUDIODRIVER"}) unsetenv(name);
  }

  static void PushKey(Uint32 type, SDL_Keycode key, Uint16 mods, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = mods;
    event.key.repeat = repeat;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
  }
  static void PushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  }
  std::vector<KeyPress> DrainKeys() {
    std::vector<KeyPress> keys;
    while (const auto key = window_->PollKey()) keys.push_back(*key);
    return keys;
  }

  testing::ScratchDir dir_{"yrk_window_platform"};
  PcFont font_;
  std::unique_ptr<WindowPlatform> window_;
};

ScreenFrame SampleFrame() {
  ScreenFrame frame;
  for (int i = 0; i < 16; ++i) {
    frame.Palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 4), 20, static_cast<std::uint8_t>(63 - i)};
  }
  for (int i = 0; i < kScreenColumns * kScreenRows; ++i) {
    frame.Cells[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(i & 0x7F)};
  }
  frame.Border = 4;
  frame.CursorVisible = false;
  return frame;
}

TEST_F(WindowPlatformTest, WindowShowsThePresentedFramePixelForPixel) {
  const ScreenFrame frame = SampleFrame();
  window_->Present(frame);
  window_->WaitUntil(window_->NowUs() + 100000);  // a held-back frame is drawn meanwhile
  PixelImage shown, expected;
  ASSERT_TRUE(window_->ReadShownPixels(&shown)) << SDL_GetError();
  RenderFrame(frame, font_, true, &expected);
  ASSERT_EQ(shown.Width, expected.Width);
  ASSERT_EQ(shown.Height, expected.Height);
  EXPECT_TRUE(shown.Pixels == expected.Pixels);
}

TEST_F(WindowPlatformTest, TextAndSpecialKeysReachTheKeyboardBuffer) {
  PushText("a\xC3\xA9\xE2\x82\xAC");  // a, e-acute (130), the euro sign (none)
  PushKey(SDL_KEYDOWN, SDLK_UP, KMOD_LSHIFT);
  PushKey(SDL_KEYUP, SDLK_UP, KMOD_LSHIFT);
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE, 0);
  PushKey(SDL_KEYUP, SDLK_ESCAPE, 0);
  PushKey(SDL_KEYDOWN, SDLK_b, 0, /*repeat=*/1);  // the system's repeat is not used
  PushText("b");
  const std::vector<KeyPress> keys = DrainKeys();
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].Code, 'a');
  EXPECT_EQ(keys[1].Code, 130);
  EXPECT_EQ(keys[2].Code, kKeyUp);
  EXPECT_EQ(keys[2].Shift, kShiftLeft);
  EXPECT_EQ(keys[3].Code, kKeyEscape);
}

TEST_F(WindowPlatformTest, HeldKeyRepeatsAtTheSetRateUntilReleased) {
  window_->SetKeyRepeat(0, 1);
  PushKey(SDL_KEYDOWN, SDLK_LEFT, 0);
  ASSERT_EQ(window_->PollKey()->Code, kKeyLeft);
  window_->WaitUntil(window_->NowUs() + 5000);
  ASSERT_TRUE(window_->PollKey().has_value());  // repeated while held
  PushKey(SDL_KEYUP, SDLK_LEFT, 0);
  DrainKeys();
  window_->WaitUntil(window_->NowUs() + 5000);
  EXPECT_FALSE(window_->PollKey().has_value());
}

TEST_F(WindowPlatformTest, InputEndsAWaitEarly) {
  PushText("x");
  window_->WaitUntil(window_->NowUs() + 60000000);  // would take a minute without input
  const auto key = window_->PollKey();
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->Code, 'x');
}

TEST_F(WindowPlatformTest, F12SavesTheScreenInTheSaveFolder) {
  const ScreenFrame frame = SampleFrame();
  window_->Present(frame);
  PushKey(SDL_KEYDOWN, SDLK_F12, 0);
  EXPECT_TRUE(DrainKeys().empty());  // F12 is not a game key
  PixelImage saved, expected;
  std::string error;
  ASSERT_TRUE(ReadPixelImagePng(dir_.File("yrk0000.png"), &saved, &error)) << error;
  RenderFrame(frame, font_, true, &expected);
  EXPECT_TRUE(saved.Pixels == expected.Pixels);
  PushKey(SDL_KEYDOWN, SDLK_F12, 0);
  DrainKeys();
  EXPECT_TRUE(std::filesystem::exists(dir_.File("yrk0001.png")));  // never overwrites
}

TEST_F(WindowPlatformTest, MouseMotionArrivesAsMickeysOnce) {
  for (int i = 0; i < 2; ++i) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = 5;
    event.motion.yrel = -3;
    SDL_PushEvent(&event);
  }
  PointerReading reading = window_->ReadPointer();
  EXPECT_TRUE(reading.Present);
  EXPECT_EQ(reading.DxMickeys, 10);
  EXPECT_EQ(reading.DyMickeys, -6);
  reading = window_->ReadPointer();
  EXPECT_EQ(reading.DxMickeys, 0);
  EXPECT_EQ(reading.DyMickeys, 0);
}

TEST_F(WindowPlatformTest, ClosingTheWindowRequestsTheEnd) {
  EXPECT_FALSE(window_->CloseRequested());
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  window_->WaitUntil(window_->NowUs() + 60000000);
  EXPECT_TRUE(window_->CloseRequested());
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name);
      saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
      value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    for (const Saved& s : saved_) s.had ? setenv(s.name, s.value.c_str(), 1) : unsetenv(s.name);
  }

 private:
  struct Saved {
    const char* name;
    bool had;
    std::string value;
  };
  std::vector<Saved> saved_;
};

// key_repeat = "desktop": the desktop's repeated presses type the key
// again, and the repeat the engine sets is not used.
TEST_F(WindowPlatformTest, DesktopKeyRepeatReplacesTheEngines) {
  window_.reset();
  FrontendOptions options;
  options.Mute = true;
  options.DesktopKeyRepeat = true;
  window_ = std::make_unique<WindowPlatform>(options, font_);
  std::string error;
  if (!window_->Start(&error)) GTEST_SKIP() << error;
  window_->SetKeyRepeat(0, 1);
  PushKey(SDL_KEYDOWN, SDLK_LEFT, 0);
  ASSERT_EQ(window_->PollKey()->Code, kKeyLeft);
  window_->WaitUntil(window_->NowUs() + 5000);
  EXPECT_FALSE(window_->PollKey().has_value()) << "the engine's repeat is off";
  PushKey(SDL_KEYDOWN, SDLK_LEFT, 0, /*repeat=*/1);
  PushKey(SDL_KEYDOWN, SDLK_b, 0, /*repeat=*/1);
  PushText("b");
  const std::vector<KeyPress> keys = DrainKeys();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].Code, kKeyLeft);
  EXPECT_EQ(keys[1].Code, 'b');
}

// The window in the shape of a 4:3 screen, on the dummy driver.
class WindowShapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NODELETE);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  void TearDown() override {
    window_.reset();
    for (const char* name : {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"}) unsetenv(name);
  }
  bool Start(int scale, bool square) {
    FrontendOptions options;
    options.Scale = scale;
    options.SquarePixels = square;
    options.Mute = true;
    PcFont font;
    std::string error;
    EXPECT_TRUE(LoadPcFont(PcFontPath(""), &font, &error)) << error;
    window_ = std::make_unique<WindowPlatform>(options, std::move(font));
    return window_->Start(&error);
  }
  // The text area filled with white blocks on a red border, so the picture's
  // place shows in the pixels.
  static ScreenFrame BlockFrame() {
    ScreenFrame frame;
    for (Cell& cell : frame.Cells) cell = {0xDB, 0x1F};
    frame.Palette[4] = {63, 0, 0};
    frame.Palette[15] = {63, 63, 63};
    frame.Border = 4;
    frame.CursorVisible = false;
    return frame;
  }
  // The box of pixels that are not the border colour.
  static PictureRect TextBox(const PixelImage& image, std::uint32_t border) {
    int x0 = image.Width, y0 = image.Height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.Height; ++y) {
      for (int x = 0; x < image.Width; ++x) {
        if (image.At(x, y) == border) continue;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
  // Shows the frame and checks that the picture is `expected` (in output
  // pixels): the text area inside its stretched border, the rest border colour.
  void ExpectPictureAt(const PictureRect& expected) {
    const ScreenFrame frame = BlockFrame();
    window_->Present(frame);
    window_->WaitUntil(window_->NowUs() + 50000);
    PixelImage shown;
    ASSERT_TRUE(window_->ReadShownPixels(&shown)) << SDL_GetError();
    const std::uint32_t border = DacToRgb(frame.Palette[4]);
    EXPECT_EQ(shown.At(0, 0), border);
    EXPECT_EQ(shown.At(shown.Width - 1, shown.Height - 1), border);
    const PictureRect box = TextBox(shown, border);
    const double sx = expected.Width / 656.0, sy = expected.Height / 366.0;
    EXPECT_NEAR(box.X, expected.X + 8 * sx, 1.5);
    EXPECT_NEAR(box.Y, expected.Y + 8 * sy, 1.5);
    EXPECT_NEAR(box.Width, 640 * sx, 2.5);
    EXPECT_NEAR(box.Height, 350 * sy, 2.5);
    // Inside, the blocks are one flat colour: no seams between the cells.
    EXPECT_EQ(shown.At(box.X + box.Width / 2, box.Y + box.Height / 2), 0xFFFFFFu);
  }
  static SDL_Window* TheWindow() {
    for (Uint32 id = 1; id < 64; ++id) {
      if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    }
    return nullptr;
  }

  std::unique_ptr<WindowPlatform> window_;
};

TEST_F(WindowShapeTest, ScaleTwoInFourByThreeStretchesTheHeight) {
  if (!Start(2, false)) GTEST_SKIP() << "no dummy SDL video";
  PixelImage shown;
  ASSERT_TRUE(window_->ReadShownPixels(&shown));
  EXPECT_EQ(shown.Width, 1312);
  EXPECT_EQ(shown.Height, 1004);  // 2 x 366 stretched by 4:3 over 640:350
  ExpectPictureAt({0, 0, 1312, 1004});
}

// A resized window keeps the picture's shape, centred, letterboxed in the
// border colour; back at a size of the picture's own shape there is no bar.
TEST_F(WindowShapeTest, ResizingKeepsTheShapeAndTheCentre) {
  struct Case {
    bool Square;
    int W, H;
    PictureRect Expected;
  };
  const Case cases[] = {
      {false, 1000, 1000, {0, 117, 1000, 765}},
      {false, 1600, 600, {408, 0, 784, 600}},
      {true, 1000, 1000, {0, 221, 1000, 558}},
      {true, 1312, 732, {0, 0, 1312, 732}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Square ? "square " : "4:3 ") + std::to_string(c.W) + "x" + std::to_string(c.H));
    if (!Start(1, c.Square)) GTEST_SKIP() << "no dummy SDL video";
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, c.W, c.H);
    ExpectPictureAt(c.Expected);
    window_.reset();
  }
}

// Alt+Enter: full screen keeps the picture's shape, centred on the screen.
TEST_F(WindowShapeTest, FullScreenKeepsTheShapeAndTheCentre) {
  if (!Start(1, false)) GTEST_SKIP() << "no dummy SDL video";
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_RETURN;
  event.key.keysym.scancode = SDL_SCANCODE_RETURN;
  event.key.keysym.mod = KMOD_LALT;
  event.key.state = SDL_PRESSED;
  SDL_PushEvent(&event);
  window_->WaitUntil(window_->NowUs() + 50000);
  SDL_Rect screen{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
  PixelImage shown;
  ASSERT_TRUE(window_->ReadShownPixels(&shown));
  ASSERT_EQ(shown.Width, screen.w) << "full screen";
  ASSERT_EQ(shown.Height, screen.h);
  ExpectPictureAt(FitPicture(656, 366, PictureAspect::Monitor4x3, kBorderPx, screen.w, screen.h));
}

// With no display the window would run unseen and could not be closed: it
// refuses to start, unless the dummy driver is asked for by name.
TEST(WindowWithoutDisplayTest, StartsOnlyWhenTheDummyDriverIsAskedFor) {
  dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NODELETE);
  const struct {
    const char* video_driver;
    bool starts;
  } cases[] = {{nullptr, false}, {"dummy", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.video_driver != nullptr ? c.video_driver : "no driver asked for");
    ScopedEnvironment env{{"DISPLAY", nullptr},
                          {"WAYLAND_DISPLAY", nullptr},
                          {"SDL_VIDEODRIVER", c.video_driver},
                          {"SDL_RENDER_DRIVER", "software"},
                          {"SDL_AUDIODRIVER", "dummy"}};
    FrontendOptions options;
    options.Scale = 1;
    options.Mute = true;
    std::string error;
    const auto platform = MakeWindowPlatform(options, &error);
    EXPECT_EQ(platform != nullptr, c.starts) << error;
    if (!c.starts) {
      EXPECT_NE(error.find("no display"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace yrk
