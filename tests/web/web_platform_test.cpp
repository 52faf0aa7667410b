// The web front-end's own logic, natively: the page bridge is a fake page
// whose clock moves only when the front-end sleeps, so the tick, the key
// repeat, the early end of a wait, the audio lead-in and the canvas pixels
// are checked without a browser.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/frontends.h"
#include "platform/render/frame_pixels.h"
#include "platform/render/pc_font.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_platform.h"

namespace yrk {
namespace {

// Stands in for the browser tab: the bridge functions below read and write its one instance, and
// the tests steer it. Time passes only in PageSleep or where a test adds to NowMs, so a run gives
// the same timings on any machine.
struct FakePage {
  double NowMs = 5000;  // the page has been open a while
  std::vector<std::uint8_t> Canvas;
  int Width = 0, Height = 0, Draws = 0;
  std::function<void(int)> DuringSleep;  // what the browser does while the engine sleeps
  // Assigning a fresh object also drops DuringSleep, whose lambda may hold references to the
  // locals of a finished test.
  void Reset() { *this = FakePage(); }
};
FakePage page;

}  // namespace

// The bridge functions sit outside the unnamed namespace because the front-end calls them by their
// declarations in page_bridge.h and must link to these definitions.
double PageNowMs() { return page.NowMs; }

// Copies the pixels, four bytes each, so that CanvasShows can look at them after the caller's
// buffer has changed. The sizes are widened before they are multiplied.
void PageDraw(const std::uint8_t* rgba, int width, int height) {
  page.Canvas.assign(rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  page.Width = width;
  page.Height = height;
  ++page.Draws;
}

// The callback runs before the clock moves, so a key it delivers arrives at the start of the
// sleep, yet the whole sleep still passes.
void PageSleep(int ms) {
  if (page.DuringSleep) page.DuringSleep(ms);
  page.NowMs += ms;
}

void PageEnded(int) {}

namespace {

class WebPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { page.Reset(); }

  static PcFont Font() {
    const PcFont* font = DefaultPcFont(nullptr);
    return font != nullptr ? *font : PcFont{};
  }

  // The canvas holds frame as --screenshot draws it, as opaque RGBA.
  static ::testing::AssertionResult CanvasShows(const ScreenFrame& frame) {
    // The expected picture comes from the shared renderer, with blinking cells in their visible
    // phase. Comparing the sizes first keeps the index into Canvas in range.
    PixelImage expected;
    RenderFrame(frame, Font(), /*blink_visible=*/true, &expected);
    if (page.Width != expected.Width || page.Height != expected.Height)
      return ::testing::AssertionFailure() << "the canvas is " << page.Width << "x" << page.Height;
    for (std::size_t i = 0; i < expected.Pixels.size(); ++i) {
      const std::uint32_t pixel = expected.Pixels[i];
      const std::uint8_t* rgba = &page.Canvas[i * 4];
      // Pixels are packed as 0xRRGGBB while the canvas wants separate bytes: 0x2A4060 must arrive
      // as 0x2A, 0x40, 0x60, 255.
      if (rgba[0] != static_cast<std::uint8_t>(pixel >> 16) ||
          rgba[1] != static_cast<std::uint8_t>(pixel >> 8) || rgba[2] != static_cast<std::uint8_t>(pixel) ||
          rgba[3] != 255)
        return ::testing::AssertionFailure() << "pixel " << i << " differs";
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(WebPlatformTest, WaitsRunTheTickAtTheTimerRate) {
  WebPlatform web(Font(), nullptr);
  int ticks = 0;
  web.SetTickHandler([&] { ++ticks; });
  web.WaitUntil(web.NowUs() + 1000000);
  EXPECT_EQ(ticks, 18) << "18.2 ticks a second";
  // The count runs on from the first wait: ten seconds in all at 18.2 a second make 182, so the
  // fractions left over from each tick must not be lost.
  web.WaitUntil(web.NowUs() + 9000000);
  EXPECT_EQ(ticks, 182);
}

TEST_F(WebPlatformTest, AfterAStallTheMissedTicksAreSkippedNotBurst) {
  WebPlatform web(Font(), nullptr);
  int ticks = 0;
  web.SetTickHandler([&] { ++ticks; });
  // Moves the clock without a sleep. Made up in full, these ten seconds would be about 182 ticks
  // in a burst; the test allows two, then expects the normal rate again.
  page.NowMs += 10000;  // a hidden tab: no timer for ten seconds
  web.PollKey();
  EXPECT_LE(ticks, 2);
  web.WaitUntil(web.NowUs() + 1000000);
  EXPECT_GE(ticks, 18);
  EXPECT_LE(ticks, 20);
}

TEST_F(WebPlatformTest, AKeyFromThePageEndsTheWaitAtOnce) {
  WebPlatform web(Font(), nullptr);
  const std::uint64_t start_us = web.NowUs();
  page.DuringSleep = [&](int) {
    // The key comes with the first sleep that begins after 300 ms. The wait can end before 400 ms
    // only if the front-end sleeps in short slices and looks for keys between them.
    if (page.NowMs > 5300) web.TakeKeyEvent('a', kShiftLeft);
  };
  web.WaitUntil(start_us + 5000000);
  EXPECT_LT(web.NowUs(), start_us + 400000) << "the wait ended with the key, not at its deadline";
  const auto key = web.PollKey();
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->Code, 'a');
  EXPECT_EQ(key->Shift, kShiftLeft);
  EXPECT_EQ(web.ShiftState(), kShiftLeft);
}

TEST_F(WebPlatformTest, AHeldKeyRepeatsAtTheEnginesRateUntilLetGo) {
  WebPlatform web(Font(), nullptr);
  web.SetKeyRepeat(500, 100);
  web.TakeKeyEvent(kKeyRight, 0);
  // Takes the press itself out of the queue, so that only repeats are counted below.
  ASSERT_TRUE(web.PollKey().has_value());
  const std::uint64_t pressed_us = web.NowUs();
  web.WaitUntil(pressed_us + 450000);
  EXPECT_FALSE(web.PollKey().has_value()) << "no repeat before the delay";
  int repeats = 0;
  // A repeat ends the wait early, so the wait is started again until the full second is over.
  // Repeats fall due at 500, 600, 700, 800 and 900 ms, and a sixth at 1000 ms may or may not be
  // seen.
  while (web.NowUs() < pressed_us + 1000000) {
    web.WaitUntil(pressed_us + 1000000);
    while (const auto key = web.PollKey()) {
      EXPECT_EQ(key->Code, kKeyRight);
      ++repeats;
    }
  }
  EXPECT_GE(repeats, 5);
  EXPECT_LE(repeats, 6);
  web.ReleaseHeldKey();
  web.WaitUntil(web.NowUs() + 1000000);
  EXPECT_FALSE(web.PollKey().has_value()) << "a key let go repeats no more";
}

// The audio node renders ahead of what it plays: an event stamped now must
// still fall on a sample to come, or a 1 ms drum step is swallowed whole.
TEST_F(WebPlatformTest, SoundStampedNowPlaysWholeAfterTheLeadIn) {
  WebPlatform web(Font(), nullptr);
  web.StartAudio();
  web.Speaker(110, web.NowUs());
  web.Speaker(0, web.NowUs() + 1000);
  const float* samples = web.RenderAudio(44100 / 2);
  std::vector<float> rendered(samples, samples + 44100 / 2);
  const auto first = std::find_if(rendered.begin(), rendered.end(), [](float v) { return v != 0; });
  ASSERT_NE(first, rendered.end()) << "the drum step was swallowed";
  EXPECT_GE(first - rendered.begin(), 44100 / 10) << "the lead-in is at least a tenth of a second";
  // Half a period at 110 Hz lasts about 4.5 ms, so the 1 ms step stays within one half-wave and
  // each of its samples is non-zero. 44.1 samples round up to 45.
  const auto loud = std::count_if(rendered.begin(), rendered.end(), [](float v) { return v != 0; });
  EXPECT_EQ(loud, 45) << "1 ms at 44100 Hz, to the first sample at or after its end";
}

TEST_F(WebPlatformTest, AMutedSpeakerIsSilent) {
  WebPlatform muted(Font(), nullptr);
  muted.StartAudio();
  muted.SetMute(true);
  muted.Speaker(440, muted.NowUs());
  // A full second is rendered, well past the lead-in, so the silence cannot be just the delay
  // before the tone.
  const float* samples = muted.RenderAudio(44100);
  EXPECT_TRUE(std::all_of(samples, samples + 44100, [](float v) { return v == 0; }));
}

TEST_F(WebPlatformTest, TheCanvasGetsTheScreenshotsPixels) {
  ASSERT_GT(Font().CellWidth, 0) << "the PC font is missing";
  WebPlatform web(Font(), nullptr);
  ScreenFrame frame;
  for (std::size_t i = 0; i < frame.Cells.size(); ++i) {
    // Steps of 7 wrap around in a byte and reach all 256 characters. The mask keeps attribute bit
    // 7, the blink bit, clear.
    frame.Cells[i] = {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i & 0x7F)};
  }
  for (int c = 0; c < 16; ++c) {
    // Palette levels run from 0 to 63; each entry gets its own red and blue, so a mixed-up index
    // or channel shows.
    frame.Palette[static_cast<std::size_t>(c)] = {static_cast<std::uint8_t>(c * 4), 63,
                                                  static_cast<std::uint8_t>(c)};
  }
  frame.CursorVisible = false;
  page.NowMs += 100;  // past the frame interval of the first (blank) drawing
  web.Present(frame);
  EXPECT_TRUE(CanvasShows(frame));
}

TEST_F(WebPlatformTest, FramesComeAtMostSixtyTimesASecondAndNoneIsLost) {
  WebPlatform web(Font(), nullptr);
  ScreenFrame frame;
  frame.CursorVisible = false;
  frame.Palette[7] = {42, 42, 42};
  frame.Cells[0].Attr = 0x07;
  // Counted from here, so that a drawing made during construction is left out.
  const int draws_before = page.Draws;
  for (int i = 1; i <= 100; ++i) {
    frame.Cells[0].Char = static_cast<std::uint8_t>(i);
    web.Present(frame);
    page.NowMs += 1;
  }
  // At 60 a second a frame lasts 16.7 ms: 100 ms hold six intervals, plus one drawing at the
  // start.
  EXPECT_LE(page.Draws - draws_before, 7) << "100 presentations in 100 ms";
  EXPECT_FALSE(CanvasShows(frame)) << "the last frame is held back";
  web.WaitUntil(web.NowUs() + 50000);
  EXPECT_TRUE(CanvasShows(frame)) << "the last frame presented is drawn once the engine waits";
}

TEST_F(WebPlatformTest, AReplayTakesTimeAndKeysFromItsScriptOnly) {
  FrontendOptions options;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("WAIT:10 x", &options.Keys, &error)) << error;
  // The 200 ms of linger end long before the ten-second wait below, which therefore has to finish
  // in a close request.
  options.LingerUs = 200000;
  WebPlatform web(Font(), MakeHeadlessPlatform(options));
  web.TakeKeyEvent('q', 0);  // typed on the page: not part of the replay
  EXPECT_EQ(web.NowUs(), 0u);
  // The script's WAIT:10 puts the key at 100 ms, so this wait must stop there and not at 150 ms.
  web.WaitUntil(150000);
  EXPECT_EQ(web.NowUs(), 100000u) << "virtual time stops at the scripted key";
  const auto key = web.PollKey();
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->Code, 'x');
  // Had the page's 'q' been queued, it would come out here.
  EXPECT_FALSE(web.PollKey().has_value());
  EXPECT_FALSE(web.CloseRequested());
  web.WaitUntil(10000000);
  EXPECT_TRUE(web.CloseRequested()) << "the replay stops where the headless run would";
}

TEST_F(WebPlatformTest, LeavingTheWorldEndsTheRun) {
  WebPlatform web(Font(), nullptr);
  EXPECT_FALSE(web.CloseRequested());
  web.RequestClose();
  EXPECT_TRUE(web.CloseRequested());
  const std::uint64_t start_us = web.NowUs();
  web.WaitUntil(start_us + 5000000);
  // The fake clock moves with every sleep of non-zero length, so an unchanged time shows that the
  // wait returned without one.
  EXPECT_EQ(web.NowUs(), start_us) << "a closed front-end does not sleep";
}

}  // namespace
}  // namespace yrk
