#include <gtest/gtest.h>
#include <sys/wait.h>

#include "platform/render/screenshot.h"
#include "window/run_program.h"

namespace yrk {
namespace {

using testing::CommandExists;
using testing::kRunEnv;
using testing::ProgramHasFrontends;
using testing::RunCapture;
using testing::ScratchDir;

// The window draws exactly what a headless run's screenshot shows: the same
// world, the same keys, the same pixels.
TEST(WindowE2eTest, WindowScreenshotEqualsHeadlessScreenshot) {
  if (!CommandExists("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  if (!ProgramHasFrontends()) GTEST_SKIP() << "the program does not take --frontend yet";
  ScratchDir dir("yrk_window_e2e");
  const std::string program = std::string("'") + YRK_BINARY + "'";
  // The start-up questions answered (K)eyboard, C)olour) and the licence
  // window closed, the title board shows.
  const std::string args = " --seed 7 --mute --keys 'K C ESC' --screenshot ";
  // The window runs until SIGTERM, which it takes as a request to close; the
  // screenshot is written on the way out.
  int status = 0;
  const std::string window_out =
      RunCapture(std::string(kRunEnv) + "timeout 120 xvfb-run -a sh -c \"" + program + " --frontend window" +
                     args + dir.File("window.png") + " & pid=\\$!; sleep 5; kill -TERM \\$pid; wait \\$pid\"",
                 &status);
  ASSERT_EQ(status, 0) << window_out;
  const std::string headless_out =
      RunCapture(std::string(kRunEnv) + "timeout 120 " + program + " --frontend headless" + args +
                     dir.File("headless.png"),
                 &status);
  ASSERT_EQ(status, 0) << headless_out;

  PixelImage window, headless;
  std::string error;
  ASSERT_TRUE(ReadPixelImagePng(dir.File("window.png"), &window, &error)) << error;
  ASSERT_TRUE(ReadPixelImagePng(dir.File("headless.png"), &headless, &error)) << error;
  ASSERT_EQ(window.Width, headless.Width);
  ASSERT_EQ(window.Height, headless.Height);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < window.Pixels.size(); ++i) differing += window.Pixels[i] != headless.Pixels[i];
  EXPECT_EQ(differing, 0u);
  // Not a blank picture: the screen has more than the border colour.
  std::size_t other = 0;
  for (std::uint32_t pixel : window.Pixels) other += pixel != window.Pixels[0];
  EXPECT_GT(other, 1000u);
}

TEST(WindowE2eTest, UnknownFontIsAClearStartError) {
  if (!CommandExists("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  if (!ProgramHasFrontends()) GTEST_SKIP() << "the program does not take --frontend yet";
  int status = 0;
  const std::string out = RunCapture(std::string(kRunEnv) + "timeout 60 xvfb-run -a '" + YRK_BINARY +
                                         "' --frontend window --mute --font /nonexistent/font.ttf --keys ESC",
                                     &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("/nonexistent/font.ttf"), std::string::npos) << out;
}

// Asked for the window with no display to show it on, the program says so
// and ends with the start error instead of running unseen.
TEST(WindowE2eTest, WindowWithoutADisplayIsAClearStartError) {
  if (!ProgramHasFrontends()) GTEST_SKIP() << "the program does not take --frontend yet";
  int status = 0;
  const std::string out =
      RunCapture(std::string(kRunEnv) + "timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                     YRK_BINARY + "' --frontend window --mute --keys ESC",
                 &status);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_NE(out.find("window front-end cannot start: no display"), std::string::npos) << out;
}

}  // namespace
}  // namespace yrk
